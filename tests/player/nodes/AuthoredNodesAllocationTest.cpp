// A scene of authored nodes allocates nothing per frame once warm: registering, sorting and
// drawing the mesh, sky box, billboard, light, camera and dummy transformation nodes, and
// emitting, moving and drawing particles, playing a sound that follows its node and
// animating meshes, reuse the storage of earlier frames.
#include <gtest/gtest.h>

#include "engine/core/tarnTimer.h"
#include "engine/scene/meshes/CGeometryCreator.h"
#include "player/nodes/CQuelt3DSoundSceneNode.h"
#include "player/nodes/CQueltAnimatedMeshSceneNode.h"
#include "player/nodes/CQueltBillboardSceneNode.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "player/nodes/CQueltDummyTransformationSceneNode.h"
#include "player/nodes/CQueltLightSceneNode.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/nodes/CQueltParticleSystemSceneNode.h"
#include "player/nodes/CQueltSkyBoxSceneNode.h"
#include "tests/player/nodes/nodeTestSupport.h"
#include "tests/engine/scene/skinnedMeshTestSupport.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/allocationCounting.h"

using namespace tarn;
using tarn::test::Allocations;
using tarn::test::CountAllocations;

namespace {

class AuthoredNodesAllocation : public doctest::NodeTest
{
protected:
    void drawFrame()
    {
        Time += 16;
        setVirtualTime(Time);
        Driver->beginScene(true, true, video::SColor(0xFF000000));
        SceneManager->drawAll();
        Driver->endScene();
    }

    u32 Time = 1000;
};

TEST_F(AuthoredNodesAllocation, AWarmSceneAllocatesNothingPerFrame)
{
    video::ITexture* texture = addTexture("#face");
    CQueltSkyBoxSceneNode* sky = new CQueltSkyBoxSceneNode(nullptr, Root, SceneManager, 1);
    for (u32 face = 0; face < 6; ++face)
        sky->getMaterial(face).setTexture(0, texture);
    sky->drop();

    scene::SMesh* sphere = scene::createSphereMesh(2.f, 8, 8);
    CQueltDummyTransformationSceneNode* group = new CQueltDummyTransformationSceneNode(nullptr, Root, SceneManager, 2);
    for (s32 i = 0; i < 20; ++i) {
        CQueltMeshSceneNode* node = new CQueltMeshSceneNode(nullptr, sphere, group, SceneManager, 10 + i,
                                                            core::vector3df(static_cast<f32>(i * 5 - 50), 0, 40));
        node->getMaterial(0).MaterialType = i % 3 ? video::EMT_SOLID : video::EMT_TRANSPARENT_ADD_COLOR;
        node->drop();
        CQueltBillboardSceneNode* billboard = new CQueltBillboardSceneNode(
            nullptr, node, SceneManager, -1, core::vector3df(0, 4, 0), core::dimension2d<f32>(2, 2));
        billboard->setVertical(i % 2 == 0);
        billboard->drop();
    }
    group->drop();
    sphere->drop();
    (new CQueltLightSceneNode(Root, SceneManager, 3, core::vector3df(0, 10, 0), video::SColorf(1, 1, 1), 100.f))
        ->drop();
    SQueltParticleSettings sparks;
    sparks.MinParticlesPerSecond = 80;
    sparks.MaxParticlesPerSecond = 120;
    sparks.MinLifeTime = 200;
    sparks.MaxLifeTime = 400;
    sparks.EmittArea = core::vector3df(4, 4, 4);
    sparks.MaxAngleDegrees = 20;
    sparks.FadeOut = sparks.Gravity = sparks.ChangeScale = true;
    CQueltParticleSystemSceneNode* particles
        = new CQueltParticleSystemSceneNode(nullptr, Root, SceneManager, 5, core::vector3df(0, 0, 30));
    particles->setSettings(sparks);
    particles->drop();

    wavrel_test::TestSoundEngine* soundEngine = new wavrel_test::TestSoundEngine(0);
    const std::vector<s16> samples(1000, 0);
    wavrel::SPcmFormat format;
    format.ChannelCount = 1;
    format.FrameCount = 1000;
    format.SampleRate = 22050;
    format.SampleType = wavrel::EST_SIGNED_16_BIT;
    soundEngine->addPcmSource(const_cast<s16*>(samples.data()), 2000, "hum", format, true);
    CQuelt3DSoundSceneNode* sound = new CQuelt3DSoundSceneNode(soundEngine, Root, SceneManager, 6);
    sound->setSoundFileName("hum");
    sound->drop();

    scene::CSkinnedMesh* walker = new scene::CSkinnedMesh;
    scenetest::addSkinBuffer(walker, {core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0)},
                             {0, 1, 2});
    scene::ISkinnedMesh::SJoint* hip = walker->createJoint();
    walker->createJoint(hip);
    scenetest::addPositionKey(walker, hip, 0, core::vector3df(0, 0, 0));
    scenetest::addPositionKey(walker, hip, 10, core::vector3df(10, 0, 0));
    scenetest::addWeight(walker, hip, 0, 1, 1.0f);
    walker->finishSetup();
    scene::CQueltAnimatedMeshSceneNode* animated = new scene::CQueltAnimatedMeshSceneNode(
        nullptr, walker, Root, SceneManager, 7, core::vector3df(0, 0, 20));
    animated->setAnimationSpeed(0.01f);
    animated->getJointNode(0u);
    animated->drop();
    walker->drop();

    CQueltCameraSceneNode* camera = new CQueltCameraSceneNode(nullptr, Root, SceneManager, 4);
    SceneManager->setActiveCamera(camera);
    camera->drop();

    // Long enough for the particles to reach their steady number.
    for (u32 frame = 0; frame < 40; ++frame)
        drawFrame();
    ASSERT_NE(sound->getCurrentSound(), nullptr);
    ASSERT_FALSE(particles->getParticles().empty());
    CountAllocations = true;
    for (u32 frame = 0; frame < 5; ++frame)
        drawFrame();
    CountAllocations = false;

    EXPECT_EQ(Allocations, 0);
    EXPECT_GT(Driver->getPrimitiveCountDrawn(), 0u);
    sound->remove();
    soundEngine->drop();
}

} // namespace
