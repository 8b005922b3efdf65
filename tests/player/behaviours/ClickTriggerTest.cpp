// The click and mouse-over triggers: how long a release counts, what a click on an
// invisible node does, the hit test by box, triangles and occluding world geometry, and
// the mouse-over trigger's polling.
#include <gtest/gtest.h>

#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/scene/ITriangleSelector.h"
#include "player/behaviours/CQueltAnimatorOnClick.h"
#include "player/behaviours/CQueltAnimatorOnMouseMove.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
#include "player/nodes/CQueltHotspotNode.h"
#include "tests/player/behaviours/behaviourTestSupport.h"

using namespace tarn;
using namespace behaviourtest;

namespace {

class ClickTrigger : public BehaviourSceneTest
{
protected:
    scene::CQueltAnimatorOnClick* addTrigger(scene::ISceneNode* node)
    {
        return attach(node, new scene::CQueltAnimatorOnClick(Manager));
    }

    // A release at the pixel, then a frame after the given time.
    void clickAndWait(u32 elapsedMs, s32 x = 400, s32 y = 300)
    {
        post(mouseEvent(MOUSE_LEFT_RELEASED, x, y));
        frame(elapsedMs);
    }
};

TEST_F(ClickTrigger, AReleaseCountsFor1499MillisecondsAndOnlyOnce)
{
    scene::ISceneNode* square = addSquare(core::vector3df(0.f, 0.f, 0.f));
    addTrigger(square);
    frame(); // registers the trigger

    clickAndWait(1500);
    EXPECT_TRUE(Runs.empty());
    frame(0);
    EXPECT_TRUE(Runs.empty()) << "a stale release never fires later";

    clickAndWait(1499);
    ASSERT_EQ(1u, Runs.size());
    EXPECT_EQ(square, Runs[0]);
    frame();
    EXPECT_EQ(1u, Runs.size());
}

TEST_F(ClickTrigger, OnlyTheLastReleaseOfAFrameIsTestedAndPressesAreNotClicks)
{
    addTrigger(addSquare(core::vector3df(0.f, 0.f, 0.f)));
    frame();
    post(mouseEvent(MOUSE_LEFT_PRESSED));
    frame();
    EXPECT_TRUE(Runs.empty());

    post(mouseEvent(MOUSE_LEFT_RELEASED, 400, 300));
    EXPECT_FALSE(post(mouseEvent(MOUSE_LEFT_RELEASED, 10, 10))) << "the trigger never consumes an event";
    frame();
    EXPECT_TRUE(Runs.empty());
}

TEST_F(ClickTrigger, AClickOnAnInvisibleNodeIsConsumedWithoutRunning)
{
    scene::ISceneNode* square = addSquare(core::vector3df(0.f, 0.f, 0.f));
    scene::CQueltAnimatorOnClick* trigger = addTrigger(square);
    frame();
    post(mouseEvent(MOUSE_LEFT_RELEASED));
    square->setVisible(false);
    trigger->animateNode(square, 0); // the scene does not animate an invisible node
    square->setVisible(true);
    frame();
    EXPECT_TRUE(Runs.empty());
}

TEST_F(ClickTrigger, AReleaseNeverFiresWhenItsNodeIsHiddenAtItOrBeforeTheNextFrame)
{
    scene::ISceneNode* group = Manager->addEmptySceneNode();
    scene::ISceneNode* square = addSquare(core::vector3df(0.f, 0.f, 0.f));
    group->addChild(square);
    addTrigger(square);
    frame();

    for (bool hiddenAtRelease : {true, false}) {
        for (scene::ISceneNode* hidden : {square, group}) {
            if (hiddenAtRelease) {
                hidden->setVisible(false);
                frame();
            }
            post(mouseEvent(MOUSE_LEFT_RELEASED, 400, 300));
            hidden->setVisible(false);
            frame(16);
            hidden->setVisible(true);
            frame(16);
            frame(500);
            EXPECT_TRUE(Runs.empty()) << (hidden == square ? "the node" : "its parent") << " hidden "
                                      << (hiddenAtRelease ? "at the release" : "before the next frame");
        }
    }
    clickAndWait(16);
    EXPECT_EQ(1u, Runs.size());
}

TEST_F(ClickTrigger, MeshesAreHitOnTheirFrontTrianglesOrTheirBoxWhenAsked)
{
    // Only the lower-left triangle of the square exists; the upper right of its box is empty.
    scene::ISceneNode* square = addSquare(core::vector3df(0.f, 0.f, 0.f), 5.f, true);
    scene::CQueltAnimatorOnClick* trigger = addTrigger(square);
    frame();
    const core::position2d<s32> lowerLeft(390, 310), upperRight(410, 290), outside(100, 100);

    EXPECT_TRUE(trigger->isNodeHit(square, lowerLeft));
    EXPECT_FALSE(trigger->isNodeHit(square, upperRight));
    EXPECT_FALSE(trigger->isNodeHit(square, outside));
    EXPECT_NE(nullptr, square->getTriangleSelector()) << "the selector made for the test stays on the node";

    trigger->setBoundingBoxTestOnly(true);
    EXPECT_TRUE(trigger->isNodeHit(square, upperRight));
    EXPECT_FALSE(trigger->isNodeHit(square, outside));

    // Seen from behind, the triangles face away.
    trigger->setBoundingBoxTestOnly(false);
    Camera->setPosition(core::vector3df(0.f, 0.f, 50.f));
    frame();
    EXPECT_FALSE(trigger->isNodeHit(square, core::position2d<s32>(400, 300)));
}

TEST_F(ClickTrigger, WorldGeometryInFrontOfTheNodeHidesItOnlyWithOcclusionOn)
{
    scene::ISceneNode* wall = addSquare(core::vector3df(0.f, 0.f, -10.f), 20.f);
    scene::ITriangleSelector* world = Manager->createTriangleSelector(
        static_cast<scene::IMeshSceneNode*>(wall)->getMesh(), wall);
    frame();

    const struct
    {
        f32 z;
        bool boxOnly;
        bool occlusion;
        bool hit;
    } cases[] = {
        {0.f, false, true, false},  {0.f, false, false, true}, {0.f, true, true, false},
        {0.f, true, false, true},   {-20.f, false, true, true}, {-20.f, true, true, true},
    };
    for (const auto& c : cases) {
        scene::ISceneNode* square = addSquare(core::vector3df(0.f, 0.f, c.z), 2.f);
        frame();
        scene::CQueltAnimatorOnClick trigger(Manager);
        trigger.setWorldTriangleSelector(world);
        trigger.setBoundingBoxTestOnly(c.boxOnly);
        trigger.setNoClickWhenOccluded(c.occlusion);
        EXPECT_EQ(c.hit, trigger.isNodeHit(square, core::position2d<s32>(400, 300)))
            << "z " << c.z << " box only " << c.boxOnly << " occlusion " << c.occlusion;
        square->remove();
    }
    world->drop();
}

TEST_F(ClickTrigger, WithoutWorldSelectorNothingOccludes)
{
    addSquare(core::vector3df(0.f, 0.f, -10.f), 20.f);
    scene::ISceneNode* square = addSquare(core::vector3df(0.f, 0.f, 0.f), 2.f);
    frame();
    scene::CQueltAnimatorOnClick trigger(Manager);
    EXPECT_TRUE(trigger.isNodeHit(square, core::position2d<s32>(400, 300)));
    f32 distance = 0.f;
    const core::line3df ray = Manager->getSceneCollisionManager()->getRayFromScreenCoordinates({400, 300});
    EXPECT_TRUE(scene::CQueltAnimatorOnClick::isNodeHitByRay(Manager, square, ray, false, true, nullptr, &distance));
    EXPECT_NEAR(50.f, distance, 0.01f);
}

TEST_F(ClickTrigger, HotspotsAreHitWhereTheirImageIsDrawnAndOverlaysOnTheirRectangleEdgesIncluded)
{
    CQueltHotspotNode* hotspot = new CQueltHotspotNode(Manager->getRootSceneNode(), Manager, -1, nullptr,
                                                       core::vector3df(0.f, 0.f, 0.f));
    hotspot->drop();
    CQuelt2DOverlayNode* overlay = new CQuelt2DOverlayNode(Manager->getRootSceneNode(), Manager, -1, nullptr, nullptr,
                                                           core::vector3df(0.f, 0.f, 0.f));
    overlay->drop();
    frame();
    scene::CQueltAnimatorOnClick trigger(Manager);

    // The 32 x 32 image is centred on the hotspot's screen point (400, 300).
    const struct
    {
        s32 x, y;
        bool hit;
    } hotspotCases[] = {{384, 284, true}, {416, 316, true}, {383, 300, false}, {400, 317, false}, {432, 332, false}};
    for (const auto& c : hotspotCases)
        EXPECT_EQ(c.hit, trigger.isNodeHit(hotspot, core::position2d<s32>(c.x, c.y))) << c.x << "," << c.y;

    hotspot->setPosition(core::vector3df(0.f, 0.f, -100.f));
    frame();
    EXPECT_FALSE(trigger.isNodeHit(hotspot, core::position2d<s32>(400, 300))) << "behind the camera";

    const core::rect<s32> area = overlay->getScreenRectangle(false);
    EXPECT_TRUE(trigger.isNodeHit(overlay, area.UpperLeftCorner));
    EXPECT_TRUE(trigger.isNodeHit(overlay, area.LowerRightCorner));
    EXPECT_FALSE(trigger.isNodeHit(overlay, area.LowerRightCorner + core::position2d<s32>(1, 0)));
    EXPECT_FALSE(trigger.isNodeHit(overlay, area.UpperLeftCorner - core::position2d<s32>(0, 1)));
}

class MouseOverTrigger : public ClickTrigger
{
protected:
    MouseOverTrigger() : Cursor(new CTestCursor()) {}
    ~MouseOverTrigger() override { Cursor->drop(); }

    scene::CQueltAnimatorOnMouseMove* addMouseOver(scene::ISceneNode* node, std::vector<scene::ISceneNode*>& leaves)
    {
        scene::CQueltAnimatorOnMouseMove* trigger = new scene::CQueltAnimatorOnMouseMove(Manager, Cursor);
        io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
        IVQActionHandler* enter = countingList(Runs);
        IVQActionHandler* leave = countingList(leaves);
        attributes->addRefCountedUserPointer("ActionOnEnterMouse", enter);
        attributes->addRefCountedUserPointer("ActionOnLeaveMouse", leave);
        trigger->deserializeAttributes(attributes);
        attributes->drop();
        enter->drop();
        leave->drop();
        node->addAnimator(trigger);
        trigger->drop();
        return trigger;
    }

    void pointAt(s32 x, s32 y) { Cursor->setPosition(x, y); }

    CTestCursor* Cursor;
};

TEST_F(MouseOverTrigger, PollsAfterMoreThan200MillisecondsAndReportsEnterAndLeaveOnce)
{
    std::vector<scene::ISceneNode*> leaves;
    scene::ISceneNode* square = addSquare(core::vector3df(0.f, 0.f, 0.f));
    scene::CQueltAnimatorOnMouseMove* trigger = addMouseOver(square, leaves);
    pointAt(400, 300);
    frame(); // first poll: the pointer is already over the node, nothing runs
    EXPECT_TRUE(Runs.empty());

    pointAt(10, 10);
    frame(200);
    pointAt(400, 300);
    frame(1);
    EXPECT_TRUE(Runs.empty() && leaves.empty()) << "off and on again within 200 ms is not seen";

    pointAt(10, 10);
    frame(201);
    EXPECT_EQ(1u, leaves.size());
    frame(300);
    EXPECT_EQ(1u, leaves.size());

    square->setVisible(false);
    pointAt(400, 300);
    testClock() += 300;
    trigger->animateNode(square, 0); // the scene does not animate an invisible node
    EXPECT_EQ(1u, Runs.size()) << "invisible nodes report too";
}

TEST_F(MouseOverTrigger, NeverRegistersForEvents)
{
    std::vector<scene::ISceneNode*> leaves;
    scene::ISceneNode* square = addSquare(core::vector3df(0.f, 0.f, 0.f));
    scene::CQueltAnimatorOnMouseMove* trigger = addMouseOver(square, leaves);
    const s32 references = trigger->getReferenceCount();
    frame();
    EXPECT_EQ(references, trigger->getReferenceCount());
}

} // namespace
