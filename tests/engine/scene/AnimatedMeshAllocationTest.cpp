// Warm frames of skinned, MD2 and MD3 meshes, of their nodes and of shadow volumes reuse
// the storage of earlier frames: nothing is allocated once every array has grown.
#include <gtest/gtest.h>

#include "engine/scene/nodes/CShadowVolumeSceneNode.h"
#include "engine/scene/meshes/IAnimatedMeshMD3.h"
#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"
#include "tests/engine/scene/animatedNodeTestSupport.h"
#include "tests/engine/scene/modelFileBuilders.h"
#include "tests/engine/scene/skinnedMeshTestSupport.h"
#include "tests/support/allocationCounting.h"

using namespace tarn;
using namespace scenetest;
using tarn::test::Allocations;
using tarn::test::CountAllocations;

namespace {

typedef StencilSceneFixture WarmFrameTest;

// Two joints sliding and turning over 10 frames, each moving half of a four-vertex quad.
scene::CSkinnedMesh* slidingQuad()
{
    scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh;
    addSkinBuffer(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 1, 3, 2});
    scene::ISkinnedMesh::SJoint* root = mesh->createJoint();
    scene::ISkinnedMesh::SJoint* child = mesh->createJoint(root);
    for (scene::ISkinnedMesh::SJoint* joint : {root, child}) {
        addPositionKey(mesh, joint, 0, core::vector3df(0, 0, 0));
        addPositionKey(mesh, joint, 10, core::vector3df(3, 0, 0));
        scene::ISkinnedMesh::SRotationKey* turn = mesh->createRotationKey(joint);
        turn->frame = 10;
        turn->rotation = core::quaternion(0, 0, 0.5f);
    }
    for (u32 v = 0; v < 4; ++v)
        addWeight(mesh, v < 2 ? root : child, 0, v, 1.0f);
    mesh->finishSetup();
    return mesh;
}

TEST_F(WarmFrameTest, AnimatedMeshesNodesAndShadowsAllocateNothingPerFrame)
{
    Driver->RecordTransforms = false;
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -20), core::vector3df(0, 0, 0));

    scene::CSkinnedMesh* skinned = slidingQuad();
    scene::IAnimatedMeshSceneNode* skinnedNode = Manager->addAnimatedMeshSceneNode(skinned);
    skinned->drop();
    skinnedNode->setJointMode(scene::EJM_READ);
    scene::IShadowVolumeSceneNode* shadow = skinnedNode->addShadowVolumeSceneNode(nullptr, -1, true);
    scene::IAnimatedMesh* md2 = loadModel(Manager, FileSystem, buildMD2(triangleMD2({"a", "a", "b"}, {0, 4, 8})), "walker.md2");
    Manager->addAnimatedMeshSceneNode(md2, nullptr, -1, core::vector3df(-5, 0, 0));
    scene::IAnimatedMesh* md3 = loadModel(Manager, FileSystem, buildMD3(twoFrameMD3()), "head.md3");
    Manager->addAnimatedMeshSceneNode(md3, nullptr, -1, core::vector3df(5, 0, 0));
    video::SLight light;
    light.Position = core::vector3df(0, 0, -10);

    auto frame = [&](u32 n) {
        setVirtualTime(1000 + n * 16);
        Manager->drawAll();
        Driver->addDynamicLight(light);
        shadow->updateShadowVolumes();
        Driver->deleteAllDynamicLights();
        skinned->getMesh(static_cast<s32>(n % 10));
        md2->getMesh(static_cast<s32>(n % 12));
        static_cast<scene::IAnimatedMeshMD3*>(md3)->getTags(static_cast<s32>(n % 2), 255, -1, -1);
        Driver->Log.clear();
        Driver->DrawnBuffers.clear();
    };
    for (u32 n = 0; n < 12; ++n)
        frame(n);
    Driver->Log.reserve(4096);
    Driver->DrawnBuffers.reserve(4096);

    Allocations = 0;
    CountAllocations = true;
    for (u32 n = 12; n < 30; ++n)
        frame(n);
    CountAllocations = false;

    EXPECT_EQ(Allocations, 0);
    EXPECT_GT(static_cast<scene::CShadowVolumeSceneNode*>(shadow)->getShadowVolume(0).count, 0u);
}

} // namespace
