// Triangle selectors: the plain, bounding-box, octree and meta selectors, and how the scene
// manager tells them that their nodes left the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/tarnTimer.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/collision/CMetaTriangleSelector.h"
#include "engine/scene/collision/COctTreeTriangleSelector.h"
#include "engine/scene/collision/CTriangleBBSelector.h"
#include "engine/scene/collision/CTriangleSelector.h"
#include "engine/scene/collision/IMetaTriangleSelector.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "tests/engine/scene/collision/collisionTestSupport.h"
#include "tests/engine/scene/sceneGraphTestSupport.h"

namespace scenetest {
namespace {

bool boxMeetsTriangle(const core::aabbox3df& box, const core::triangle3df& t)
{
    core::aabbox3df around(t.pointA);
    around.addInternalPoint(t.pointB);
    around.addInternalPoint(t.pointC);
    return box.intersectsWithBox(around);
}

bool sameTriangle(const core::triangle3df& a, const core::triangle3df& b)
{
    return a.pointA.equals(b.pointA, 1e-4f) && a.pointB.equals(b.pointB, 1e-4f) && a.pointC.equals(b.pointC, 1e-4f);
}

class TriangleSelectorTest : public SceneFixture
{
protected:
    scene::IMeshSceneNode* meshNode(scene::IMesh* mesh, scene::ISceneNode* parent = nullptr)
    {
        scene::IMeshSceneNode* node = Manager->addMeshSceneNode(mesh, parent);
        mesh->drop();
        return node;
    }

    // Gives the node a plain selector of its own mesh and returns it (held by the node).
    scene::ITriangleSelector* ownSelector(scene::IMeshSceneNode* node)
    {
        scene::ITriangleSelector* selector = Manager->createTriangleSelector(node->getMesh(), node);
        node->setTriangleSelector(selector);
        selector->drop();
        return selector;
    }

    // Removes the node through the deletion queue at the end of the next frame.
    void deleteThroughQueue(scene::ISceneNode* node)
    {
        Manager->addToDeletionQueue(node, 0);
        setVirtualTime(getVirtualTime() + 10);
        Manager->drawAll();
    }
};

TEST_F(TriangleSelectorTest, FactoriesRefuseMissingMeshOrNode)
{
    scene::SMesh* mesh = boxMesh(core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
    scene::ISceneNode* node = Manager->addEmptySceneNode();
    EXPECT_EQ(Manager->createTriangleSelector(nullptr, node), nullptr);
    EXPECT_EQ(Manager->createTriangleSelector(mesh, nullptr), nullptr);
    EXPECT_EQ(Manager->createOctTreeTriangleSelector(nullptr, node, 8), nullptr);
    EXPECT_EQ(Manager->createOctTreeTriangleSelector(mesh, nullptr, 8), nullptr);
    EXPECT_EQ(Manager->createTriangleSelectorFromBoundingBox(nullptr), nullptr);
    mesh->drop();
}

TEST_F(TriangleSelectorTest, PlainSelectorFollowsItsNode)
{
    scene::IMeshSceneNode* node = meshNode(boxMesh(core::vector3df(0, 0, 0), core::vector3df(1, 1, 1)));
    scene::ITriangleSelector* selector = ownSelector(node);
    ASSERT_EQ(selector->getTriangleCount(), 12);
    EXPECT_EQ(selector->getSceneNode(), node);

    node->setPosition(core::vector3df(100, 0, 0));
    node->updateAbsolutePosition();
    core::triangle3df triangles[12];
    s32 count = 0;
    selector->getTriangles(triangles, 12, count, core::aabbox3df(-1, -1, -1, 1, 1, 1));
    ASSERT_EQ(count, 12);
    // The first triangle of the -X face now lies at x = 99.
    EXPECT_FLOAT_EQ(triangles[0].pointA.X, 99.0f);

    // A transformation given to the query comes after the node's.
    core::matrix4 lift;
    lift.setTranslation(core::vector3df(0, 5, 0));
    selector->getTriangles(triangles, 12, count, &lift);
    expectVectorNear(triangles[0].pointA, core::vector3df(99, 4, -1));
}

TEST_F(TriangleSelectorTest, SmallArrayTakesTheFirstTrianglesInMeshOrder)
{
    scene::IMeshSceneNode* node = meshNode(boxMesh(core::vector3df(0, 0, 0), core::vector3df(1, 1, 1)));
    scene::ITriangleSelector* selector = ownSelector(node);
    const std::vector<core::triangle3df> all = allTriangles(selector);

    core::triangle3df triangles[5];
    s32 count = -1;
    selector->getTriangles(triangles, 5, count, core::line3df(0, 0, 0, 1, 1, 1));
    ASSERT_EQ(count, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(sameTriangle(triangles[i], all[static_cast<size_t>(i)])) << i;
}

TEST_F(TriangleSelectorTest, TrianglesNamingMissingVerticesAreLeftOut)
{
    // Three vertices; the second triangle names vertex 7 and the last one is incomplete.
    scene::SMesh* mesh = meshOf(bufferOf({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2, 0, 7, 2, 2, 1}));
    scene::ISceneNode* node = Manager->addEmptySceneNode();
    scene::ITriangleSelector* selector = Manager->createTriangleSelector(mesh, node);
    EXPECT_EQ(selector->getTriangleCount(), 1);
    selector->drop();
    mesh->drop();
}

TEST_F(TriangleSelectorTest, DeletedNodeEmptiesTheSelector)
{
    scene::IMeshSceneNode* node = meshNode(boxMesh(core::vector3df(0, 0, 0), core::vector3df(1, 1, 1)));
    scene::ITriangleSelector* selector = ownSelector(node);
    selector->setSceneNodeDeleted(true);
    EXPECT_EQ(selector->getTriangleCount(), 0);
    EXPECT_EQ(selector->getSceneNode(), nullptr);

    core::triangle3df triangles[12];
    s32 count = 77;
    selector->getTriangles(triangles, 12, count);
    EXPECT_EQ(count, 77) << "a query on a deleted node's selector leaves the count as it was";

    // Clearing the flag does not bring the node back.
    selector->setSceneNodeDeleted(false);
    EXPECT_EQ(selector->getSceneNode(), nullptr);
}

TEST_F(TriangleSelectorTest, BoundingBoxSelectorGivesTheNodesCurrentBoxFacingOut)
{
    CProbeNode* node = probe("box");
    node->Box = core::aabbox3df(-1, -2, -3, 1, 2, 3);
    scene::ITriangleSelector* selector = Manager->createTriangleSelectorFromBoundingBox(node);
    EXPECT_EQ(selector->getTriangleCount(), 12);

    node->Box = core::aabbox3df(0, 0, 0, 4, 4, 4);
    node->setPosition(core::vector3df(10, 0, 0));
    node->updateAbsolutePosition();
    const std::vector<core::triangle3df> triangles = allTriangles(selector);
    ASSERT_EQ(triangles.size(), 12u);
    core::triangle3df byLine[12];
    s32 count = 0;
    selector->getTriangles(byLine, 12, count, core::line3df(-9, -9, -9, -8, -8, -8));
    EXPECT_EQ(count, 12) << "every form gives the whole box";
    EXPECT_EQ(byLine[11], triangles[11]);
    const core::vector3df centre(12, 2, 2);
    for (const core::triangle3df& t : triangles) {
        const core::vector3df middle = (t.pointA + t.pointB + t.pointC) / 3.0f;
        EXPECT_GT(t.getNormal().dotProduct(middle - centre), 0.0f);
        for (const core::vector3df* p : {&t.pointA, &t.pointB, &t.pointC}) {
            EXPECT_TRUE(p->X == 10.0f || p->X == 14.0f);
            EXPECT_TRUE(p->Y == 0.0f || p->Y == 4.0f);
        }
    }
    selector->drop();
}

TEST_F(TriangleSelectorTest, OctreeBoxQueryTakesOnlyTouchedCellsButNeverMisses)
{
    scene::IMeshSceneNode* node = meshNode(triangleGridMesh(32, 1.0f));
    node->setPosition(core::vector3df(50, 0, 0));
    node->updateAbsolutePosition();
    scene::ITriangleSelector* octree = Manager->createOctTreeTriangleSelector(node->getMesh(), node, 8);
    const std::vector<core::triangle3df> all = allTriangles(octree);
    ASSERT_EQ(all.size(), 1024u);

    const core::aabbox3df boxes[] = {
        core::aabbox3df(49, -1, -1, 53.2f, 1, 2.7f),
        core::aabbox3df(70, -0.5f, 20, 71, 0.5f, 21),
        core::aabbox3df(0, 0, 0, 10, 10, 10), // beside the mesh
    };
    std::vector<core::triangle3df> found(all.size());
    for (const core::aabbox3df& box : boxes) {
        s32 count = 0;
        octree->getTriangles(found.data(), static_cast<s32>(found.size()), count, box);
        EXPECT_LT(count, 200) << "far cells are not visited";
        for (const core::triangle3df& t : all) {
            if (!boxMeetsTriangle(box, t))
                continue;
            const bool listed = std::any_of(found.begin(), found.begin() + count,
                                            [&](const core::triangle3df& f) { return sameTriangle(f, t); });
            EXPECT_TRUE(listed) << "a triangle inside the box is missing";
        }
    }

    // The line form asks for the box around the line.
    s32 lineCount = 0;
    octree->getTriangles(found.data(), static_cast<s32>(found.size()), lineCount,
                         core::line3df(51, 1, 1, 51.5f, -1, 1.5f));
    EXPECT_GT(lineCount, 0);
    EXPECT_LT(lineCount, 50);
    octree->drop();
}

TEST_F(TriangleSelectorTest, OctreeSplitsWhileACellHoldsMoreThanTheMinimum)
{
    struct Case
    {
        s32 minimalPolys;
        bool splits;
    };
    scene::SMesh* flat = triangleGridMesh(4, 1.0f); // 16 triangles in one plane
    scene::ISceneNode* node = Manager->addEmptySceneNode();
    for (const Case& c : {Case{15, true}, Case{16, false}, Case{100, false}}) {
        scene::COctTreeTriangleSelector* selector = new scene::COctTreeTriangleSelector(flat, node, c.minimalPolys);
        EXPECT_EQ(selector->getCellCount() > 1, c.splits) << c.minimalPolys;
        EXPECT_EQ(allTriangles(selector).size(), 16u);
        selector->drop();
    }
    flat->drop();

    scene::SMesh* empty = meshOf(new scene::SMeshBuffer);
    scene::ITriangleSelector* none = Manager->createOctTreeTriangleSelector(empty, node, 4);
    s32 count = 5;
    core::triangle3df t;
    none->getTriangles(&t, 1, count, core::aabbox3df());
    EXPECT_EQ(count, 0);
    none->drop();
    empty->drop();
}

TEST_F(TriangleSelectorTest, MetaSelectorQueriesMembersInTurnAndSkipsTheIgnoredNode)
{
    scene::IMeshSceneNode* a = meshNode(boxMesh(core::vector3df(0, 0, 0), core::vector3df(1, 1, 1)));
    scene::IMeshSceneNode* b = meshNode(floorMesh(-5, 10));
    scene::IMetaTriangleSelector* meta = Manager->createMetaTriangleSelector();
    meta->addTriangleSelector(ownSelector(a));
    meta->addTriangleSelector(ownSelector(b));
    meta->addTriangleSelector(nullptr);
    EXPECT_EQ(meta->getTriangleCount(), 14);
    EXPECT_EQ(meta->getSceneNode(), nullptr);

    core::triangle3df triangles[14];
    s32 count = 0;
    meta->getTriangles(triangles, 13, count, core::aabbox3df());
    EXPECT_EQ(count, 13) << "the floor's second triangle does not fit";
    EXPECT_FLOAT_EQ(triangles[12].pointA.Y, -5.0f);

    meta->setIgnoredSceneNode(a);
    meta->getTriangles(triangles, 14, count, core::line3df());
    EXPECT_EQ(count, 2);
    EXPECT_EQ(meta->getTriangleCount(), 14) << "the count includes ignored members";
    meta->setIgnoredSceneNode(nullptr);
    meta->getTriangles(triangles, 14, count);
    EXPECT_EQ(count, 14);
    meta->drop();
}

TEST_F(TriangleSelectorTest, RemovingASelectorListedTwiceRemovesItsFirstEntry)
{
    scene::IMeshSceneNode* a = meshNode(boxMesh(core::vector3df(0, 0, 0), core::vector3df(1, 1, 1)));
    scene::IMeshSceneNode* b = meshNode(floorMesh(-5, 10));
    scene::ITriangleSelector* boxSelector = ownSelector(a);
    scene::ITriangleSelector* floorSelector = ownSelector(b);
    scene::IMetaTriangleSelector* meta = Manager->createMetaTriangleSelector();
    meta->addTriangleSelector(boxSelector);
    meta->addTriangleSelector(floorSelector);
    meta->addTriangleSelector(boxSelector);
    EXPECT_EQ(boxSelector->getReferenceCount(), 3);

    EXPECT_TRUE(meta->removeTriangleSelector(boxSelector));
    EXPECT_EQ(boxSelector->getReferenceCount(), 2);
    // Now the floor comes first.
    const std::vector<core::triangle3df> triangles = allTriangles(meta);
    ASSERT_EQ(triangles.size(), 14u);
    EXPECT_FLOAT_EQ(triangles[0].pointA.Y, -5.0f);

    EXPECT_TRUE(meta->removeTriangleSelector(boxSelector));
    EXPECT_FALSE(meta->removeTriangleSelector(boxSelector));
    meta->removeAllTriangleSelectors();
    EXPECT_EQ(meta->getTriangleCount(), 0);
    EXPECT_EQ(floorSelector->getReferenceCount(), 1);
    meta->drop();
}

// A node leaving the tree takes its subtree along; every selector naming one of those
// nodes must forget it, including selectors that only a world selector lists.
TEST_F(TriangleSelectorTest, DeletionQueueMarksSelectorsOfTheWholeSubtree)
{
    scene::ISceneNode* group = Manager->addEmptySceneNode();
    scene::IMeshSceneNode* child = meshNode(boxMesh(core::vector3df(0, 0, 0), core::vector3df(1, 1, 1)), group);
    scene::IMeshSceneNode* stays = meshNode(floorMesh(-5, 10));
    scene::ITriangleSelector* childOwn = ownSelector(child);
    childOwn->grab();

    scene::IMetaTriangleSelector* world = Manager->createMetaTriangleSelector();
    for (scene::IMeshSceneNode* node : {child, stays}) {
        scene::ITriangleSelector* member = Manager->createOctTreeTriangleSelector(node->getMesh(), node, 4);
        world->addTriangleSelector(member);
        member->drop();
    }
    ASSERT_EQ(world->getTriangleCount(), 14);

    deleteThroughQueue(group);
    EXPECT_EQ(childOwn->getSceneNode(), nullptr);
    EXPECT_EQ(world->getTriangleCount(), 2);
    const std::vector<core::triangle3df> left = allTriangles(world);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_FLOAT_EQ(left[0].pointA.Y, -5.0f);

    // Clearing the scene reaches the rest.
    Manager->clear();
    EXPECT_EQ(world->getTriangleCount(), 0);
    childOwn->drop();
    world->drop();
}

// A box node (own selector) with a box child (a world-only octree selector) under a group,
// beside a floor that stays; the world selector lists all three.
struct SDepartureScene
{
    scene::ISceneNode* Group;
    scene::IMeshSceneNode* Leaving;
    scene::IMetaTriangleSelector* World;
};

class SelectorDepartureTest : public TriangleSelectorTest
{
protected:
    SDepartureScene build()
    {
        SDepartureScene scene;
        scene.Group = Manager->addEmptySceneNode();
        scene.Leaving = meshNode(boxMesh(core::vector3df(0, 0, 0), core::vector3df(1, 1, 1)), scene.Group);
        scene::IMeshSceneNode* inner =
            meshNode(boxMesh(core::vector3df(0, 0, 10), core::vector3df(1, 1, 1)), scene.Leaving);
        scene::IMeshSceneNode* floor = meshNode(floorMesh(-5, 20));
        scene.World = Manager->createMetaTriangleSelector();
        scene.World->addTriangleSelector(ownSelector(scene.Leaving));
        for (scene::IMeshSceneNode* node : {inner, floor}) {
            scene::ITriangleSelector* member = Manager->createOctTreeTriangleSelector(node->getMesh(), node, 4);
            scene.World->addTriangleSelector(member);
            member->drop();
        }
        return scene;
    }

    // The height where a ray straight down at (x, z) meets the world.
    f32 pickHeight(scene::ITriangleSelector* world, f32 x, f32 z)
    {
        core::vector3df hit;
        core::triangle3df triangle;
        const bool found = Manager->getSceneCollisionManager()->getCollisionPoint(
            core::line3df(x, 20, z, x, -20, z), world, hit, triangle, false);
        return found ? hit.Y : 1000.0f;
    }

    // Where a unit sphere dropped from (x, 8, z) comes to rest.
    f32 landingHeight(scene::ITriangleSelector* world, f32 x, f32 z)
    {
        core::triangle3df triangle;
        bool falling = false;
        return Manager->getSceneCollisionManager()
            ->getCollisionResultPosition(world, core::vector3df(x, 8, z), core::vector3df(1, 1, 1),
                                         core::vector3df(0, -30, 0), triangle, falling, 0.0005f,
                                         core::vector3df(0, 0, 0))
            .Y;
    }
};

// However a subtree leaves the tree, the selectors naming its nodes forget them: the world
// answers with the floor alone, and no query touches a freed node.
TEST_F(SelectorDepartureTest, EveryWayOutOfTheTreeMarksTheSubtreesSelectors)
{
    const struct
    {
        const char* way;
        std::function<void(const SDepartureScene&)> leave;
    } ways[] = {
        {"remove", [](const SDepartureScene& s) { s.Leaving->remove(); }},
        {"removeChild", [](const SDepartureScene& s) { s.Group->removeChild(s.Leaving); }},
        {"setParent(null)", [](const SDepartureScene& s) { s.Leaving->setParent(nullptr); }},
        {"parent's removeAll", [](const SDepartureScene& s) { s.Group->removeAll(); }},
        {"parent removed", [](const SDepartureScene& s) { s.Group->remove(); }},
        {"deletion queue", [this](const SDepartureScene& s) { deleteThroughQueue(s.Leaving); }},
        {"moved under a node outside the tree",
         [this](const SDepartureScene& s) {
             scene::ISceneNode* outside = Manager->addEmptySceneNode();
             outside->grab();
             outside->remove();
             s.Leaving->setParent(outside);
             outside->drop();
         }},
    };
    for (const auto& w : ways) {
        const SDepartureScene scene = build();
        ASSERT_EQ(scene.World->getTriangleCount(), 26) << w.way;
        ASSERT_FLOAT_EQ(pickHeight(scene.World, 0, 0), 1.0f) << w.way;
        ASSERT_NEAR(landingHeight(scene.World, 0, 10), 2.0f, 0.01f) << w.way;

        w.leave(scene);
        EXPECT_EQ(scene.World->getTriangleCount(), 2) << w.way;
        EXPECT_FLOAT_EQ(pickHeight(scene.World, 0, 0), -5.0f) << w.way;
        EXPECT_NEAR(landingHeight(scene.World, 0, 10), -4.0f, 0.01f) << w.way;
        scene.World->drop();
        Manager->clear();
    }
}

TEST_F(SelectorDepartureTest, MovesWithinTheTreeKeepTheSelectors)
{
    const struct
    {
        const char* way;
        std::function<void(scene::ISceneNode* other, const SDepartureScene&)> move;
    } moves[] = {
        {"setParent", [](scene::ISceneNode* other, const SDepartureScene& s) { s.Leaving->setParent(other); }},
        {"addChild", [](scene::ISceneNode* other, const SDepartureScene& s) { other->addChild(s.Leaving); }},
        {"insertChild", [](scene::ISceneNode* other, const SDepartureScene& s) { other->insertChild(s.Leaving, 0); }},
        {"addChild to its own parent", [](scene::ISceneNode*, const SDepartureScene& s) { s.Group->addChild(s.Leaving); }},
    };
    for (const auto& m : moves) {
        const SDepartureScene scene = build();
        m.move(Manager->addEmptySceneNode(), scene);
        EXPECT_EQ(scene.World->getTriangleCount(), 26) << m.way;
        EXPECT_FLOAT_EQ(pickHeight(scene.World, 0, 0), 1.0f) << m.way;
        scene.World->drop();
        Manager->clear();
    }
}

TEST_F(TriangleSelectorTest, SelectorsMayOutliveTheirSceneManager)
{
    scene::ISceneManager* other = scene::createSceneManager(Driver, FileSystem, nullptr, nullptr);
    scene::SMesh* mesh = floorMesh(0, 1);
    scene::IMeshSceneNode* node = other->addMeshSceneNode(mesh);
    scene::ITriangleSelector* selector = other->createTriangleSelector(mesh, node);
    scene::ITriangleSelector* box = other->createTriangleSelectorFromBoundingBox(node);
    other->drop();
    EXPECT_EQ(selector->getTriangleCount(), 0);
    EXPECT_EQ(box->getTriangleCount(), 0);
    selector->drop();
    box->drop();
    mesh->drop();
}

} // namespace
} // namespace scenetest
