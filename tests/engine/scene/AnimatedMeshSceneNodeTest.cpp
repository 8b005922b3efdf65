// The animated mesh node: frame loop and timing, speed, end receiver, drawing passes, the box
// before the first drawing, joints and bone nodes, transitions, MD2 animations, MD3 tags,
// shadows and cloning.
#include <gtest/gtest.h>

#include <functional>

#include "engine/io/CAttributes.h"
#include "engine/scene/nodes/CAnimatedMeshSceneNode.h"
#include "engine/scene/meshes/CAnimatedMeshMD3.h"
#include "engine/scene/nodes/CShadowVolumeSceneNode.h"
#include "tests/engine/scene/animatedNodeTestSupport.h"
#include "tests/engine/scene/modelFileBuilders.h"
#include "tests/engine/scene/skinnedMeshTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

class CEndCounter : public scene::IAnimationEndReceiver
{
public:
    void onAnimationEnd(scene::IAnimatedMeshSceneNode*) override { ++Calls; }
    int Calls = 0;
};

class AnimatedMeshNodeTest : public StencilSceneFixture
{
protected:
    scene::IAnimatedMeshSceneNode* nodeWithFrames(u32 frames)
    {
        scene::SAnimatedMesh* mesh = framedMesh(frames);
        scene::IAnimatedMeshSceneNode* node = Manager->addAnimatedMeshSceneNode(mesh);
        mesh->drop();
        return node;
    }

    // Three joints: "hip" with child "knee", and "head".
    scene::CSkinnedMesh* threeJointMesh()
    {
        scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh;
        addSkinBuffer(mesh, {core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0)},
                      {0, 1, 2});
        scene::ISkinnedMesh::SJoint* hip = mesh->createJoint();
        hip->Name = "hip";
        mesh->createJoint(hip)->Name = "knee";
        mesh->createJoint()->Name = "head";
        addPositionKey(mesh, hip, 0, core::vector3df(0, 0, 0));
        addPositionKey(mesh, hip, 10, core::vector3df(10, 0, 0));
        addWeight(mesh, hip, 0, 1, 1.0f);
        mesh->finishSetup();
        return mesh;
    }

    scene::IAnimatedMeshSceneNode* skinnedNode()
    {
        scene::CSkinnedMesh* mesh = threeJointMesh();
        scene::IAnimatedMeshSceneNode* node = Manager->addAnimatedMeshSceneNode(mesh);
        mesh->drop();
        return node;
    }
};

TEST_F(AnimatedMeshNodeTest, AddingNeedsAMeshUnlessAskedOtherwise)
{
    EXPECT_EQ(Manager->addAnimatedMeshSceneNode(nullptr), nullptr);
    scene::IAnimatedMeshSceneNode* empty =
        Manager->addAnimatedMeshSceneNode(nullptr, nullptr, 7, {}, {}, {1, 1, 1}, true);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getType(), scene::ESNT_ANIMATED_MESH);
    EXPECT_EQ(empty->getParent(), Manager->getRootSceneNode());
    empty->render();
    EXPECT_TRUE(Driver->DrawnBuffers.empty());
}

TEST_F(AnimatedMeshNodeTest, FrameLoopIsOrderedAndClamped)
{
    scene::IAnimatedMeshSceneNode* node = nodeWithFrames(40);
    EXPECT_EQ(node->getEndFrame(), 39);
    EXPECT_EQ(node->getMaterialCount(), 1u);
    struct Case
    {
        s32 begin, end, start, stop;
    };
    for (const Case& c : {Case{30, 10, 10, 30}, Case{-5, 100, 0, 39}}) {
        node->setCurrentFrame(25);
        EXPECT_TRUE(node->setFrameLoop(c.begin, c.end));
        EXPECT_EQ(node->getStartFrame(), c.start);
        EXPECT_EQ(node->getEndFrame(), c.stop);
        EXPECT_EQ(node->getFrameNr(), static_cast<f32>(c.start));
    }
}

TEST_F(AnimatedMeshNodeTest, FrameFollowsTheSceneTime)
{
    scene::IAnimatedMeshSceneNode* node = nodeWithFrames(40);
    node->setFrameLoop(0, 10);
    struct Case
    {
        u32 time;
        f32 frame;
    };
    for (const Case& c : {Case{1008, 2.0f}, Case{1044, 1.0f}, Case{1040, 0.0f}}) {
        node->onAnimate(c.time);
        EXPECT_FLOAT_EQ(node->getFrameNr(), c.frame) << c.time;
    }

    // Backwards at the same speed.
    node->setAnimationSpeed(-250);
    node->setFrameLoop(0, 10);
    node->onAnimate(1008);
    EXPECT_FLOAT_EQ(node->getFrameNr(), 8.0f);

    // A loop shorter than a millisecond stays on its start frame.
    node->setAnimationSpeed(100000);
    node->setFrameLoop(2, 10);
    node->onAnimate(1003);
    EXPECT_EQ(node->getFrameNr(), 2.0f);
}

TEST_F(AnimatedMeshNodeTest, WithoutLoopTheFrameStopsAndTheReceiverHearsEveryFrame)
{
    scene::IAnimatedMeshSceneNode* node = nodeWithFrames(40);
    CEndCounter* counter = new CEndCounter;
    node->setAnimationEndCallback(counter);
    node->setLoopMode(false);
    node->setFrameLoop(0, 10);
    node->onAnimate(1020);
    EXPECT_FLOAT_EQ(node->getFrameNr(), 5.0f);
    EXPECT_EQ(counter->Calls, 0);
    node->onAnimate(1100);
    node->onAnimate(1200);
    EXPECT_EQ(node->getFrameNr(), 10.0f);
    EXPECT_EQ(counter->Calls, 2);
    node->setAnimationEndCallback(nullptr);
    counter->drop();
}

TEST_F(AnimatedMeshNodeTest, SpeedIsKeptPerMillisecond)
{
    scene::IAnimatedMeshSceneNode* node = nodeWithFrames(4);
    EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 250.0f);
    node->setAnimationSpeed(25);
    EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 25.0f);
    io::CAttributes* attributes = new io::CAttributes;
    node->serializeAttributes(attributes);
    EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("FramesPerSecond"), 0.025f);
    EXPECT_TRUE(attributes->getAttributeAsBool("Looping"));

    attributes->setAttribute("FramesPerSecond", 0.5f);
    node->deserializeAttributes(attributes);
    EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 500.0f);
    attributes->drop();
}

TEST_F(AnimatedMeshNodeTest, PassesFollowTheMaterials)
{
    scene::IAnimatedMeshSceneNode* node = nodeWithFrames(4);
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
    Manager->drawAll();
    EXPECT_EQ(Driver->DrawnBuffers.size(), 1u);

    node->getMaterial(0).MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
    Driver->Log.clear();
    Manager->drawAll();
    EXPECT_EQ(Driver->DrawnBuffers.size(), 2u);
    EXPECT_NE(std::find(Driver->Log.begin(), Driver->Log.end(), "material 12"), Driver->Log.end());
}

// The camera looks away from the origin's unit box, towards the mesh's first frame.
TEST_F(AnimatedMeshNodeTest, ANodeCulledOnlyByAUnitBoxIsDrawnOnItsFirstFrame)
{
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 100), core::vector3df(0, 0, 200));
    scene::IAnimatedMesh* mesh = loadModel(Manager, FileSystem, buildMD3(farTriangleMD3()), "far.md3");
    ASSERT_NE(mesh, nullptr);
    for (u32 culling : {scene::EAC_BOX, scene::EAC_FRUSTUM_BOX}) {
        scene::IAnimatedMeshSceneNode* node = Manager->addAnimatedMeshSceneNode(mesh);
        node->setAutomaticCulling(culling);
        Driver->DrawnBuffers.clear();
        Manager->drawAll();
        EXPECT_EQ(Driver->DrawnBuffers.size(), 1u) << "culling " << culling;
        node->remove();
    }
}

TEST_F(AnimatedMeshNodeTest, TheBoxFollowsTheFrameAndTheMeshBeforeAnyDrawing)
{
    scene::IAnimatedMesh* far = loadModel(Manager, FileSystem, buildMD3(farTriangleMD3()), "far.md3");
    scene::IAnimatedMesh* near = loadModel(Manager, FileSystem, buildMD3(twoFrameMD3()), "near.md3");
    ASSERT_TRUE(far && near);
    scene::IAnimatedMeshSceneNode* node = Manager->addAnimatedMeshSceneNode(far);
    const core::aabbox3df ahead(0, 0, 300, 1, 1, 300);
    const core::aabbox3df behind(0, 0, -300, 1, 1, -300);
    EXPECT_EQ(node->getBoundingBox(), ahead) << "created";
    const struct
    {
        const char* Change;
        std::function<void()> Make;
        core::aabbox3df Box;
    } changes[] = {
        {"current frame", [&] { node->setCurrentFrame(1); }, behind},
        {"frame loop", [&] { node->setFrameLoop(0, 0); }, ahead},
        {"loop of the last frame", [&] { node->setFrameLoop(1, 1); }, behind},
        {"mesh", [&] { node->setMesh(near); }, core::aabbox3df(0, 0, 0, 1, 1, 2)},
    };
    for (const auto& c : changes) {
        c.Make();
        EXPECT_EQ(node->getBoundingBox(), c.Box) << c.Change;
    }
    // The hip carries the vertex at x 1 five units along.
    scene::IAnimatedMeshSceneNode* skinned = skinnedNode();
    skinned->setCurrentFrame(5);
    EXPECT_EQ(skinned->getBoundingBox(), core::aabbox3df(0, 0, 0, 6, 1, 0)) << "skinned";
    EXPECT_TRUE(Driver->DrawnBuffers.empty());
}

TEST_F(AnimatedMeshNodeTest, JointRequestsAndTheirWarnings)
{
    CLogCapture log;
    scene::IAnimatedMeshSceneNode* plain = nodeWithFrames(2);
    EXPECT_EQ(plain->getJointNode(0u), nullptr);
    EXPECT_EQ(plain->getJointCount(), 0u);

    scene::IAnimatedMeshSceneNode* node = skinnedNode();
    EXPECT_EQ(node->getJointCount(), 3u);
    EXPECT_EQ(node->getJointNode(5u), nullptr);
    EXPECT_EQ(node->getJointNode("toe"), nullptr);
    scene::IBoneSceneNode* knee = node->getJointNode("knee");
    ASSERT_NE(knee, nullptr);
    EXPECT_EQ(knee->getParent(), node->getJointNode("hip"));
    EXPECT_EQ(node->getXJointNode("head")->getParent(), node);
    EXPECT_EQ(static_cast<scene::CAnimatedMeshSceneNode*>(node)->getJointMode(), scene::EJM_READ);

    const std::vector<std::string> expected = {"No mesh, or mesh not of skinned mesh type", "Joint not loaded into node",
                                               "Joint with specified name not found in skinned mesh.: toe"};
    EXPECT_EQ(log.Texts, expected);
}

TEST_F(AnimatedMeshNodeTest, ReadModeWritesTheJointsIntoTheBones)
{
    scene::IAnimatedMeshSceneNode* node = skinnedNode();
    scene::IBoneSceneNode* hip = node->getJointNode("hip");
    CProbeNode* sword = new CProbeNode(hip, Manager, &Driver->Log, "sword");
    node->setCurrentFrame(5);
    node->render();
    EXPECT_EQ(hip->getPosition(), core::vector3df(5, 0, 0));
    EXPECT_EQ(sword->getAbsolutePosition(), core::vector3df(5, 0, 0));
    const scene::IMeshBuffer* buffer = node->getMesh()->getMeshBuffer(0u);
    EXPECT_EQ(buffer->getPosition(1), core::vector3df(6, 0, 0));
}

TEST_F(AnimatedMeshNodeTest, ControlModeTakesTheJointsFromTheBones)
{
    scene::IAnimatedMeshSceneNode* node = skinnedNode();
    node->setJointMode(scene::EJM_CONTROL);
    node->getJointNode("hip")->setPosition(core::vector3df(0, 3, 0));
    node->render();
    EXPECT_EQ(node->getMesh()->getMeshBuffer(0u)->getPosition(1), core::vector3df(1, 3, 0));
    EXPECT_EQ(node->getBoundingBox().MaxEdge, core::vector3df(1, 3, 0));
}

TEST_F(AnimatedMeshNodeTest, TransitionsBlendFromTheSavedPose)
{
    scene::IAnimatedMeshSceneNode* node = skinnedNode();
    auto* animated = static_cast<scene::CAnimatedMeshSceneNode*>(node);
    node->setTransitionTime(0);
    EXPECT_EQ(animated->getJointMode(), scene::EJM_NONE) << "a zero time changes nothing";

    node->setTransitionTime(0.1f);
    EXPECT_EQ(animated->getJointMode(), scene::EJM_CONTROL);
    EXPECT_EQ(animated->getTransitionTime(), 100u);
    scene::IBoneSceneNode* hip = node->getJointNode("hip");
    hip->setPosition(core::vector3df(0, 0, 0));
    // The last frame of the 10-frame mesh is 9, where the hip stands at x 9.
    node->setFrameLoop(10, 10);
    node->onAnimate(1050);
    node->animateJoints();
    EXPECT_FLOAT_EQ(hip->getPosition().X, 4.5f);
    node->onAnimate(1200);
    node->animateJoints();
    EXPECT_FLOAT_EQ(hip->getPosition().X, 9.0f);
}

TEST_F(AnimatedMeshNodeTest, RemovedBonesAreSkipped)
{
    scene::IAnimatedMeshSceneNode* node = skinnedNode();
    scene::IBoneSceneNode* head = node->getJointNode("head");
    scene::IBoneSceneNode* knee = node->getJointNode("knee");
    head->remove();
    knee->remove();
    EXPECT_EQ(node->getJointNode("head"), nullptr);
    node->setCurrentFrame(3);
    node->render();
    node->animateJoints();
    EXPECT_EQ(node->getJointNode("hip")->getPosition(), core::vector3df(3, 0, 0));
}

TEST_F(AnimatedMeshNodeTest, ClonesMakeTheirOwnBones)
{
    scene::IAnimatedMeshSceneNode* node = skinnedNode();
    node->setFrameLoop(2, 8);
    node->getJointNode(0u);
    auto* copy = static_cast<scene::IAnimatedMeshSceneNode*>(node->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), node->getParent());
    EXPECT_EQ(copy->getStartFrame(), 2);
    EXPECT_EQ(copy->getChildren().size(), 0u);
    EXPECT_NE(copy->getJointNode(0u), node->getJointNode(0u));
    EXPECT_EQ(copy->getJointNode(0u)->getParent(), copy);

    // Without any parent the clone is the caller's.
    copy->grab();
    copy->remove();
    scene::ISceneNode* orphan = copy->clone();
    EXPECT_EQ(orphan->getParent(), nullptr);
    EXPECT_EQ(static_cast<scene::IAnimatedMeshSceneNode*>(orphan)->getStartFrame(), 2);
    orphan->drop();
    copy->drop();
}

TEST_F(AnimatedMeshNodeTest, MD2AnimationsByNameAndNumber)
{
    scene::IAnimatedMeshSceneNode* node = Manager->addAnimatedMeshSceneNode(
        loadModel(Manager, FileSystem, buildMD2(triangleMD2({"stand01", "stand02", "run01"}, {0, 1, 2})), "m.md2"));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->setMD2Animation("run"));
    EXPECT_EQ(node->getStartFrame(), 8);
    EXPECT_EQ(node->getEndFrame(), 11);
    EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 28.0f);
    EXPECT_FALSE(node->setMD2Animation("walk"));
    EXPECT_TRUE(node->setMD2Animation(scene::EMAT_STAND));
    EXPECT_EQ(node->getStartFrame(), 0);
    EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 36.0f);
    EXPECT_FALSE(node->setMD2Animation(static_cast<scene::E_MD2_ANIMATION_TYPE>(21)));
    EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 36.0f);
    EXPECT_FALSE(nodeWithFrames(3)->setMD2Animation(scene::EMAT_RUN));
}

TEST_F(AnimatedMeshNodeTest, MD3TagsFollowTheNode)
{
    MD3Model model;
    model.frameCount = 1;
    model.tagCount = 1;
    model.tags.push_back(MD3Tag{"hand", {2, 0, 3}, {1, 0, 0, 0, 1, 0, 0, 0, 1}});
    MD3Surface surface;
    surface.vertexCount = 3;
    surface.texCoords = {0, 0, 1, 0, 0, 1};
    surface.triangles = {0, 1, 2};
    surface.vertices = {0, 0, 0, 0, 64, 0, 0, 0, 0, 64, 0, 0};
    model.surfaces.push_back(surface);
    scene::IAnimatedMeshSceneNode* node = Manager->addAnimatedMeshSceneNode(
        loadModel(Manager, FileSystem, buildMD3(model), "m.md3"), nullptr, -1, core::vector3df(10, 0, 0));
    ASSERT_NE(node, nullptr);
    node->updateAbsolutePosition();
    const scene::SMD3QuaterionTag* hand = node->getMD3TagTransformation("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->position, core::vector3df(12, 3, 0));
    const scene::SMD3QuaterionTag* other = node->getMD3TagTransformation("head");
    EXPECT_EQ(other->position, core::vector3df(10, 0, 0));
}

TEST_F(AnimatedMeshNodeTest, OneShadowPerNode)
{
    CLogCapture log;
    scene::IAnimatedMeshSceneNode* node = nodeWithFrames(2);
    scene::IShadowVolumeSceneNode* shadow = node->addShadowVolumeSceneNode();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getParent(), node);
    EXPECT_EQ(shadow->getType(), scene::ESNT_SHADOW_VOLUME);
    EXPECT_EQ(node->addShadowVolumeSceneNode(), nullptr);
    ASSERT_EQ(log.Texts.size(), 1u);
    EXPECT_EQ(log.Texts[0], "This node already has a shadow.");

    // Removing the shadow lets the node take a new one.
    shadow->remove();
    EXPECT_NE(node->addShadowVolumeSceneNode(), nullptr);
}

TEST_F(AnimatedMeshNodeTest, NoShadowWithoutStencilBuffer)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    CRecordingDriver* driver = new CRecordingDriver(fileSystem, {64, 64});
    scene::ISceneManager* manager = scene::createSceneManager(driver, fileSystem, nullptr, nullptr);
    scene::SAnimatedMesh* mesh = framedMesh(1);
    EXPECT_EQ(manager->addAnimatedMeshSceneNode(mesh)->addShadowVolumeSceneNode(), nullptr);
    mesh->drop();
    manager->drop();
    driver->drop();
    fileSystem->drop();
}

} // namespace
