// The rotation, fly-circle, fly-straight, texture, deletion and follow-spline animators,
// driven with chosen virtual times.
#include <gtest/gtest.h>

#include "engine/io/CAttributes.h"
#include "engine/scene/nodes/CSceneNodeAnimatorFlyCircle.h"
#include "engine/scene/nodes/CSceneNodeAnimatorFollowSpline.h"
#include "engine/scene/nodes/IBillboardSceneNode.h"
#include "tests/engine/scene/engineNodesTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

// Adds the animator to node and gives up the creation reference.
scene::ISceneNodeAnimator* attach(scene::ISceneNode* node, scene::ISceneNodeAnimator* animator)
{
    node->addAnimator(animator);
    animator->drop();
    return animator;
}

TEST_F(EngineNodeFixture, RotationAdvancesPerTenMillisecondsOfVirtualTime)
{
    scene::ISceneNode* node = Manager->addEmptySceneNode();
    scene::ISceneNodeAnimator* rotation = attach(node, Manager->createRotationAnimator(core::vector3df(0, 36, 0)));
    EXPECT_EQ(rotation->getType(), scene::ESNAT_ROTATION);

    rotation->animateNode(node, 1016);
    EXPECT_NEAR(node->getRotation().Y, 57.6f, 1e-4f);
    rotation->animateNode(node, 1016);
    EXPECT_NEAR(node->getRotation().Y, 57.6f, 1e-4f);
    rotation->animateNode(node, 1032);
    EXPECT_NEAR(node->getRotation().Y, 115.2f, 1e-4f);
}

TEST_F(EngineNodeFixture, FlyCircleSpansThePlaneNormalToItsDirection)
{
    scene::CSceneNodeAnimatorFlyCircle upright(0, core::vector3df(0, 0, 0), 10, 0.001f, core::vector3df(0, 1, 0));
    expectVectorNear(upright.getAxisV(), core::vector3df(0, 0, 1));
    expectVectorNear(upright.getAxisU(), core::vector3df(-1, 0, 0));

    // A zero direction read from attributes flies around the Y axis too.
    io::CAttributes attributes(nullptr);
    attributes.addVector3d("Center", core::vector3df(5, 0, 0));
    attributes.addFloat("Radius", 2);
    attributes.addFloat("Speed", core::PI / 1000.0f);
    attributes.addVector3d("Direction", core::vector3df(0, 0, 0));
    scene::CSceneNodeAnimatorFlyCircle read(1000, core::vector3df(0, 0, 0), 1, 1, core::vector3df(1, 0, 0));
    read.deserializeAttributes(&attributes);
    expectVectorNear(read.getAxisU(), core::vector3df(-1, 0, 0));
    expectVectorNear(read.getAxisV(), core::vector3df(0, 0, 1));

    // Reading restarts the clock: half a turn after time 0 the node is across the centre.
    scene::ISceneNode* node = Manager->addEmptySceneNode();
    read.animateNode(node, 0);
    expectVectorNear(node->getPosition(), core::vector3df(3, 0, 0));
    read.animateNode(node, 1000);
    expectVectorNear(node->getPosition(), core::vector3df(7, 0, 0), 1e-4f);
}

TEST_F(EngineNodeFixture, FlyStraightRunsOnceOrLoops)
{
    struct Case
    {
        bool loop;
        u32 timeForWay;
        u32 elapsed;
        f32 expectedX;
    };
    const Case cases[] = {
        {false, 1000, 500, 50},  {false, 1000, 1000, 100}, {false, 1000, 7000, 100},
        {true, 1000, 500, 50},   {true, 1000, 1500, 50},   {true, 1000, 1000, 0},
        // A way of no time ends at once, looping or not.
        {true, 0, 0, 100},       {true, 0, 250, 100},      {false, 0, 250, 100},
    };
    for (const Case& c : cases) {
        scene::ISceneNode* node = Manager->addEmptySceneNode();
        scene::ISceneNodeAnimator* fly = attach(
            node, Manager->createFlyStraightAnimator(core::vector3df(0, 0, 0), core::vector3df(100, 0, 0),
                                                     c.timeForWay, c.loop));
        fly->animateNode(node, 1000 + c.elapsed);
        EXPECT_NEAR(node->getPosition().X, c.expectedX, 1e-3f)
            << "loop " << c.loop << " way " << c.timeForWay << " after " << c.elapsed;
    }
}

class TextureAnimatorTest : public EngineNodeFixture
{
protected:
    TextureAnimatorTest()
    {
        Node = Manager->addBillboardSceneNode();
        for (int i = 0; i < 3; ++i)
            Textures.push_back(solidTexture(Driver, ("frame" + std::to_string(i)).c_str(), video::SColor(255, 0, 0, i)));
    }

    // The index of the texture shown after elapsed ms, or -1 for another one.
    int frameAfter(scene::ISceneNodeAnimator* animator, u32 elapsed)
    {
        animator->animateNode(Node, 1000 + elapsed);
        const s32 index = Textures.linear_search(Node->getMaterial(0).getTexture(0));
        return index;
    }

    scene::IBillboardSceneNode* Node;
    core::array<video::ITexture*> Textures;
};

TEST_F(TextureAnimatorTest, ShowsEachFrameInTurnAndKeepsTheLastWithoutLoop)
{
    scene::ISceneNodeAnimator* once = attach(Node, Manager->createTextureAnimator(Textures, 100, false));
    const std::pair<u32, int> expected[] = {{0, 0}, {99, 0}, {100, 1}, {250, 2}, {299, 2}, {300, 2}, {5000, 2}};
    for (const auto& e : expected)
        EXPECT_EQ(frameAfter(once, e.first), e.second) << "after " << e.first;

    scene::ISceneNodeAnimator* looping = attach(Node, Manager->createTextureAnimator(Textures, 100, true));
    EXPECT_EQ(frameAfter(looping, 300), 0);
    EXPECT_EQ(frameAfter(looping, 450), 1);
}

TEST_F(TextureAnimatorTest, NoTimePerFrameShowsTheFirstFrame)
{
    for (s32 timePerFrame : {0, -20}) {
        scene::ISceneNodeAnimator* still = attach(Node, Manager->createTextureAnimator(Textures, timePerFrame, true));
        EXPECT_EQ(frameAfter(still, 0), 0);
        EXPECT_EQ(frameAfter(still, 1234), 0);
        Node->removeAnimator(still);
    }
}

TEST_F(TextureAnimatorTest, AttributesCarryTheTexturesAndRecomputeTheEnd)
{
    scene::ISceneNodeAnimator* animator = attach(Node, Manager->createTextureAnimator(Textures, 100, false));

    io::CAttributes written(Driver);
    io::SAttributeExchangeOptions editor;
    editor.Flags = io::EAEF_FOR_EDITOR;
    animator->serializeAttributes(&written, &editor);
    EXPECT_EQ(written.getAttributeAsInt("TimePerFrame"), 100);
    EXPECT_EQ(written.getAttributeAsTexture("Texture3"), Textures[2]);
    ASSERT_TRUE(written.existsAttribute("Texture4"));
    EXPECT_EQ(written.getAttributeAsTexture("Texture4"), nullptr);

    // Slower frames: the run now ends after 3000 ms, so 500 ms in still shows the first.
    written.setAttribute("TimePerFrame", 1000);
    animator->deserializeAttributes(&written);
    EXPECT_EQ(frameAfter(animator, 500), 0);
    EXPECT_EQ(frameAfter(animator, 2500), 2);
}

TEST_F(EngineNodeFixture, DeletionRemovesTheNodeAfterItsTimeUnlessInTheEditor)
{
    for (bool editor : {false, true}) {
        Manager->getParameters()->setAttribute("TARN_Editor", editor);
        setVirtualTime(1000);
        scene::ISceneNode* node = Manager->addEmptySceneNode(nullptr, 7);
        attach(node, Manager->createDeletionAnimator(100));

        drawFrameAt(1100);
        EXPECT_EQ(Manager->getSceneNodeFromId(7), node);
        drawFrameAt(1101);
        drawFrameAt(1102);
        EXPECT_EQ(Manager->getSceneNodeFromId(7) != nullptr, editor) << "editor " << editor;
        Manager->getRootSceneNode()->removeAll();
    }
}

core::array<core::vector3df> pointsOf(std::initializer_list<core::vector3df> list)
{
    core::array<core::vector3df> points;
    for (const core::vector3df& p : list)
        points.push_back(p);
    return points;
}

TEST_F(EngineNodeFixture, FollowSplinePassesThroughItsPointsOnAClosedPath)
{
    scene::ISceneNode* node = Manager->addEmptySceneNode();
    const core::array<core::vector3df> points =
        pointsOf({core::vector3df(0, 0, 0), core::vector3df(10, 0, 0), core::vector3df(10, 0, 10)});
    scene::ISceneNodeAnimator* spline = attach(node, Manager->createFollowSplineAnimator(2000, points, 1, 0.5f));
    EXPECT_EQ(spline->getType(), scene::ESNAT_FOLLOW_SPLINE);

    const std::pair<u32, u32> expected[] = {{2000, 0}, {3000, 1}, {4000, 2}, {5000, 0}, {8000, 0}};
    for (const auto& e : expected) {
        spline->animateNode(node, e.first);
        expectVectorNear(node->getPosition(), points[e.second], 1e-4f);
    }

    // A single point holds the node there.
    scene::ISceneNodeAnimator* still =
        attach(node, Manager->createFollowSplineAnimator(0, pointsOf({core::vector3df(4, 5, 6)}), 1, 0.5f));
    still->animateNode(node, 1234);
    expectVectorNear(node->getPosition(), core::vector3df(4, 5, 6));
}

TEST_F(EngineNodeFixture, FollowSplineAttributesStopAtTheFirstMissingIndex)
{
    io::CAttributes attributes(nullptr);
    attributes.addFloat("Speed", 2);
    attributes.addFloat("Tightness", 0);
    attributes.addVector3d("Point1", core::vector3df(1, 0, 0));
    attributes.addVector3d("Point2", core::vector3df(2, 0, 0));
    attributes.addVector3d("Point4", core::vector3df(4, 0, 0));
    scene::CSceneNodeAnimatorFollowSpline spline(0, core::array<core::vector3df>());
    spline.deserializeAttributes(&attributes);
    EXPECT_EQ(spline.getPoints().size(), 2u);

    // The editor's empty slots are written and dropped again.
    io::SAttributeExchangeOptions editor;
    editor.Flags = io::EAEF_FOR_EDITOR;
    io::CAttributes edited(nullptr);
    scene::CSceneNodeAnimatorFollowSpline three(
        0, pointsOf({core::vector3df(1, 0, 0), core::vector3df(2, 0, 0), core::vector3df(3, 0, 0)}));
    three.serializeAttributes(&edited, &editor);
    expectVectorNear(edited.getAttributeAsVector3d("Point4"), core::vector3df(0, 0, 0));
    edited.addVector3d("Point5", core::vector3df(0, 0, 0));
    three.deserializeAttributes(&edited, &editor);
    EXPECT_EQ(three.getPoints().size(), 3u);
}

} // namespace
