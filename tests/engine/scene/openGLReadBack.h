// Where a point of the scene lands on the screen, for the tests that read frames back.
#ifndef TARN_TESTS_SCENE_OPENGL_READ_BACK_H
#define TARN_TESTS_SCENE_OPENGL_READ_BACK_H

#include "engine/core/dimension2d.h"
#include "engine/core/position2d.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/video/SColor.h"

namespace scenetest {

using namespace tarn;

// The window the read-back tests draw into and the colour they clear it to.
const core::dimension2d<s32> ReadBackScreenSize(160, 120);
const video::SColor ReadBackBackground(255, 0, 0, 64);

// The pixel that point projects to through the camera on a screen of the given size.
inline core::position2d<s32> projectToScreen(scene::ICameraSceneNode* camera, const core::vector3df& point,
                                             const core::dimension2d<s32>& screenSize)
{
    const core::matrix4 clip = camera->getProjectionMatrix() * camera->getViewMatrix();
    f32 v[4] = {point.X, point.Y, point.Z, 1.0f};
    clip.transformVector4(v);
    return core::position2d<s32>(static_cast<s32>((v[0] / v[3] + 1.0f) * 0.5f * screenSize.Width),
                                 static_cast<s32>((1.0f - v[1] / v[3]) * 0.5f * screenSize.Height));
}

} // namespace scenetest

#endif // TARN_TESTS_SCENE_OPENGL_READ_BACK_H
