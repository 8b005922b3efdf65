// The per-frame steps that first-person cameras share: turning by the cursor's offset from the
// window centre, the pitch limit, moving by the held keys and jumping collision animators.
// Allocation-free.
#ifndef TARN_SCENE_FIRST_PERSON_STEPS_H
#define TARN_SCENE_FIRST_PERSON_STEPS_H

#include "engine/core/position2d.h"
#include "engine/core/vector3d.h"

namespace tarn {

namespace gui {
class ICursorControl;
} // namespace gui

namespace scene {

class ISceneNode;

// Keeps a pitch (rot.X in degrees, looking down just below 360) within maxVerticalAngle.
void limitFirstPersonPitch(core::vector3df& rot, f32 maxVerticalAngle);

// Reads the cursor into cursorPos; when it left centre, turns rot by its offset from the window
// centre, limits the pitch and puts the cursor back in the centre.
void turnFirstPersonByCursor(gui::ICursorControl* cursor, core::position2d<f32>& centre,
                             core::position2d<f32>& cursorPos, core::vector3df& rot, f32 rotateSpeed,
                             f32 maxVerticalAngle);

// Moves pos by the held keys (one flag per E_CAMERA_KEY_ACTION) along the view given by rot
// (pitch X, yaw Y) and sideways to it; returns the view vector, max(1, |pos before|) long.
core::vector3df moveFirstPerson(core::vector3df& pos, const core::vector3df& rot, const core::vector3df& upVector,
                                const bool* keys, f32 timeDiff, f32 moveSpeed, bool noVerticalMovement);

// Every collision-response animator of the node with that type id that stands on the ground jumps.
void jumpCollisionResponses(ISceneNode* node, s32 animatorType, f32 jumpSpeed);

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_FIRST_PERSON_STEPS_H
