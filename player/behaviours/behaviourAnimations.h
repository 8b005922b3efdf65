// What the behaviours that play named animations share: the skinned mesh of an animated mesh
// node, the choices the editor offers for an animation name, and guessing names from the
// mesh's named animations.
#ifndef PLAYER_BEHAVIOURS_BEHAVIOUR_ANIMATIONS_H
#define PLAYER_BEHAVIOURS_BEHAVIOUR_ANIMATIONS_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/scene/meshes/ISkinnedMesh.h"

namespace tarn {
namespace scene {
class ISceneNode;
} // namespace scene
} // namespace tarn

// The skinned mesh of an engine or authored animated mesh node; null for other nodes.
tarn::scene::ISkinnedMesh* skinnedMeshOf(tarn::scene::ISceneNode* node);

// The mesh's named animation of that name, letter case aside, or null; allocates nothing.
const tarn::scene::ISkinnedMesh::SNamedAnimationRange* findAnimationRange(tarn::scene::ISkinnedMesh* mesh,
                                                                           const tarn::core::stringc& name);

// Appends the names of the named animations of the node's skinned mesh (none without one),
// then "All" and "None".
void addAnimationChoices(tarn::core::array<const tarn::c8*>& literals, tarn::scene::ISceneNode* node);

// A name that scores when it equals (exact) or contains text, compared in lower case.
struct SAnimationNameRule
{
    const tarn::c8* text;
    bool exact;
    tarn::s32 score;
};

// The name of the mesh's named animation (letter case kept) with the best score, a name's
// score being that of the first rule it meets; a later name replaces an earlier one only
// with a higher score, or also with an equal one when laterWins. Empty when none scores.
tarn::core::stringc guessAnimationName(tarn::scene::ISkinnedMesh* mesh, const SAnimationNameRule* rules,
                                       tarn::u32 ruleCount, bool laterWins = false);

#endif // PLAYER_BEHAVIOURS_BEHAVIOUR_ANIMATIONS_H
