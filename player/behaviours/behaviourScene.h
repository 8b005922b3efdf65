// What behaviours ask of the scene they run in: the scene manager's flags and the
// registration of event-receiving behaviours.
#ifndef PLAYER_BEHAVIOURS_BEHAVIOUR_SCENE_H
#define PLAYER_BEHAVIOURS_BEHAVIOUR_SCENE_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace scene {
class ISceneManager;
class ISceneNode;
class ISceneNodeAnimator;
} // namespace scene
} // namespace tarn

// True while the scene editor shows the scene ("TARN_Editor"); false without a manager.
bool isShownInEditor(tarn::scene::ISceneManager* sceneManager);
// True for a scene the player has read again ("TARN_Reloaded"); false without a manager.
bool isReloadedScene(tarn::scene::ISceneManager* sceneManager);

// True for a node whose type code is typeCode; false for null.
bool hasTypeCode(const tarn::scene::ISceneNode* node, tarn::u32 typeCode);

// Registers the animator with the scene manager for events once it has a node, and
// unregisters it when it loses the node; registered tracks the state.
void updateEventRegistration(tarn::scene::ISceneManager* sceneManager, tarn::scene::ISceneNodeAnimator* animator,
                             bool hasNode, bool& registered);

#endif // PLAYER_BEHAVIOURS_BEHAVIOUR_SCENE_H
