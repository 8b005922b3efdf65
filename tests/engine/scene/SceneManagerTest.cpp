// The scene manager's frame: pass order, culling, counters, sorting, lights, cameras, the
// deletion queue, events, searches and further scene managers.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/core/CAllocationOwner.h"
#include "engine/scene/nodes/CCameraSceneNode.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "tests/engine/scene/sceneGraphTestSupport.h"
#include "tests/support/testAllocationOwner.h"

using namespace tarn;
using namespace scenetest;

namespace {

std::string renderLine(const char* name, scene::E_RENDER_PASS pass)
{
    return std::string("render ") + name + " in " + std::to_string(pass);
}

class CRecordingCallback : public scene::IDrawAllCallback
{
public:
    explicit CRecordingCallback(CallLog* log) : Log(log) {}
    void onBeforeTransparentPass(video::IVideoDriver*) override { Log->push_back("callback"); }

private:
    CallLog* Log;
};

class SceneManagerTest : public SceneFixture
{
protected:
    // The render lines in sorted order, for nodes whose order is not defined.
    CallLog sortedRenders() const
    {
        CallLog lines = renders();
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // The log without the transformation calls.
    CallLog logWithoutTransforms() const
    {
        CallLog lines;
        for (const std::string& line : Driver->Log)
            if (line.rfind("transform", 0) != 0)
                lines.push_back(line);
        return lines;
    }

    scene::ICameraSceneNode* cameraAtOriginLookingAlongZ()
    {
        return Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    }

    CProbeNode* probeAt(const char* name, const core::vector3df& position, scene::E_RENDER_PASS pass)
    {
        CProbeNode* node = probe(name, pass);
        node->setPosition(position);
        return node;
    }
};

TEST_F(SceneManagerTest, RendersThePassesInTheirFixedOrder)
{
    // Registered in the reverse of the rendering order.
    probe("overlay", scene::ERP_OVERLAY);
    probe("transparent", scene::ERP_TRANSPARENT);
    probe("shadow", scene::ERP_SHADOW);
    probe("solid", scene::ERP_SOLID);
    probe("sky", scene::ERP_SKY_BOX);
    probe("light", scene::ERP_LIGHT);
    probe("camera", scene::ERP_CAMERA);
    CRecordingCallback callback(&Driver->Log);

    Manager->drawAll(&callback);

    EXPECT_EQ(logWithoutTransforms(),
              CallLog({renderLine("camera", scene::ERP_CAMERA), "delete lights", renderLine("light", scene::ERP_LIGHT),
                       renderLine("sky", scene::ERP_SKY_BOX), renderLine("solid", scene::ERP_SOLID),
                       renderLine("shadow", scene::ERP_SHADOW), "stencil shadow", "callback",
                       renderLine("transparent", scene::ERP_TRANSPARENT),
                       renderLine("overlay", scene::ERP_OVERLAY)}));
    EXPECT_EQ(Manager->getSceneNodeRenderPass(), scene::ERP_NONE);
}

TEST_F(SceneManagerTest, ResetsTheTransformationsAtTheStartOfAnEmptyFrame)
{
    Manager->drawAll();
    const CallLog expected = {"transform 2", "transform 0", "transform 1", "transform 3",
                              "transform 4", "transform 5", "transform 6", "delete lights"};
    EXPECT_EQ(Driver->Log, expected);
}

TEST_F(SceneManagerTest, CountsCallsCulledAndDrawn)
{
    cameraAtOriginLookingAlongZ();
    for (const char* name : {"a", "b", "c"})
        probeAt(name, core::vector3df(0, 0, 100), scene::ERP_SOLID);
    probeAt("behind", core::vector3df(0, 0, -100), scene::ERP_SOLID);
    probe("unknown", static_cast<scene::E_RENDER_PASS>(scene::ERP_NONE + 1));

    Manager->drawAll();

    // The visible active camera registers twice; the second time is refused.
    EXPECT_EQ(parameter("calls"), 7);
    EXPECT_EQ(parameter("culled"), 3);
    EXPECT_EQ(parameter("drawn"), 3);
    EXPECT_EQ(renders().size(), 3u);

    Manager->drawAll();
    EXPECT_EQ(parameter("calls"), 7);
}

TEST_F(SceneManagerTest, BoxCullingCountsTouchingAsVisible)
{
    cameraAtOriginLookingAlongZ();
    CProbeNode* touching = probe("touching");
    touching->Box = core::aabbox3df(-1, -1, -2, 1, 1, 0);
    CProbeNode* behind = probe("behind");
    behind->Box = core::aabbox3df(-1, -1, -2, 1, 1, -0.001f);

    Manager->drawAll();

    EXPECT_EQ(renders(), CallLog({renderLine("touching", scene::ERP_SOLID)}));
}

TEST_F(SceneManagerTest, FrustumBoxCullingTestsThePlanes)
{
    cameraAtOriginLookingAlongZ();
    // Inside the frustum's box but outside its right plane.
    CProbeNode* boxOnly = probeAt("boxOnly", core::vector3df(2000, 0, 100), scene::ERP_SOLID);
    CProbeNode* planes = probeAt("planes", core::vector3df(2000, 0, 100), scene::ERP_SOLID);
    planes->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
    CProbeNode* turned = probeAt("turned", core::vector3df(0, 0, 100), scene::ERP_SOLID);
    turned->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
    turned->setRotation(core::vector3df(0, 45, 0));
    turned->setScale(core::vector3df(3, 1, 1));
    (void)boxOnly;

    Manager->drawAll();

    EXPECT_EQ(sortedRenders(),
              CallLog({renderLine("boxOnly", scene::ERP_SOLID), renderLine("turned", scene::ERP_SOLID)}));
}

TEST_F(SceneManagerTest, WithoutACameraNothingIsCulled)
{
    probeAt("far behind", core::vector3df(0, 0, -1e6f), scene::ERP_SOLID);
    Manager->drawAll();
    EXPECT_EQ(renders().size(), 1u);
    EXPECT_EQ(parameter("culled"), 0);
}

TEST_F(SceneManagerTest, TransparentNodesDrawFarthestFirst)
{
    // Without a camera the distances are measured from the origin.
    probeAt("near", core::vector3df(0, 2, 0), scene::ERP_TRANSPARENT);
    probeAt("far", core::vector3df(0, 0, 3), scene::ERP_TRANSPARENT);
    probeAt("middle", core::vector3df(2.5f, 0, 0), scene::ERP_TRANSPARENT);

    Manager->drawAll();

    EXPECT_EQ(renders(), CallLog({renderLine("far", scene::ERP_TRANSPARENT), renderLine("middle", scene::ERP_TRANSPARENT),
                                  renderLine("near", scene::ERP_TRANSPARENT)}));
}

TEST_F(SceneManagerTest, AutomaticPassChoosesByMaterial)
{
    CProbeNode* glass = probe("glass", scene::ERP_AUTOMATIC);
    glass->HasMaterial = true;
    glass->Material.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    CProbeNode* stone = probe("stone", scene::ERP_AUTOMATIC);
    stone->HasMaterial = true;
    probe("bare", scene::ERP_AUTOMATIC);

    Manager->drawAll();

    EXPECT_EQ(sortedRenders(), CallLog({renderLine("bare", scene::ERP_SOLID), renderLine("glass", scene::ERP_TRANSPARENT),
                                        renderLine("stone", scene::ERP_SOLID)}));
}

TEST_F(SceneManagerTest, SolidNodesAreGroupedByTexture)
{
    video::ITexture* first = Driver->addTexture(core::dimension2d<s32>(2, 2), "first");
    video::ITexture* second = Driver->addTexture(core::dimension2d<s32>(2, 2), "second");
    const char* names[] = {"a1", "b1", "a2", "b2"};
    for (int i = 0; i < 4; ++i) {
        CProbeNode* node = probe(names[i], scene::ERP_SOLID);
        node->HasMaterial = true;
        node->Material.setTexture(0, i % 2 ? second : first);
    }

    Manager->drawAll();

    const CallLog lines = renders();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(7, 1), lines[1].substr(7, 1));
    EXPECT_EQ(lines[2].substr(7, 1), lines[3].substr(7, 1));
}

TEST_F(SceneManagerTest, OnlyTheNearestLightsWithinTheDriverLimitRender)
{
    Driver->MaxLights = 8;
    for (int i = 0; i < 10; ++i) {
        std::string name = "light" + std::to_string(i);
        CProbeNode* light = probeAt(name.c_str(), core::vector3df(0, 0, 10.0f * (10 - i)), scene::ERP_LIGHT);
        light->Box = core::aabbox3df(0, 0, 0, 0, 0, 0);
    }
    // A large box brings a far light forward by half its squared diagonal.
    CProbeNode* wide = probeAt("wide", core::vector3df(0, 0, 200), scene::ERP_LIGHT);
    wide->Box = core::aabbox3df(-200, -200, -200, 200, 200, 200);

    Manager->drawAll();

    CallLog expected = {renderLine("wide", scene::ERP_LIGHT)};
    for (int i = 9; i >= 3; --i)
        expected.push_back(renderLine(("light" + std::to_string(i)).c_str(), scene::ERP_LIGHT));
    EXPECT_EQ(renders(), expected);
}

namespace {

// A camera that notes whom its registrations allocate for.
class COwnerNotingCamera : public scene::CCameraSceneNode
{
public:
    COwnerNotingCamera(scene::ISceneManager* manager, std::vector<u32>* owners)
        : CCameraSceneNode(manager->getRootSceneNode(), manager, -1), Owners(owners)
    {
    }

    void onRegisterSceneNode() override
    {
        Owners->push_back(core::CAllocationOwner::current());
        CCameraSceneNode::onRegisterSceneNode();
    }

private:
    std::vector<u32>* Owners;
};

// A node that notes whom its drawing allocates for.
class COwnerNotingNode : public CProbeNode
{
public:
    COwnerNotingNode(scene::ISceneManager* manager, CallLog* log, scene::E_RENDER_PASS pass, std::vector<u32>* owners)
        : CProbeNode(manager->getRootSceneNode(), manager, log, "noting", pass), Owners(owners)
    {
        setAutomaticCulling(scene::EAC_OFF);
    }

    void render() override { Owners->push_back(core::CAllocationOwner::current()); }

private:
    std::vector<u32>* Owners;
};

} // namespace

// Every pass over a node, the active camera's registration and the lights' included, allocates
// for the owner the node was made for.
TEST_F(SceneManagerTest, EveryPassAllocatesForTheNodesOwner)
{
    core::CAllocationOwner::install({tarn::test::switchTestOwner, nullptr});
    const u32 owner = 7;
    std::vector<u32> cameraOwners;
    std::vector<u32> drawingOwners;
    const scene::E_RENDER_PASS passes[] = {scene::ERP_CAMERA, scene::ERP_LIGHT,       scene::ERP_SKY_BOX,
                                           scene::ERP_SOLID,  scene::ERP_TRANSPARENT, scene::ERP_OVERLAY};
    {
        const core::CAllocationOwner making(owner);
        COwnerNotingCamera* camera = new COwnerNotingCamera(Manager, &cameraOwners);
        Manager->setActiveCamera(camera);
        camera->drop();
        for (scene::E_RENDER_PASS pass : passes)
            new COwnerNotingNode(Manager, &Driver->Log, pass, &drawingOwners);
    }

    Manager->drawAll();
    core::CAllocationOwner::install({nullptr, nullptr});

    EXPECT_FALSE(cameraOwners.empty());
    EXPECT_EQ(cameraOwners, std::vector<u32>(cameraOwners.size(), owner));
    EXPECT_EQ(drawingOwners, std::vector<u32>(std::size(passes), owner));
}

TEST_F(SceneManagerTest, ActiveCameraSetsTheViewEvenWhenInvisible)
{
    scene::ICameraSceneNode* inactive = cameraAtOriginLookingAlongZ();
    scene::ICameraSceneNode* active = Manager->addCameraSceneNode(nullptr, core::vector3df(0, 5, 0),
                                                                  core::vector3df(0, 5, 100));
    EXPECT_EQ(Manager->getActiveCamera(), active);
    active->setVisible(false);
    Driver->RecordTransforms = false;

    Manager->drawAll();

    EXPECT_EQ(Driver->getTransform(video::ETS_VIEW), active->getViewMatrix());
    EXPECT_NE(Driver->getTransform(video::ETS_VIEW), inactive->getViewMatrix());
    EXPECT_EQ(Driver->getTransform(video::ETS_PROJECTION), active->getProjectionMatrix());
}

TEST_F(SceneManagerTest, DeletionQueueRemovesNodesWhenTheirTimeHasPassed)
{
    CProbeNode* soon = probe("soon");
    CProbeNode* later = probe("later");
    Manager->addToDeletionQueue(soon, 0);
    Manager->addToDeletionQueue(later, 1000);
    later->grab();

    Manager->drawAll();
    EXPECT_EQ(Manager->getRootSceneNode()->getChildren().size(), 2u);

    setVirtualTime(1001);
    Manager->drawAll();
    EXPECT_EQ(Manager->getSceneNodeFromName("soon"), nullptr);
    EXPECT_EQ(Manager->getSceneNodeFromName("later"), later);

    setVirtualTime(2000);
    Manager->drawAll();
    EXPECT_EQ(later->getParent(), Manager->getRootSceneNode());

    setVirtualTime(2001);
    Manager->drawAll();
    EXPECT_EQ(later->getParent(), nullptr);
    EXPECT_EQ(later->getReferenceCount(), 1);
    later->drop();
}

TEST_F(SceneManagerTest, ClearLeavesQueuedDeletionsToTheDestructor)
{
    scene::ISceneManager* other = Manager->createNewSceneManager(false);
    scene::ISceneNode* queued = other->addEmptySceneNode(nullptr, 1);
    queued->grab();
    other->addToDeletionQueue(queued, 5000);

    other->clear();
    EXPECT_EQ(queued->getReferenceCount(), 2);
    other->drop();
    EXPECT_EQ(queued->getReferenceCount(), 1);
    queued->drop();
}

TEST_F(SceneManagerTest, EventsGoToTheCameraThenToRegisteredAnimatorsInOrder)
{
    CProbeAnimator* first = new CProbeAnimator();
    CProbeAnimator* second = new CProbeAnimator();
    second->Consumes = true;
    CProbeAnimator* third = new CProbeAnimator();
    Manager->registerEventReceiverAnimator(first);
    Manager->registerEventReceiverAnimator(first);
    Manager->registerEventReceiverAnimator(second);
    Manager->registerEventReceiverAnimator(third);
    EXPECT_EQ(first->getReferenceCount(), 2);
    SEvent event = {};

    EXPECT_TRUE(Manager->postEventFromUser(event));
    EXPECT_EQ(first->Events, 1);
    EXPECT_EQ(third->Events, 0);

    scene::ICameraSceneNode* camera = cameraAtOriginLookingAlongZ();
    CProbeAnimator* steering = new CProbeAnimator();
    steering->Consumes = true;
    camera->addAnimator(steering);
    EXPECT_TRUE(Manager->postEventFromUser(event));
    EXPECT_EQ(first->Events, 1);
    EXPECT_EQ(steering->Events, 1);

    Manager->unregisterEventReceiverAnimator(first);
    EXPECT_EQ(first->getReferenceCount(), 1);
    Manager->clear();
    EXPECT_EQ(Manager->getActiveCamera(), nullptr);
    EXPECT_EQ(second->getReferenceCount(), 1);
    EXPECT_FALSE(Manager->postEventFromUser(event));
    for (CProbeAnimator* animator : {first, second, third, steering})
        animator->drop();
}

// A registered animator whose node is gone is held by nothing else: the next frame lets it
// go. One still held (by a node out of the tree too) stays registered.
TEST_F(SceneManagerTest, AFrameLetsGoOfEventReceiversOfNodesThatAreGone)
{
    struct CWatchedAnimator : CProbeAnimator
    {
        explicit CWatchedAnimator(bool& destroyed) : Destroyed(destroyed) {}
        ~CWatchedAnimator() override { Destroyed = true; }
        bool& Destroyed;
    };
    bool removedDestroyed = false;
    bool keptDestroyed = false;
    CProbeNode* gone = probe("gone");
    CProbeNode* kept = probe("kept");
    for (auto [node, destroyed] : {std::pair(gone, &removedDestroyed), std::pair(kept, &keptDestroyed)}) {
        CProbeAnimator* animator = new CWatchedAnimator(*destroyed);
        node->addAnimator(animator);
        Manager->registerEventReceiverAnimator(animator);
        animator->drop();
    }
    CProbeAnimator* detached = static_cast<CProbeAnimator*>(*kept->getAnimators().begin());
    kept->grab();
    gone->remove();
    kept->remove();
    EXPECT_FALSE(removedDestroyed) << "registered, it outlives its node until the frame";

    Manager->drawAll();
    EXPECT_TRUE(removedDestroyed);
    EXPECT_FALSE(keptDestroyed);
    SEvent event = {};
    Manager->postEventFromUser(event);
    EXPECT_EQ(detached->Events, 1);
    // Gone before the flags it sets are.
    Manager->unregisterEventReceiverAnimator(detached);
    kept->drop();
    EXPECT_TRUE(keptDestroyed);
}

TEST_F(SceneManagerTest, SearchesArePreOrderFromTheStartNode)
{
    CProbeNode* a = probe("a");
    a->setID(1);
    CProbeNode* deep = probe("x", scene::ERP_SOLID, a);
    deep->setID(2);
    CProbeNode* b = probe("x");
    b->setID(2);
    b->setVisible(false);
    Manager->addCubeSceneNode(1.0f, a, 3);
    Manager->addCubeSceneNode(1.0f, b, 4);

    EXPECT_EQ(Manager->getSceneNodeFromType(scene::ESNT_ANY, nullptr), Manager->getRootSceneNode());
    EXPECT_EQ(Manager->getSceneNodeFromName("x", nullptr), deep);
    EXPECT_EQ(Manager->getSceneNodeFromId(2, b), b);
    EXPECT_EQ(Manager->getSceneNodeFromId(4, nullptr)->getParent(), b);
    EXPECT_EQ(Manager->getSceneNodeFromName("missing", nullptr), nullptr);

    core::array<scene::ISceneNode*> cubes;
    Manager->getSceneNodesFromType(scene::ESNT_CUBE, cubes, nullptr);
    ASSERT_EQ(cubes.size(), 2u);
    EXPECT_EQ(cubes[0]->getID(), 3);
    EXPECT_EQ(cubes[1]->getID(), 4);
}

TEST_F(SceneManagerTest, NewSceneManagerSharesTheCacheAndCanCloneTheTree)
{
    Manager->addCubeSceneNode(4.0f, nullptr, 9)->setName("box");
    Manager->addSphereMesh("ball");

    scene::ISceneManager* copy = Manager->createNewSceneManager(true);
    EXPECT_EQ(copy->getMeshCache(), Manager->getMeshCache());
    EXPECT_EQ(copy->getVideoDriver(), Driver);
    scene::ISceneNode* box = copy->getSceneNodeFromName("box", nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box, Manager->getSceneNodeFromName("box", nullptr));
    EXPECT_EQ(box->getSceneManager(), copy);
    EXPECT_EQ(box->getID(), 9);
    copy->drop();

    scene::ISceneManager* empty = Manager->createNewSceneManager(false);
    EXPECT_TRUE(empty->getRootSceneNode()->getChildren().empty());
    empty->drop();
}

TEST_F(SceneManagerTest, WithoutADriverNothingHappens)
{
    scene::ISceneManager* headless = scene::createSceneManager(nullptr, FileSystem, nullptr, nullptr);
    CProbeAnimator* animator = new CProbeAnimator();
    headless->addEmptySceneNode(nullptr, 1)->addAnimator(animator);
    headless->drawAll();
    EXPECT_EQ(animator->Calls, 0);
    EXPECT_EQ(headless->getStartTime(), 0u);
    headless->drop();
    animator->drop();
}

TEST_F(SceneManagerTest, MissingServicesReturnNull)
{
    EXPECT_EQ(Manager->createTerrainTriangleSelector(nullptr), nullptr);
    EXPECT_EQ(Manager->createMeshWriter(scene::makeSceneNodeTypeCode('x', 'y', 'z', 0)), nullptr);
    EXPECT_TRUE(Manager->getRootSceneNode()->getChildren().empty());
}

} // namespace
