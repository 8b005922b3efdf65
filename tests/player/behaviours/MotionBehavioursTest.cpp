// The texture animation, rotation and fly-circle behaviours on scene frames at chosen
// virtual times.
#include <gtest/gtest.h>

#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "player/behaviours/CQueltAnimatorAnimateTextures.h"
#include "player/behaviours/CQueltAnimatorFlyCircle.h"
#include "player/behaviours/CQueltAnimatorRotation.h"
#include "player/behaviours/behaviourFactory.h"
#include "tests/player/behaviours/motionTestSupport.h"

using namespace tarn;
using namespace behaviourtest;

namespace {

class TextureAnimation : public MotionSceneTest
{
protected:
    TextureAnimation() : Node(addSquare(core::vector3df(0.f, 0.f, 0.f)))
    {
        for (const char* name : {"frame0.png", "frame1.png", "frame2.png"})
            Frames.push_back(addTexture(name));
        Behaviour = attachMotion<scene::CQueltAnimatorAnimateTextures>(Node, scene::EBT_ANIMATE_TEXTURES);
        for (video::ITexture* frame : Frames)
            Behaviour->addTexture(frame);
    }

    // The index of the frame shown at the virtual time, -1 for none of them.
    int shownAt(u32 virtualMs)
    {
        at(virtualMs);
        video::ITexture* shown = Node->getMaterial(0).getTexture(0);
        for (size_t i = 0; i < Frames.size(); ++i)
            if (Frames[i] == shown)
                return static_cast<int>(i);
        return -1;
    }

    scene::ISceneNode* Node;
    std::vector<video::ITexture*> Frames;
    scene::CQueltAnimatorAnimateTextures* Behaviour;
};

TEST_F(TextureAnimation, FramesFollowTheSceneStartAndLoopOrHoldTheLast)
{
    const int looping[] = {shownAt(1000), shownAt(1199), shownAt(1200), shownAt(1400), shownAt(1600), shownAt(1800)};
    EXPECT_EQ(std::vector<int>({0, 0, 1, 2, 0, 1}), std::vector<int>(std::begin(looping), std::end(looping)));

    Behaviour->Loop = false;
    EXPECT_EQ(2, shownAt(1599));
    EXPECT_EQ(2, shownAt(1600));
    EXPECT_EQ(2, shownAt(9000));
}

TEST_F(TextureAnimation, ZeroOrNegativeTimePerFrameShowsTheFirstOrWithoutLoopTheLast)
{
    for (s32 timePerFrame : {0, -5}) {
        Behaviour->TimePerFrame = timePerFrame;
        Behaviour->Loop = true;
        EXPECT_EQ(0, shownAt(1000)) << timePerFrame;
        EXPECT_EQ(0, shownAt(5000)) << timePerFrame;
        Behaviour->Loop = false;
        EXPECT_EQ(2, shownAt(5016)) << timePerFrame;
    }
}

TEST_F(TextureAnimation, ANullFrameClearsTheLayerAndRestartShowsTheFirstFrame)
{
    Behaviour->addTexture(nullptr);
    EXPECT_EQ(0, shownAt(1000));
    EXPECT_EQ(nullptr, (at(1600), Node->getMaterial(0).getTexture(0)));
    EXPECT_EQ(1, shownAt(2000));

    setVirtualTime(2100);
    Behaviour->restart();
    EXPECT_EQ(0, shownAt(2116));
    EXPECT_EQ(1, shownAt(2300));
}

TEST_F(TextureAnimation, AMaterialIndexOutOfRangeChangesNothingAndAllMaterialsMayChange)
{
    Behaviour->MaterialIndex = 1;
    EXPECT_EQ(-1, shownAt(1000));
    Behaviour->ChangeWhichMaterial = scene::ETCT_ALL_MATERIALS;
    EXPECT_EQ(1, shownAt(1200));
}

class Rotation : public MotionSceneTest
{
};

TEST_F(Rotation, TurnsThirtyDegreesASecondWhateverTheFrameSteps)
{
    for (u32 step : {16u, 1000u}) {
        setVirtualTime(5000);
        scene::ISceneNode* node = addSquare(core::vector3df(0.f, 0.f, 0.f));
        attachMotion<scene::CQueltAnimatorRotation>(node, scene::EBT_ROTATION);
        u32 now = 5000;
        while (now < 6000) {
            now += step;
            node->onAnimate(now);
        }
        node->onAnimate(now);
        EXPECT_NEAR(0.03f * (now - 5000), node->getRotation().X, 0.01f) << step;
        EXPECT_EQ(0.f, node->getRotation().Y);
    }
}

TEST_F(Rotation, ATimedTurnSlerpsAndRemovesItselfAfterItsEnd)
{
    scene::ISceneNode* node = addSquare(core::vector3df(0.f, 0.f, 0.f));
    auto* turn = new scene::CQueltAnimatorRotation(1000, core::vector3df(0.f, 90.f, 0.f));
    turn->setTimedRotation(core::vector3df(0.f, 90.f, 0.f), core::vector3df(0.f, 0.f, 0.f), 2000);
    node->addAnimator(turn);
    turn->drop();

    node->onAnimate(1500);
    expectNear(core::vector3df(0.f, 45.f, 0.f), node->getRotation());
    node->onAnimate(1999);
    node->onAnimate(2000);
    expectNear(core::vector3df(0.f, 90.f, 0.f), node->getRotation());
    EXPECT_EQ(1u, node->getAnimators().size());
    node->onAnimate(2001);
    EXPECT_TRUE(node->getAnimators().empty());
    expectNear(core::vector3df(0.f, 90.f, 0.f), node->getRotation());
}

TEST_F(Rotation, AZeroLengthTimedTurnStaysAndNeverTurns)
{
    scene::ISceneNode* node = addSquare(core::vector3df(0.f, 0.f, 0.f));
    node->setRotation(core::vector3df(5.f, 0.f, 0.f));
    auto* turn = new scene::CQueltAnimatorRotation(1000, core::vector3df(0.f, 90.f, 0.f));
    turn->setTimedRotation(core::vector3df(0.f, 90.f, 0.f), node->getRotation(), 1000);
    node->addAnimator(turn);
    turn->drop();
    for (u32 time : {1000u, 1001u, 50000u})
        node->onAnimate(time);
    EXPECT_EQ(1u, node->getAnimators().size());
    EXPECT_EQ(core::vector3df(5.f, 0.f, 0.f), node->getRotation());
}

class FlyCircle : public MotionSceneTest
{
};

TEST_F(FlyCircle, DefaultsCircleTheOriginInTheXZPlane)
{
    setVirtualTime(3000);
    scene::ISceneNode* node = addSquare(core::vector3df(5.f, 5.f, 5.f));
    attachMotion<scene::CQueltAnimatorFlyCircle>(node, scene::EBT_FLY_CIRCLE);
    node->onAnimate(3000);
    expectNear(core::vector3df(-10.f, 0.f, 0.f), node->getPosition());
    node->onAnimate(3000 + 1571);
    expectNear(core::vector3df(0.f, 0.f, 10.f), node->getPosition());
}

TEST_F(FlyCircle, APayloadAxisTurnsThePlaneAndAZeroAttributeAxisBecomesY)
{
    IQueltSerializationSupport* support = nullptr;
    scene::ISceneNodeAnimator* circle = createBehaviorAnimator(scene::EBT_FLY_CIRCLE, Manager, nullptr, &support);
    const doctest::Bytes payload =
        doctest::ByteBuilder().f32le(0.f).f32le(0.f).f32le(0.f).f32le(1.f).f32le(0.f).f32le(0.f).f32le(10.f).f32le(0.f)
            .Data;
    CQueltDeserializer* reader = doctest::readerOver(payload);
    support->deserialize(reader);
    reader->drop();
    scene::ISceneNode* node = addSquare(core::vector3df(0.f, 0.f, 0.f));
    circle->animateNode(node, 123456);
    expectNear(core::vector3df(0.f, -10.f, 0.f), node->getPosition());

    io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
    circle->serializeAttributes(attributes);
    attributes->setAttribute("Direction", core::vector3df(0.f, 0.f, 0.f));
    circle->deserializeAttributes(attributes);
    attributes->drop();
    circle->animateNode(node, 0);
    expectNear(core::vector3df(-10.f, 0.f, 0.f), node->getPosition());
    circle->drop();
}

} // namespace
