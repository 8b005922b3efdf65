// A steady scene allocates nothing per frame: animation, absolute transformations,
// culling, sorting and drawing reuse the storage of earlier frames. Counts every global
// allocation while the counter is armed.
#include <gtest/gtest.h>

#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/nodes/CSceneNodeAnimatorCameraFPS.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "tests/engine/scene/engineNodesTestSupport.h"
#include "tests/engine/scene/sceneGraphTestSupport.h"
#include "tests/support/allocationCounting.h"

using namespace tarn;
using namespace scenetest;
using tarn::test::Allocations;
using tarn::test::CountAllocations;

namespace {

TEST_F(SceneFixture, SteadySceneAllocatesNothingPerFrame)
{
    Driver->RecordTransforms = false;
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 50, -200), core::vector3df(0, 0, 0));
    scene::IAnimatedMesh* ball = Manager->addSphereMesh("ball", 3.0f, 8, 8);
    scene::ISceneNode* group = Manager->addEmptySceneNode(nullptr, 1);
    for (int i = 0; i < 50; ++i) {
        const core::vector3df position(static_cast<f32>((i % 10) * 20 - 100), 0, static_cast<f32>(i * 15 - 300));
        scene::IMeshSceneNode* cube = Manager->addCubeSceneNode(5.0f, group, i, position);
        cube->addAnimator(new CProbeAnimator([](CProbeAnimator*, scene::ISceneNode* node, u32 time) {
            node->setRotation(core::vector3df(0, static_cast<f32>(time % 360), 0));
        }));
        (*cube->getAnimators().begin())->drop();
        scene::IMeshSceneNode* sphere = Manager->addMeshSceneNode(ball->getMesh(0), cube, -1, core::vector3df(0, 8, 0));
        sphere->getMaterial(0).MaterialType = i % 3 ? video::EMT_SOLID : video::EMT_TRANSPARENT_ADD_COLOR;
        sphere->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
    }
    Manager->addWaterSurfaceSceneNode(Manager->addHillPlaneMesh("sea", core::dimension2d<f32>(10, 10),
                                                                core::dimension2d<u32>(8, 8))->getMesh(0));
    for (u32 frame = 0; frame < 3; ++frame) {
        setVirtualTime(1000 + frame * 16);
        Manager->drawAll();
        Driver->Log.clear();
        Driver->DrawnBuffers.clear();
    }
    Driver->Log.reserve(4096);
    Driver->DrawnBuffers.reserve(4096);

    CountAllocations = true;
    for (u32 frame = 3; frame < 10; ++frame) {
        setVirtualTime(1000 + frame * 16);
        Manager->drawAll();
        Driver->Log.clear();
        Driver->DrawnBuffers.clear();
    }
    CountAllocations = false;

    EXPECT_EQ(Allocations, 0);
    EXPECT_GT(parameter("drawn"), 0);
}

TEST_F(SceneFixture, FirstPersonCameraOverAnOctTreeAllocatesNothingPerFrame)
{
    Driver->RecordTransforms = false;
    CFakeCursor* cursor = new CFakeCursor;
    scene::ICameraSceneNode* camera =
        Manager->addCameraSceneNode(nullptr, core::vector3df(0, 20, -150), core::vector3df(0, 0, 0));
    scene::ISceneNodeAnimator* firstPerson = new scene::CSceneNodeAnimatorCameraFPS(cursor, 100, 0.05f);
    camera->addAnimator(firstPerson);
    firstPerson->drop();
    cursor->drop();
    SEvent forward;
    forward.EventType = EVENT_KEY_INPUT;
    forward.KeyInput = SEvent::SKeyInput{0, KEY_UP, true, false, false};
    Manager->postEventFromUser(forward);

    scene::IAnimatedMesh* level = Manager->addSphereMesh("level", 100.0f, 64, 64);
    Manager->addOctTreeSceneNode(level, nullptr, -1, 256)->setDebugDataVisible(scene::EDD_BUFFER_BBOXES);

    for (u32 frame = 0; frame < 3; ++frame) {
        setVirtualTime(1000 + frame * 16);
        Manager->drawAll();
        Driver->Log.clear();
    }
    Driver->Log.reserve(4096);

    CountAllocations = true;
    for (u32 frame = 3; frame < 10; ++frame) {
        cursor->moveTo(frame % 2 ? 0.52f : 0.48f, 0.5f);
        setVirtualTime(1000 + frame * 16);
        Manager->drawAll();
        Driver->Log.clear();
    }
    CountAllocations = false;

    EXPECT_EQ(Allocations, 0);
    EXPECT_EQ(cursor->Placements, 8);
}

} // namespace
