// The terrain triangle selector: whole patches per query, boxes and lines, refreshes from the
// terrain's current levels, and a terrain that has left the scene.
#include <gtest/gtest.h>

#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/nodes/ITerrainSceneNode.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "tests/engine/scene/effects/effectsTestSupport.h"
#include "tests/engine/scene/effects/terrainTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

class TerrainSelector : public EffectsFixture
{
protected:
    TerrainSelector()
    {
        io::IReadFile* file = flatMap(33);
        Terrain = Manager->addTerrainSceneNode(file, nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
                                               core::vector3df(1, 1, 1), video::SColor(0xFFFFFFFF), 4, 9);
        file->drop();
        Manager->addCameraSceneNode(nullptr, core::vector3df(16, 1000, 16), core::vector3df(16, 0, 17));
        drawFrameAt(1016);
        // 4 x 4 patches of 8 steps: patch 0 at full detail, the others as one quad each.
        for (s32 px = 0; px < 4; ++px)
            for (s32 pz = 0; pz < 4; ++pz)
                Terrain->setPatchLOD(px, pz, px + pz == 0 ? 0 : 3);
    }

    scene::ITerrainSceneNode* Terrain;
    core::triangle3df Triangles[200];
};

TEST_F(TerrainSelector, QueriesTakeWholePatchesThatFit)
{
    scene::ITriangleSelector* selector = Manager->createTerrainTriangleSelector(Terrain, -1);
    EXPECT_EQ(selector->getTriangleCount(), 8 * 8 * 2 + 15 * 2);
    EXPECT_EQ(selector->getSceneNode(), Terrain);

    // Patch 0 (128 triangles) does not fit into 10: five later patches of 2 do.
    s32 count = -1;
    selector->getTriangles(Triangles, 10, count);
    EXPECT_EQ(count, 10);
    expectVectorNear(Triangles[0].pointB, core::vector3df(0, 0, 8));

    selector->getTriangles(Triangles, 200, count);
    EXPECT_EQ(count, 158);

    // A box over patch (3, 3) only, and the transformation applied last.
    core::matrix4 lift;
    lift.setTranslation(core::vector3df(0, 5, 0));
    selector->getTriangles(Triangles, 200, count, core::aabbox3df(28, -1, 28, 30, 1, 30), &lift);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Triangles[0].pointA.Y, 5.f);

    // A line down onto patch (1, 2).
    selector->getTriangles(Triangles, 200, count, core::line3df(12, 10, 20, 12, -10, 20));
    EXPECT_EQ(count, 2);
    selector->drop();
}

TEST_F(TerrainSelector, FixedLevelInvisiblePatchesAndRefresh)
{
    scene::ITriangleSelector* fixed = Manager->createTerrainTriangleSelector(Terrain, 2);
    EXPECT_EQ(fixed->getTriangleCount(), 16 * 2 * 2 * 2);
    fixed->drop();

    // Invisible patches (level -1) read as empty.
    Terrain->setPatchLOD(0, 0, -1);
    scene::ITriangleSelector* selector = Manager->createTerrainTriangleSelector(Terrain, -1);
    EXPECT_EQ(selector->getTriangleCount(), 15 * 2);

    // With the update flag, every index rebuild rereads the current levels.
    Terrain->setTriangleSelector(selector);
    Terrain->setSelectorUpdateFlag(true);
    Terrain->setPatchLOD(0, 0, 0);
    drawFrameAt(1032);
    EXPECT_EQ(selector->getTriangleCount(), 8 * 8 * 2 + 15 * 2);
    selector->drop();
}

TEST_F(TerrainSelector, GoneTerrainGivesNothing)
{
    scene::ITriangleSelector* selector = Manager->createTerrainTriangleSelector(Terrain, 0);
    Terrain->setTriangleSelector(selector);
    Manager->addToDeletionQueue(Terrain);
    drawFrameAt(1032);

    EXPECT_EQ(selector->getSceneNode(), nullptr);
    EXPECT_EQ(selector->getTriangleCount(), 0);
    s32 count = 0;
    selector->getTriangles(Triangles, 200, count);
    EXPECT_EQ(count, 0);
    selector->setSceneNodeDeleted(false);
    EXPECT_EQ(selector->getSceneNode(), nullptr);
    selector->drop();
    EXPECT_EQ(Manager->createTerrainTriangleSelector(nullptr), nullptr);
}

TEST_F(TerrainSelector, CollisionManagerPicksTheTerrain)
{
    scene::ITriangleSelector* selector = Manager->createTerrainTriangleSelector(Terrain, 0);
    core::vector3df hit;
    core::triangle3df triangle;
    EXPECT_TRUE(Manager->getSceneCollisionManager()->getCollisionPoint(core::line3df(5, 50, 5, 5, -50, 5), selector,
                                                                       hit, triangle, false));
    expectVectorNear(hit, core::vector3df(5, 0, 5));
    selector->drop();
}

} // namespace
