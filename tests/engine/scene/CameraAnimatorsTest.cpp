// The first-person and orbit camera animators, driven by events, a fake cursor and chosen
// virtual times.
#include <gtest/gtest.h>

#include "engine/scene/nodes/CSceneNodeAnimatorCameraFPS.h"
#include "engine/scene/nodes/CSceneNodeAnimatorCameraMaya.h"
#include "engine/scene/nodes/ISceneNodeAnimatorCollisionResponse.h"
#include "tests/engine/scene/engineNodesTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

SEvent keyEvent(s32 key, bool pressed)
{
    SEvent event;
    event.EventType = EVENT_KEY_INPUT;
    event.KeyInput.Key = key;
    event.KeyInput.PressedDown = pressed;
    event.KeyInput.Char = 0;
    event.KeyInput.Shift = false;
    event.KeyInput.Control = false;
    return event;
}

SEvent mouseEvent(E_MOUSE_INPUT_EVENT kind)
{
    SEvent event;
    event.EventType = EVENT_MOUSE_INPUT;
    event.MouseInput.Event = kind;
    event.MouseInput.X = 0;
    event.MouseInput.Y = 0;
    event.MouseInput.Wheel = 0;
    return event;
}

// Counts the jumps it is asked for and falls when told to.
class CJumpProbe : public scene::ISceneNodeAnimatorCollisionResponse
{
public:
    void animateNode(scene::ISceneNode*, u32) override {}
    scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override { return nullptr; }
    s32 getType() const override { return scene::ESNAT_COLLISION_RESPONSE; }
    bool isFalling() const override { return Falling; }
    void setEllipsoidRadius(const core::vector3df&) override {}
    core::vector3df getEllipsoidRadius() const override { return core::vector3df(); }
    void setGravity(const core::vector3df&) override {}
    core::vector3df getGravity() const override { return core::vector3df(); }
    void jump(f32 speed) override
    {
        ++Jumps;
        LastSpeed = speed;
    }
    void setEllipsoidTranslation(const core::vector3df&) override {}
    core::vector3df getEllipsoidTranslation() const override { return core::vector3df(); }
    void setWorld(scene::ITriangleSelector*) override {}
    scene::ITriangleSelector* getWorld() const override { return nullptr; }

    bool Falling = false;
    int Jumps = 0;
    f32 LastSpeed = 0;
};

class FirstPersonCameraTest : public EngineNodeFixture
{
protected:
    scene::ICameraSceneNode* addCamera(const core::vector3df& position = core::vector3df(0, 0, 0),
                                       f32 rotateSpeed = 100.0f, f32 jumpSpeed = 3.0f)
    {
        scene::ICameraSceneNode* camera = Manager->addCameraSceneNodeFPS(nullptr, rotateSpeed, 0.5f, -1, nullptr, 0,
                                                                         false, jumpSpeed);
        camera->setPosition(position);
        camera->setTarget(position + core::vector3df(0, 0, 1));
        camera->updateAbsolutePosition();
        return camera;
    }

    void animate(scene::ICameraSceneNode* camera, u32 timeMs)
    {
        camera->onAnimate(timeMs);
    }

    static core::vector3df viewOf(const scene::ICameraSceneNode* camera)
    {
        return camera->getTarget() - camera->getAbsolutePosition();
    }
};

TEST_F(FirstPersonCameraTest, SceneManagerMakesAnActiveBoundCameraWithTheAnimator)
{
    scene::ICameraSceneNode* camera = addCamera();
    EXPECT_EQ(Manager->getActiveCamera(), camera);
    EXPECT_TRUE(camera->getTargetAndRotationBinding());
    scene::ISceneNodeAnimator* animator = camera->getAnimatorOfType(scene::ESNAT_CAMERA_FPS);
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->isEventReceiverEnabled());
    EXPECT_EQ(static_cast<scene::CSceneNodeAnimatorCameraFPS*>(animator)->getKeyMap().size(), 5u);
}

TEST_F(FirstPersonCameraTest, PitchIsLimitedAboveAndBelowTheHorizon)
{
    // With a rotate speed of 100 the cursor's offset below the centre adds that many times
    // 100 degrees of pitch.
    const std::pair<f32, f32> cases[] = {{100, 88}, {200, 272}, {300, 300}};
    for (const auto& c : cases) {
        scene::ICameraSceneNode* camera = addCamera();
        animate(camera, 1000);
        Cursor->moveTo(0.5f, 0.5f + c.first / 100.0f);
        animate(camera, 1016);
        EXPECT_NEAR(viewOf(camera).getRotationTowards().X, c.second, 1e-2f) << "pitch " << c.first;
        EXPECT_EQ(Cursor->Relative, core::position2d<f32>(0.5f, 0.5f));
        camera->remove();
    }
}

TEST_F(FirstPersonCameraTest, StillCursorNeitherTurnsNorRecentres)
{
    scene::ICameraSceneNode* camera = addCamera();
    animate(camera, 1000);
    const int placements = Cursor->Placements;
    const core::vector3df view = viewOf(camera);

    animate(camera, 1016);
    EXPECT_EQ(Cursor->Placements, placements);
    expectVectorNear(viewOf(camera), view);

    Cursor->moveTo(0.6f, 0.5f);
    animate(camera, 1032);
    EXPECT_EQ(Cursor->Placements, placements + 1);
    EXPECT_NEAR(viewOf(camera).getRotationTowards().Y, 10.0f, 1e-3f);
}

TEST_F(FirstPersonCameraTest, TargetLiesAsFarAheadAsTheCameraIsFromTheOrigin)
{
    const std::pair<core::vector3df, f32> cases[] = {{core::vector3df(0, 0, 0), 1.0f},
                                                      {core::vector3df(0.3f, 0, 0), 1.0f},
                                                      {core::vector3df(300, 0, -400), 500.0f}};
    for (const auto& c : cases) {
        scene::ICameraSceneNode* camera = addCamera(c.first);
        animate(camera, 1000);
        EXPECT_NEAR(viewOf(camera).getLength(), c.second, 1e-3f);
        expectVectorNear(viewOf(camera) / c.second, core::vector3df(0, 0, 1), 1e-5f);
        camera->remove();
    }
}

TEST_F(FirstPersonCameraTest, KeysMoveAlongTheViewAndSideways)
{
    scene::ICameraSceneNode* camera = addCamera();
    animate(camera, 1000);

    EXPECT_TRUE(Manager->postEventFromUser(keyEvent(KEY_UP, true)));
    animate(camera, 1100);
    expectVectorNear(camera->getPosition(), core::vector3df(0, 0, 50), 1e-3f);

    Manager->postEventFromUser(keyEvent(KEY_UP, false));
    Manager->postEventFromUser(keyEvent(KEY_LEFT, true));
    animate(camera, 1120);
    expectVectorNear(camera->getPosition(), core::vector3df(-10, 0, 50), 1e-3f);

    // Unbound keys are not consumed; mouse movement is.
    EXPECT_FALSE(Manager->postEventFromUser(keyEvent(KEY_KEY_A, true)));
    EXPECT_TRUE(Manager->postEventFromUser(mouseEvent(MOUSE_MOVED)));
    EXPECT_FALSE(Manager->postEventFromUser(mouseEvent(MOUSE_LEFT_PRESSED)));
}

TEST_F(FirstPersonCameraTest, FirstMatchingBindingWinsAndUnknownActionsAreDropped)
{
    const scene::SKeyMap map[] = {{scene::ECKA_MOVE_FORWARD, KEY_SPACE},
                                  {scene::ECKA_MOVE_BACKWARD, KEY_SPACE},
                                  {5, KEY_RETURN},
                                  {scene::ECKA_JUMP_UP, KEY_KEY_A}};
    scene::CSceneNodeAnimatorCameraFPS animator(nullptr, 100, 0.5f, 0, map, 4, false);
    EXPECT_EQ(animator.getKeyMap().size(), 3u);
    EXPECT_FALSE(animator.OnEvent(keyEvent(KEY_RETURN, true)));

    scene::ICameraSceneNode* camera = Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0),
                                                                  core::vector3df(0, 0, 1));
    animator.animateNode(camera, 1000);
    EXPECT_TRUE(animator.OnEvent(keyEvent(KEY_SPACE, true)));
    animator.animateNode(camera, 1010);
    EXPECT_GT(camera->getPosition().Z, 0.0f);
}

TEST_F(FirstPersonCameraTest, JumpOnlyThroughALandedCollisionResponse)
{
    scene::ICameraSceneNode* camera = addCamera();
    animate(camera, 1000);
    Manager->postEventFromUser(keyEvent(KEY_KEY_A + ('J' - 'A'), true));
    animate(camera, 1016); // nothing to jump with

    CJumpProbe* landed = new CJumpProbe;
    CJumpProbe* falling = new CJumpProbe;
    falling->Falling = true;
    camera->addAnimator(landed);
    camera->addAnimator(falling);
    animate(camera, 1032);
    EXPECT_EQ(landed->Jumps, 1);
    EXPECT_EQ(landed->LastSpeed, 3.0f);
    EXPECT_EQ(falling->Jumps, 0);
    landed->drop();
    falling->drop();
}

TEST_F(FirstPersonCameraTest, LeavesOtherNodeTypesAlone)
{
    scene::CSceneNodeAnimatorCameraFPS animator(Cursor, 100, 0.5f, 0);
    scene::ISceneNode* node = Manager->addEmptySceneNode();
    node->setPosition(core::vector3df(1, 2, 3));
    animator.OnEvent(keyEvent(KEY_UP, true));
    animator.animateNode(node, 1000);
    animator.animateNode(node, 2000);
    expectVectorNear(node->getPosition(), core::vector3df(1, 2, 3));
    EXPECT_EQ(Cursor->Placements, 0);
}

// ---- orbit camera -----------------------------------------------------------------------------

class OrbitCameraTest : public EngineNodeFixture
{
protected:
    OrbitCameraTest()
    {
        Camera = Manager->addCameraSceneNodeMaya(nullptr, -1500, 200, 1500);
        Camera->setTarget(Pivot);
        Camera->updateAbsolutePosition();
    }

    void frame() { Camera->onAnimate(1000); }

    void press(E_MOUSE_INPUT_EVENT kind) { EXPECT_TRUE(Manager->postEventFromUser(mouseEvent(kind))); }

    void moveMouse(f32 x, f32 y)
    {
        Cursor->moveTo(x, y);
        press(MOUSE_MOVED);
    }

    f32 distanceToPivot() const { return Camera->getPosition().getDistanceTo(Camera->getTarget()); }

    const core::vector3df Pivot{10, 0, 20};
    scene::ICameraSceneNode* Camera;
};

TEST_F(OrbitCameraTest, NewCameraOrbitsAroundItsTarget)
{
    EXPECT_NE(Camera->getAnimatorOfType(scene::ESNAT_CAMERA_MAYA), nullptr);
    frame();
    expectVectorNear(Camera->getTarget(), Pivot);
    expectVectorNear(Camera->getPosition(), Pivot + core::vector3df(70, 0, 0), 1e-3f);
}

TEST_F(OrbitCameraTest, ZoomStopsAtAFloorAndANegativeReleaseIsUndone)
{
    frame();
    press(MOUSE_MIDDLE_PRESSED);
    frame(); // the drag starts
    moveMouse(1.0f, 0.5f); // 0.5 * 200 = 100 closer than 70
    frame();
    EXPECT_NEAR(distanceToPivot(), 0.1f, 1e-4f);

    press(MOUSE_MIDDLE_RELEASED);
    frame();
    EXPECT_NEAR(distanceToPivot(), 70.0f, 1e-3f);

    // A release in range is committed.
    press(MOUSE_MIDDLE_PRESSED);
    frame();
    moveMouse(0.9f, 0.5f); // 0.1 * 200 = 20 farther, from where the drag began
    press(MOUSE_MIDDLE_RELEASED);
    frame();
    EXPECT_NEAR(distanceToPivot(), 90.0f, 1e-3f);
}

TEST_F(OrbitCameraTest, LeftAndRightTogetherOnlyZoom)
{
    frame();
    press(MOUSE_LEFT_PRESSED);
    press(MOUSE_RIGHT_PRESSED);
    frame();
    moveMouse(0.4f, 0.3f);
    frame();
    expectVectorNear(Camera->getTarget(), Pivot);
    // Straight out along +X, only nearer or farther.
    const core::vector3df offset = Camera->getPosition() - Pivot;
    EXPECT_NEAR(offset.Y, 0.0f, 1e-4f);
    EXPECT_NEAR(offset.Z, 0.0f, 1e-4f);
    EXPECT_NEAR(offset.X, 70.0f + 0.1f * 200.0f, 1e-3f);
}

TEST_F(OrbitCameraTest, LeftDragTurnsAroundThePivotAndCommitsOnRelease)
{
    frame();
    press(MOUSE_LEFT_PRESSED);
    frame();
    moveMouse(0.5f + 0.06f, 0.5f); // -0.06 * -1500 = 90 degrees
    frame();
    EXPECT_NEAR(distanceToPivot(), 70.0f, 1e-3f);
    expectVectorNear(Camera->getPosition(), Pivot + core::vector3df(0, 0, -70), 1e-3f);

    press(MOUSE_LEFT_RELEASED);
    frame();
    moveMouse(0.5f, 0.5f);
    frame();
    expectVectorNear(Camera->getPosition(), Pivot + core::vector3df(0, 0, -70), 1e-3f);
}

TEST_F(OrbitCameraTest, AZoomDuringALeftDragDoesNotCommitTheRotation)
{
    frame();
    press(MOUSE_LEFT_PRESSED);
    frame();
    moveMouse(0.56f, 0.5f); // 90 degrees
    frame();
    press(MOUSE_RIGHT_PRESSED); // left and right: zoom
    frame();
    moveMouse(0.62f, 0.5f); // 0.06 * 200 = 12 nearer
    frame();
    press(MOUSE_RIGHT_RELEASED);
    frame();
    // The drag goes on from where it began: 0.12 * 1500 = 180 degrees, committed on release.
    press(MOUSE_LEFT_RELEASED);
    frame();
    EXPECT_NEAR(distanceToPivot(), 58.0f, 1e-3f);
    expectVectorNear(Camera->getPosition(), Pivot + core::vector3df(-58, 0, 0), 1e-3f);
}

} // namespace
