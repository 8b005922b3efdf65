// Chooses what an animated mesh node with a skinned mesh plays, by name.
#ifndef TARN_SCENE_SKINNED_ANIMATION_SELECTION_H
#define TARN_SCENE_SKINNED_ANIMATION_SELECTION_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace scene {

class IAnimatedMeshSceneNode;

// The frames of the mesh's named range (names compared without regard to case), at the
// range's speed when it has one; "All" frames at the mesh's speed when it has one; "None"
// stops on frame 0. False, changing nothing, for a mesh that is not skinned and for an
// unknown name.
bool selectSkinnedAnimation(IAnimatedMeshSceneNode* node, const c8* name);

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_SKINNED_ANIMATION_SELECTION_H
