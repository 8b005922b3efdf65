// Steady frames of the scene effects allocate nothing: the particle step with its emitter
// and affectors, the quad building, the terrain's level selection and index rebuild. Counts
// every global allocation while the counter is armed.
#include <gtest/gtest.h>

#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/nodes/ITerrainSceneNode.h"
#include "engine/scene/effects/CParticleSystemSceneNode.h"
#include "tests/engine/scene/effects/effectsTestSupport.h"
#include "tests/engine/scene/effects/terrainTestSupport.h"
#include "tests/support/allocationCounting.h"

using namespace tarn;
using namespace scenetest;
using tarn::test::Allocations;
using tarn::test::CountAllocations;

namespace {

class EffectsAllocation : public EffectsFixture
{
protected:
    EffectsAllocation()
    {
        Driver->RecordTransforms = false;
        Driver->KeepVertices = false;
        Driver->Log.reserve(4096);
        Driver->Lists.reserve(4096);
        Driver->DrawnBuffers.reserve(4096);
    }

    // Draws the frames 16 ms apart from the current time on and forgets what was drawn.
    void drawFrames(u32 count, const std::function<void(u32)>& beforeFrame = nullptr)
    {
        for (u32 i = 0; i < count; ++i) {
            Time += 16;
            if (beforeFrame)
                beforeFrame(i);
            drawFrameAt(Time);
            Driver->Log.clear();
            Driver->Lists.clear();
            Driver->DrawnBuffers.clear();
        }
    }

    u32 Time = 1000;
};

TEST_F(EffectsAllocation, SteadyParticleFramesAllocateNothing)
{
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 20, -100), core::vector3df(0, 20, 0));
    scene::IParticleSystemSceneNode* node = Manager->addParticleSystemSceneNode(false);
    scene::IParticleEmitter* emitter = node->createBoxEmitter(
        core::aabbox3df(-10, 0, -10, 10, 10, 10), core::vector3df(0, 0.01f, 0), 100, 100,
        video::SColor(0xFF000000), video::SColor(0xFFFFFFFF), 1000, 1000, 15, core::dimension2df(2, 2),
        core::dimension2df(4, 4));
    node->setEmitter(emitter);
    emitter->drop();
    scene::IParticleAffector* affectors[] = {
        node->createFadeOutAffector(), node->createGravityAffector(), node->createScaleAffector(),
        node->createRotationAffector(core::vector3df(0, 30, 0)),
        node->createAttractionAffector(core::vector3df(0, 50, 0), 2.0f)};
    for (scene::IParticleAffector* affector : affectors) {
        node->addAffector(affector);
        affector->drop();
    }
    drawFrames(200);
    const u32 living = static_cast<scene::CParticleSystemSceneNode*>(node)->getParticles().size();
    ASSERT_GT(living, 100u);

    CountAllocations = true;
    drawFrames(60);
    CountAllocations = false;
    EXPECT_EQ(Allocations, 0);
    EXPECT_GT(static_cast<scene::CParticleSystemSceneNode*>(node)->getParticles().size(), 100u);
}

TEST_F(EffectsAllocation, TerrainFramesAllocateNothingWhileLevelsChange)
{
    io::IReadFile* file = greyMap(129, 129, [](s32 column, s32 row) { return u8((column * 3 + row * 5) & 0x7F); });
    scene::ITerrainSceneNode* terrain = Manager->addTerrainSceneNode(file);
    file->drop();
    ASSERT_NE(terrain, nullptr);
    scene::ICameraSceneNode* camera =
        Manager->addCameraSceneNode(nullptr, core::vector3df(0, 60, 0), core::vector3df(64, 0, 64));
    // The camera crosses the move threshold in every frame.
    const auto move = [camera](u32 frame) {
        const f32 x = static_cast<f32>((frame % 10) * 12);
        camera->setPosition(core::vector3df(x, 60, x));
        camera->setTarget(core::vector3df(x + 64, 0, x + 64));
    };
    drawFrames(20, move);
    const u32 before = terrain->getIndexCount();

    CountAllocations = true;
    drawFrames(30, move);
    CountAllocations = false;
    EXPECT_EQ(Allocations, 0);
    EXPECT_GT(before, 0u);
}

} // namespace
