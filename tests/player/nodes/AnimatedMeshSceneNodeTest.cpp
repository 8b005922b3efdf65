// The authored animated mesh: frame timing in frames per ms, loops that restart only when
// they change, the box of a new mesh, the end listener, transitions of skinned meshes, MD2
// animations, bones that leave, clones, its payload naming a cached skinned mesh, and both
// attribute forms.
#include <gtest/gtest.h>

#include "engine/io/CAttributes.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/CQueltAnimatedMeshSceneNode.h"
#include "player/nodes/queltNodeCreators.h"
#include "tests/engine/scene/animatedNodeTestSupport.h"
#include "tests/engine/scene/modelFileBuilders.h"
#include "tests/engine/scene/skinnedMeshTestSupport.h"
#include "tests/player/nodes/nodeTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

typedef scene::CQueltAnimatedMeshSceneNode Animated;

class CEndCounter : public scene::IAnimationEndReceiver
{
public:
    void onAnimationEnd(scene::IAnimatedMeshSceneNode*) override { ++Calls; }
    int Calls = 0;
};

// A hip joint that walks from x 0 at frame 0 to x 10 at frame 10 (the mesh's frames are 0
// to 9), and a knee below it; the ranges "left" (0 to 2) and "right" (8 to 10, 0.02 frames
// per ms). Kept in the manager's mesh cache as "walker".
scene::CSkinnedMesh* addWalkerMesh(scene::ISceneManager* manager)
{
    scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh;
    addSkinBuffer(mesh, {core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0)}, {0, 1, 2});
    scene::ISkinnedMesh::SJoint* hip = mesh->createJoint();
    hip->Name = "hip";
    mesh->createJoint(hip)->Name = "knee";
    addPositionKey(mesh, hip, 0, core::vector3df(0, 0, 0));
    addPositionKey(mesh, hip, 10, core::vector3df(10, 0, 0));
    addWeight(mesh, hip, 0, 1, 1.0f);
    mesh->addNamedAnimation("left", 0, 2);
    mesh->addNamedAnimation("right", 8, 10)->FramesPerSecond = 0.02f;
    mesh->finishSetup();
    manager->getMeshCache()->addMesh("walker", mesh);
    mesh->drop();
    return mesh;
}

class AnimatedMeshSceneNodeTest : public StencilSceneFixture
{
protected:
    Animated* addNode(scene::IAnimatedMesh* mesh)
    {
        Animated* node = new Animated(nullptr, mesh, Manager->getRootSceneNode(), Manager, 6);
        node->drop();
        return node;
    }

    Animated* nodeWithFrames(u32 frames)
    {
        scene::SAnimatedMesh* mesh = framedMesh(frames);
        Animated* node = addNode(mesh);
        mesh->drop();
        return node;
    }

    scene::CSkinnedMesh* walkerMesh() { return addWalkerMesh(Manager); }
};

TEST_F(AnimatedMeshSceneNodeTest, FramesFollowTheTimeInFramesPerMillisecond)
{
    Animated* node = nodeWithFrames(20);
    EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 0.25f);
    setVirtualTime(2000);
    node->setFrameLoop(0, 10);
    node->onAnimate(2008);
    EXPECT_FLOAT_EQ(node->getFrameNr(), 2.0f);
    node->onAnimate(2044);
    EXPECT_FLOAT_EQ(node->getFrameNr(), 1.0f) << "the 40 ms loop starts again";

    node->setAnimationSpeed(-0.25f);
    node->onAnimate(2008);
    EXPECT_FLOAT_EQ(node->getFrameNr(), 8.0f) << "backwards from the end";

    node->setAnimationSpeed(0);
    node->setCurrentFrame(5);
    node->onAnimate(5000);
    EXPECT_FLOAT_EQ(node->getFrameNr(), 0.0f) << "speed 0 holds the first frame";

    setVirtualTime(3010);
    node->setAnimationSpeed(0.25f);
    node->setFrameLoop(0, 10);
    node->onAnimate(3018);
    EXPECT_FLOAT_EQ(node->getFrameNr(), 4.5f) << "an unchanged loop keeps its start time";
}

TEST_F(AnimatedMeshSceneNodeTest, LoopsAreOrderedAndHeldToTheMesh)
{
    Animated* node = nodeWithFrames(100);
    EXPECT_EQ(node->getEndFrame(), 99);
    const struct
    {
        s32 begin, end, start, stop;
    } cases[] = {{10, 2, 2, 10}, {-5, 1000, 0, 99}, {200, 300, 99, 99}, {-3, -1, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_TRUE(node->setFrameLoop(c.begin, c.end));
        EXPECT_EQ(node->getStartFrame(), c.start) << c.begin << ".." << c.end;
        EXPECT_EQ(node->getEndFrame(), c.stop) << c.begin << ".." << c.end;
    }
    EXPECT_FALSE(addNode(nullptr)->setFrameLoop(0, 5)) << "no mesh";
}

// A new mesh whose loop is the old one's brings its box too; the camera sees only the new
// mesh's first frame, not the origin's unit box.
TEST_F(AnimatedMeshSceneNodeTest, ANewMeshOfTheSameLoopIsDrawnOnItsFirstFrame)
{
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 100), core::vector3df(0, 0, 200));
    scene::IAnimatedMesh* near = loadModel(Manager, FileSystem, buildMD3(twoFrameMD3()), "near.md3");
    scene::IAnimatedMesh* far = loadModel(Manager, FileSystem, buildMD3(farTriangleMD3()), "far.md3");
    ASSERT_TRUE(near && far);
    Animated* node = addNode(near);
    node->setMesh(far);
    ASSERT_EQ(node->getEndFrame(), 1);
    Manager->drawAll();
    EXPECT_EQ(Driver->DrawnBuffers.size(), 1u);
}

TEST_F(AnimatedMeshSceneNodeTest, TheEndListenerHearsEveryFrameAfterTheEnd)
{
    Animated* node = nodeWithFrames(20);
    CEndCounter* listener = new CEndCounter;
    node->setAnimationEndCallback(listener);
    node->setLoopMode(false);
    setVirtualTime(1000);
    node->setFrameLoop(0, 10);
    node->onAnimate(1020);
    EXPECT_EQ(listener->Calls, 0);
    node->onAnimate(1041);
    node->onAnimate(1060);
    EXPECT_FLOAT_EQ(node->getFrameNr(), 10.0f);
    EXPECT_EQ(listener->Calls, 2);

    node->setFrameLoop(4, 4);
    node->onAnimate(9000);
    EXPECT_EQ(listener->Calls, 2) << "a one-frame loop never ends";
    node->setAnimationEndCallback(nullptr);
    listener->drop();
}

TEST_F(AnimatedMeshSceneNodeTest, ATransitionBlendsBonesFromTheSavedPose)
{
    Animated* node = addNode(walkerMesh());
    node->setTransitionTime(0.5f);
    scene::IBoneSceneNode* hip = node->getJointNode("hip");
    ASSERT_NE(hip, nullptr);
    setVirtualTime(1000);
    node->setFrameLoop(0, 0);
    node->onAnimate(1000);
    node->animateJoints();
    EXPECT_FLOAT_EQ(hip->getPosition().X, 0.f);

    node->setFrameLoop(10, 10);
    node->onAnimate(1250);
    node->animateJoints();
    EXPECT_FLOAT_EQ(hip->getPosition().X, 4.5f) << "halfway to the last frame's 9 at 250 of 500 ms";
    node->onAnimate(1600);
    node->animateJoints();
    EXPECT_FLOAT_EQ(hip->getPosition().X, 9.f);
}

TEST_F(AnimatedMeshSceneNodeTest, MD2AnimationsKeepTheirSpeedAsWritten)
{
    Animated* node = addNode(
        loadModel(Manager, FileSystem, buildMD2(triangleMD2({"stand01", "stand02", "run01"}, {0, 1, 2})), "m.md2"));
    EXPECT_TRUE(node->setMD2Animation("run"));
    EXPECT_EQ(node->getStartFrame(), 8);
    EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 28.0f) << "not divided by 1000";
    EXPECT_FALSE(node->setMD2Animation(static_cast<scene::E_MD2_ANIMATION_TYPE>(21)));
    EXPECT_EQ(node->getStartFrame(), 8);
    EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 28.0f);
    EXPECT_EQ(node->getMD3TagTransformation("any"), nullptr);
    EXPECT_EQ(nodeWithFrames(3)->getJointNode(0u), nullptr) << "no skinned mesh";
}

TEST_F(AnimatedMeshSceneNodeTest, BonesThatLeaveAndClonesOfARemovedOriginal)
{
    Animated* node = addNode(walkerMesh());
    EXPECT_EQ(node->getAnimationSpeed(), 0.25f);
    scene::IBoneSceneNode* hip = node->getJointNode("hip");
    scene::IBoneSceneNode* knee = node->getJointNode("knee");
    ASSERT_EQ(hip->getParent(), node);
    hip->remove();
    EXPECT_EQ(node->getJointNode("hip"), nullptr) << "the entry of a bone that left is cleared";
    knee->remove();
    node->setJointMode(scene::EJM_CONTROL);
    node->render();
    node->animateJoints();
    node->setJointMode(scene::EJM_READ);
    node->render();

    CEndCounter* listener = new CEndCounter;
    node->setAnimationEndCallback(listener);
    node->setLoopMode(false);
    node->setFrameLoop(2, 8);
    Animated* copy = dynamic_cast<Animated*>(node->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getType(), static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_ANIMATED_MESH));
    node->remove();
    copy->onAnimate(getVirtualTime() + 1000);
    copy->render();
    EXPECT_FLOAT_EQ(copy->getFrameNr(), 8.f);
    EXPECT_EQ(listener->Calls, 1) << "the clone holds the listener too";
    EXPECT_NE(copy->getJointNode(0u), nullptr) << "its own bones";
    copy->remove();
    listener->drop();
}

TEST_F(AnimatedMeshSceneNodeTest, AttributesNameTheRangesAndBothFormsRead)
{
    Animated* node = addNode(walkerMesh());
    io::CAttributes authoring;
    node->serializeAttributes(&authoring);
    const char* names[] = {"Name", "Position", "Rotation", "Scale", "Visible", "Looping", "FramesPerSecond",
                           "Animation"};
    ASSERT_EQ(authoring.getAttributeCount(), 8u);
    for (u32 i = 0; i < 8; ++i)
        EXPECT_STREQ(authoring.getAttributeName(static_cast<s32>(i)), names[i]);
    EXPECT_FLOAT_EQ(authoring.getAttributeAsFloat("FramesPerSecond"), 250.f);
    core::array<core::stringc> literals;
    authoring.getAttributeEnumerationLiterals("Animation", literals);
    ASSERT_EQ(literals.size(), 5u);
    EXPECT_EQ(literals[1], "right");
    EXPECT_EQ(literals[2], "<edit>");
    EXPECT_STREQ(authoring.getAttributeAsEnumeration("Animation"), "All");

    authoring.setAttribute("FramesPerSecond", 25.f);
    authoring.setAttribute("Animation", "right");
    node->deserializeAttributes(&authoring);
    EXPECT_EQ(node->getStartFrame(), 8);
    EXPECT_EQ(node->getEndFrame(), 9);
    EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 0.02f) << "the range's own speed";
    authoring.setAttribute("Animation", "right");
    authoring.setAttribute("FramesPerSecond", 25.f);
    node->deserializeAttributes(&authoring);
    EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 0.025f) << "the range already plays";
    io::CAttributes shown;
    node->serializeAttributes(&shown);
    EXPECT_STREQ(shown.getAttributeAsEnumeration("Animation"), "right");
    EXPECT_FLOAT_EQ(shown.getAttributeAsFloat("FramesPerSecond"), 25.f);
    const auto payloadOf = [this](Animated* animated) {
        return doctest::writtenBytes([&](CQueltSerializer& writer) {
            writer.setMeshCache(Manager->getMeshCache());
            animated->serialize(&writer);
        });
    };
    // A range newly chosen brings its own speed; at that speed the loop comes back exactly.
    node->setAnimationSpeed(0.02f);
    io::CAttributes exact;
    node->serializeAttributes(&exact);
    Animated* mirror = addNode(node->getMesh());
    mirror->deserializeAttributes(&exact);
    EXPECT_EQ(payloadOf(mirror), payloadOf(node)) << "the attribute form round trip";

    shown.setAttribute("Animation", "None");
    node->deserializeAttributes(&shown);
    EXPECT_EQ(node->getEndFrame(), 0);
    shown.setAttribute("Animation", "All");
    node->deserializeAttributes(&shown);
    EXPECT_EQ(node->getEndFrame(), 9);
    EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 0.25f) << "the mesh's speed";

    Animated* framed = nodeWithFrames(4);
    io::CAttributes plain;
    framed->serializeAttributes(&plain);
    literals.clear();
    plain.getAttributeEnumerationLiterals("Animation", literals);
    EXPECT_EQ(literals.size(), 3u) << "only <edit>, All and None";

    io::SAttributeExchangeOptions engineForm;
    engineForm.Flags = io::EAEF_ENGINE_FORM;
    io::CAttributes engine;
    node->serializeAttributes(&engine, &engineForm);
    EXPECT_STREQ(engine.getAttributeAsString("Mesh").c_str(), "walker");
    EXPECT_FLOAT_EQ(engine.getAttributeAsFloat("FramesPerSecond"), 0.25f) << "the member unchanged";
    engine.setAttribute("FramesPerSecond", 9.f);
    engine.setAttribute("Looping", false);
    node->deserializeAttributes(&engine, &engineForm);
    EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 0.25f) << "only the node attributes are read";
}

class AnimatedMeshDocumentTest : public doctest::NodeTest
{
protected:
    Animated* addNode(scene::IAnimatedMesh* mesh)
    {
        Animated* node = new Animated(nullptr, mesh, Root, SceneManager, 6);
        node->drop();
        return node;
    }
};

TEST_F(AnimatedMeshDocumentTest, PayloadNamesTheCachedSkinnedMesh)
{
    Animated* source = addNode(addWalkerMesh(SceneManager));
    source->setFrameLoop(8, 10);
    source->setAnimationSpeed(0.05f);
    source->setLoopMode(false);
    source->setJointMode(scene::EJM_READ);
    const doctest::Bytes payload = doctest::writtenBytes([&](CQueltSerializer& writer) {
        writer.setMeshCache(SceneManager->getMeshCache());
        source->serialize(&writer);
    });
    ASSERT_EQ(payload.size(), 24u + 1 + 4 + 4 + 4 + 4 + 1 + 1 + 4 + 4 + 6);

    Animated* read = addNode(nullptr);
    CQueltDeserializer* reader = doctest::readerOver(payload, "scene.dat", Device);
    read->deserialize(reader);
    reader->drop();
    EXPECT_EQ(read->getMesh(), source->getMesh());
    EXPECT_EQ(read->getStartFrame(), 8);
    EXPECT_FLOAT_EQ(read->getAnimationSpeed(), 0.05f) << "the stored speed, not the mesh's";
    const doctest::Bytes again = doctest::writtenBytes([&](CQueltSerializer& writer) {
        writer.setMeshCache(SceneManager->getMeshCache());
        read->serialize(&writer);
    });
    EXPECT_EQ(again, payload);

    // An unknown mesh leaves the node meshless; cut payloads read cleanly.
    doctest::Bytes unknown = payload;
    unknown[unknown.size() - 1] = 'X';
    Animated* meshless = addNode(nullptr);
    doctest::readPayload(*meshless, unknown, Device);
    EXPECT_EQ(meshless->getMesh(), nullptr);
    for (size_t length = 0; length < payload.size(); ++length) {
        Animated* cut = addNode(nullptr);
        CQueltDeserializer* cutReader
            = doctest::readerOver(doctest::Bytes(payload.begin(), payload.begin() + length), "scene.dat", Device);
        cut->deserialize(cutReader);
        cutReader->drop();
        cut->remove();
    }
}

} // namespace
