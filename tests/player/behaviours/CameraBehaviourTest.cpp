// The first-person and model-viewer camera behaviours: both key bindings, keys that also reach
// other receivers, turning while the button is held, the consumed presses and releases, the
// inactive camera's clock, jumps in the air, sliding, the orbit's radius and zooming.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "player/behaviours/CQueltAnimatorCameraFPS.h"
#include "player/behaviours/CQueltAnimatorCameraModelViewer.h"
#include "player/behaviours/CQueltAnimatorCollisionResponse.h"
#include "player/behaviours/CQueltAnimatorOnKeyPress.h"
#include "tests/player/behaviours/movementTestSupport.h"

using namespace tarn;
using namespace behaviourtest;

namespace {

class FirstPersonCamera : public MovementSceneTest
{
protected:
    FirstPersonCamera()
        : View(addCamera(core::vector3df(0.f, 0.f, 0.f), core::vector3df(0.f, 0.f, 1.f), true)),
          Fps(give(View, new scene::CQueltAnimatorCameraFPS(Manager, Cursor, 300.f, 0.1f, 4.f)))
    {
        step(View, 0);
    }

    // The view direction's yaw (Y) and pitch (X) in degrees.
    core::vector3df viewAngles() const { return (View->getTarget() - View->getPosition()).getRotationTowards(); }

    CQueltCameraSceneNode* View;
    scene::CQueltAnimatorCameraFPS* Fps;
};

TEST_F(FirstPersonCamera, BothKeysOfAnActionWalkAndASecondKeyOfZeroNeverMatches)
{
    for (s32 key : {static_cast<s32>(KEY_UP), KEY_W}) {
        View->setPosition(core::vector3df(0.f, 0.f, 0.f));
        EXPECT_FALSE(Fps->OnEvent(keyEvent(key, true))) << "keys are never consumed";
        step(View, 100);
        EXPECT_NEAR(10.f, View->getPosition().Z, 1e-4f) << key;
        Fps->OnEvent(keyEvent(key, false));
    }
    Fps->OnEvent(keyEvent(0, true));
    const core::vector3df before = View->getPosition();
    step(View, 100);
    EXPECT_EQ(before, View->getPosition());
}

TEST_F(FirstPersonCamera, AKeyWalksTheCameraAndStillFiresAKeyTrigger)
{
    scene::ISceneNode* door = addSquare(core::vector3df(0.f, 0.f, 50.f));
    scene::CQueltAnimatorOnKeyPress* trigger = attach(door, new scene::CQueltAnimatorOnKeyPress(Manager));
    trigger->setKey(KEY_W);
    frame();
    EXPECT_FALSE(post(keyEvent(KEY_W, true)));
    frame();
    EXPECT_EQ(1u, Runs.size());
    step(View, 100);
    EXPECT_NEAR(10.f, View->getPosition().Z, 1e-4f);
    Manager->unregisterEventReceiverAnimator(trigger);
}

TEST_F(FirstPersonCamera, WithTheButtonRuleADragTurnsWithoutAPitchLimit)
{
    Fps->setLookOnlyWhenMouseDown(true);
    Cursor->Relative = core::position2d<f32>(0.9f, 0.5f);
    step(View);
    EXPECT_NEAR(0.f, viewAngles().Y, 1e-3f) << "no turn without the button";

    Cursor->Relative = core::position2d<f32>(0.5f, 0.5f);
    Fps->OnEvent(mouseEvent(MOUSE_LEFT_PRESSED));
    Cursor->Relative = core::position2d<f32>(0.6f, 0.5f);
    step(View);
    EXPECT_NEAR(30.f, viewAngles().Y, 1e-2f);

    Cursor->Relative = core::position2d<f32>(0.6f, 0.9f);
    step(View);
    EXPECT_LT(View->getTarget().Z - View->getPosition().Z, 0.f) << "pitched 120 degrees, over the top";
}

TEST_F(FirstPersonCamera, PressesAndReleasesAreConsumedOnlyAroundADrag)
{
    Fps->setLookOnlyWhenMouseDown(true);
    const struct
    {
        core::position2d<f32> releasedAt;
        bool stepBeforeRelease;
        bool consumed;
    } cases[] = {
        {core::position2d<f32>(0.51f, 0.51f), false, true},
        {core::position2d<f32>(0.51f, 0.5f), false, false},
        {core::position2d<f32>(0.5f, 0.51f), false, false},
        {core::position2d<f32>(0.51f, 0.51f), true, false},
    };
    for (const auto& c : cases) {
        Cursor->Relative = core::position2d<f32>(0.5f, 0.5f);
        EXPECT_TRUE(Fps->OnEvent(mouseEvent(MOUSE_LEFT_PRESSED)));
        EXPECT_FALSE(Fps->OnEvent(mouseEvent(MOUSE_LEFT_PRESSED))) << "already down";
        Cursor->Relative = c.releasedAt;
        EXPECT_TRUE(Fps->OnEvent(mouseEvent(MOUSE_MOVED)));
        if (c.stepBeforeRelease)
            step(View);
        EXPECT_EQ(c.consumed, Fps->OnEvent(mouseEvent(MOUSE_LEFT_RELEASED)))
            << c.releasedAt.X << "," << c.releasedAt.Y;
    }
    Fps->setLookOnlyWhenMouseDown(false);
    EXPECT_FALSE(Fps->OnEvent(mouseEvent(MOUSE_LEFT_PRESSED)));
}

TEST_F(FirstPersonCamera, AnInactiveCameraResumesWithOneLargeStep)
{
    Fps->OnEvent(keyEvent(KEY_W, true));
    CQueltCameraSceneNode* other = addCamera(core::vector3df(0.f, 0.f, 0.f), core::vector3df(1.f, 0.f, 0.f), true);
    for (u32 i = 0; i < 125; ++i)
        step(View);
    EXPECT_EQ(0.f, View->getPosition().Z);
    Manager->setActiveCamera(View);
    step(View, 0);
    EXPECT_NEAR(200.f, View->getPosition().Z, 1e-3f);
    (void)other;
}

TEST_F(FirstPersonCamera, AJumpWorksOnlyOnTheGround)
{
    scene::CQueltAnimatorCollisionResponse* collision = giveCollision(View);
    step(View);
    step(View);
    ASSERT_TRUE(collision->isFalling()) << "an empty world";
    Fps->OnEvent(keyEvent(KEY_SPACE, true));
    const f32 before = View->getPosition().Y;
    step(View);
    EXPECT_LT(View->getPosition().Y, before) << "no jump in the air";
}

TEST_F(FirstPersonCamera, TheEditorStopsIt)
{
    Manager->getParameters()->setAttribute("TARN_Editor", true);
    Fps->OnEvent(keyEvent(KEY_UP, true));
    step(View, 100);
    EXPECT_EQ(0.f, View->getPosition().Z);
}

class ModelViewerCamera : public MovementSceneTest
{
protected:
    ModelViewerCamera()
        : View(addCamera(core::vector3df(0.f, 0.f, -100.f), core::vector3df(0.f, 0.f, 0.f), true)),
          Viewer(give(View, new scene::CQueltAnimatorCameraModelViewer(Manager, Cursor, 300.f)))
    {
        View->setFOV(90.f * core::DEGTORAD);
        step(View, 0);
    }

    // The camera's angle around the vertical axis through the target, in degrees.
    f32 orbitAngle() const { return std::atan2(View->getPosition().X, -View->getPosition().Z) / core::DEGTORAD; }

    void setAttribute(const char* name, bool value)
    {
        io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
        Viewer->serializeAttributes(attributes);
        attributes->setAttribute(name, value);
        Viewer->deserializeAttributes(attributes);
        attributes->drop();
    }

    CQueltCameraSceneNode* View;
    scene::CQueltAnimatorCameraModelViewer* Viewer;
};

TEST_F(ModelViewerCamera, ADragTurnsAndTheTurnSlidesOnDecaying)
{
    Cursor->Relative = core::position2d<f32>(0.5f, 0.5f);
    EXPECT_TRUE(Viewer->OnEvent(mouseEvent(MOUSE_LEFT_PRESSED)));
    Cursor->Relative = core::position2d<f32>(0.6f, 0.5f); // 64 of 640 pixels
    // Each frame moves the camera 16 ms * H sideways before putting it back on the sphere.
    for (f32 turning : {0.384f, 0.192f, 0.1408f}) {
        const f32 before = orbitAngle();
        step(View);
        EXPECT_NEAR(-std::atan2(16.f * turning, 100.f) / core::DEGTORAD, orbitAngle() - before, 1e-3f) << turning;
    }
}

TEST_F(ModelViewerCamera, TheCameraStaysOnTheSphereAndOffTheAxis)
{
    Cursor->Relative = core::position2d<f32>(0.5f, 0.5f);
    Viewer->OnEvent(mouseEvent(MOUSE_LEFT_PRESSED));
    for (u32 i = 0; i < 100; ++i) {
        Cursor->Relative.Y += 0.05f;
        View->setPosition(View->getPosition() * 1.5f); // moved by other code
        step(View);
        EXPECT_NEAR(100.f, View->getPosition().getLength(), 1e-3f);
        const core::vector3df pos = View->getPosition();
        EXPECT_LT(pos.Z, 0.f) << "never over the top";
        EXPECT_GT(std::hypot(pos.X, pos.Z), 9.f) << i;
    }
    EXPECT_GT(View->getPosition().Y, 90.f);
}

TEST_F(ModelViewerCamera, TheWheelZoomsOnlyWhenAllowed)
{
    EXPECT_FALSE(Viewer->OnEvent(wheelEvent(1.f)));
    setAttribute("AllowZooming", true);
    // From 90 degrees each wheel unit moves the field of view by 1.6 degrees.
    for (const auto& c : {std::make_pair(1.f, 91.6f), std::make_pair(-1.f, 90.f), std::make_pair(-1.f, 88.4f)}) {
        EXPECT_TRUE(Viewer->OnEvent(wheelEvent(c.first)));
        step(View);
        EXPECT_NEAR(c.second, View->getFOV() / core::DEGTORAD, 1e-3f);
    }
}

} // namespace
