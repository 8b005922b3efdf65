// What behaviours ask of the scene they run in: the scene manager's flags, the kinds of
// nodes they act on, the registration of event-receiving behaviours and the names of its
// nodes as editor choices.
#ifndef PLAYER_BEHAVIOURS_BEHAVIOUR_SCENE_H
#define PLAYER_BEHAVIOURS_BEHAVIOUR_SCENE_H

#include "engine/core/tarnString.h"

namespace tarn {
namespace io {
class IAttributes;
} // namespace io
namespace scene {
class CQueltAnimatorGameAI;
class ICameraSceneNode;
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

// The node as a camera when its type code is an engine camera's ('cam_') or an authored
// camera's ('qcam'); null otherwise.
tarn::scene::ICameraSceneNode* asCamera(tarn::scene::ISceneNode* node);

// The node's first behaviour of the game actor type (113); null when it has none.
tarn::scene::CQueltAnimatorGameAI* findGameActor(const tarn::scene::ISceneNode* node);

// The scene parameter (a 3D vector) where shots and bullets leave the point they struck.
constexpr const char* BULLET_IMPACT_PARAMETER = "BulletPositionImpact";

// Registers the animator with the scene manager for events once it has a node, and
// unregisters it when it loses the node; registered tracks the state. A registration that
// found no room for the scene's list (for the allocations' owner) is left undone: calling
// again, as the animator's node animates, registers it once there is room.
void updateEventRegistration(tarn::scene::ISceneManager* sceneManager, tarn::scene::ISceneNodeAnimator* animator,
                             bool hasNode, bool& registered);

// Adds an enumeration whose literals are the names of the scene's nodes of the type code,
// then the empty text.
void addSceneNodeNameChoices(tarn::io::IAttributes* out, const char* name, const tarn::core::stringc& value,
                             tarn::scene::ISceneManager* sceneManager, tarn::u32 typeCode);

#endif // PLAYER_BEHAVIOURS_BEHAVIOUR_SCENE_H
