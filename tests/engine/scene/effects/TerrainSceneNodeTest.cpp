// The terrain node: loading images and RAW samples, patches and levels of detail, the
// stitched index rebuild, height queries, texture scales and attributes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/io/CAttributes.h"
#include "engine/scene/meshes/CDynamicMeshBuffer.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/meshes/IDynamicMeshBuffer.h"
#include "engine/scene/nodes/ITerrainSceneNode.h"
#include "engine/scene/effects/CTerrainSceneNode.h"
#include "tests/engine/scene/effects/effectsTestSupport.h"
#include "tests/engine/scene/effects/terrainTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

class Terrain : public EffectsFixture
{
protected:
    // A terrain of a flat side x side map, patch 17, at most maxLOD levels.
    scene::CTerrainSceneNode* flatTerrain(s32 side, s32 maxLOD = 4, s32 patchSize = 17)
    {
        io::IReadFile* file = flatMap(side);
        scene::ITerrainSceneNode* node = Manager->addTerrainSceneNode(file, nullptr, -1, core::vector3df(0, 0, 0),
                                                                      core::vector3df(0, 0, 0),
                                                                      core::vector3df(1, 1, 1),
                                                                      video::SColor(0xFFFFFFFF), maxLOD, patchSize);
        file->drop();
        return static_cast<scene::CTerrainSceneNode*>(node);
    }

    static s32 levelOf(scene::ITerrainSceneNode* terrain, u32 patch)
    {
        core::array<s32> levels;
        terrain->getPatchLODs(levels);
        return levels[patch];
    }

    static u32 vertexCount(scene::ITerrainSceneNode* terrain)
    {
        return terrain->getMesh()->getMeshBuffer(0)->getVertexCount();
    }
};

TEST_F(Terrain, GridSizesChoosePatchesLevelsAndIndexWidth)
{
    struct Case
    {
        s32 side;
        s32 patchesPerSide;
        video::E_INDEX_TYPE indexType;
        u32 indexStore;
    };
    const Case cases[] = {
        {129, 8, video::EIT_16BIT, 16 * 16 * 8 * 8 * 6},
        {130, 8, video::EIT_16BIT, 16 * 16 * 8 * 8 * 6},
        {255, 15, video::EIT_16BIT, 16 * 16 * 15 * 15 * 6},
        {256, 15, video::EIT_32BIT, 16 * 16 * 15 * 15 * 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        scene::CTerrainSceneNode* terrain = flatTerrain(c.side, 6);
        ASSERT_NE(terrain, nullptr);
        EXPECT_EQ(vertexCount(terrain), static_cast<u32>(c.side * c.side));
        EXPECT_EQ(terrain->getPatchCountPerSide(), c.patchesPerSide);
        EXPECT_EQ(terrain->getRenderBuffer()->getIndexType(), c.indexType);
        EXPECT_EQ(terrain->getMesh()->getMeshBuffer(0)->getIndexType(), c.indexType);
        EXPECT_EQ(terrain->getRenderBuffer()->getIndexCount(), c.indexStore);
        // The level count was lowered from 6 to the 4 that patch size 17 supports.
        core::array<u32> indices;
        EXPECT_EQ(terrain->getPatchIndices(indices, 0, 0, 3), 2 * 2 * 6);
        EXPECT_EQ(terrain->getPatchIndices(indices, 0, 0, 4), -1);
        EXPECT_EQ(terrain->getType(), scene::ESNT_TERRAIN);
        terrain->remove();
    }
}

TEST_F(Terrain, ImageColumnsRunAgainstTheRows)
{
    // Grey value = column * 10 + row: vertex (x, z) reads column side - 1 - x, row z.
    io::IReadFile* file = greyMap(5, 5, [](s32 column, s32 row) { return u8(column * 10 + row); });
    scene::ITerrainSceneNode* terrain = Manager->addTerrainSceneNode(file, nullptr, -1, core::vector3df(0, 0, 0),
                                                                     core::vector3df(0, 0, 0), core::vector3df(1, 1, 1),
                                                                     video::SColor(0xFF00FF00), 4, 3);
    file->drop();
    ASSERT_NE(terrain, nullptr);
    const scene::IMeshBuffer* grid = terrain->getMesh()->getMeshBuffer(0);
    EXPECT_NEAR(grid->getPosition(0).Y, 40.f, 1e-3f);   // x 0, z 0: column 4, row 0
    EXPECT_NEAR(grid->getPosition(4 * 5 + 3).Y, 3.f, 1e-3f); // x 4, z 3: column 0, row 3
    EXPECT_EQ(grid->getTCoords(0), core::vector2df(1, 0));
    EXPECT_EQ(grid->getTCoords(4 * 5 + 4), core::vector2df(0, 1));
    const video::S3DVertex2TCoords* vertices = static_cast<const video::S3DVertex2TCoords*>(grid->getVertices());
    EXPECT_EQ(vertices[7].Color.color, 0xFF00FF00u);
}

TEST_F(Terrain, LevelsFollowTheSquaredDistances)
{
    scene::CTerrainSceneNode* terrain = flatTerrain(129);
    // Patch 0 spans x and z 0 to 16; its centre is (8, 0, 8).
    scene::ICameraSceneNode* camera = Manager->addCameraSceneNode(nullptr, core::vector3df(8, 40, 8),
                                                                  core::vector3df(8, 0, 9));
    const struct
    {
        f32 height;
        s32 level;
    } cases[] = {{40, 1}, {33.9f, 0}, {34, 1}, {67.9f, 1}, {68, 2}, {84.9f, 2}, {85, 3}, {300, 3}};
    u32 time = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        camera->setPosition(core::vector3df(8, c.height, 8));
        camera->setTarget(core::vector3df(8, 0, 9));
        terrain->setCameraMoveThreshold(0.01f);
        drawFrameAt(time += 16);
        EXPECT_EQ(levelOf(terrain, 0), c.level);
    }

    // Fixed distances stop the automatic ones, even after a change of scale.
    EXPECT_TRUE(terrain->setLODDistance(1, 50.0));
    EXPECT_FALSE(terrain->setLODDistance(4, 50.0));
    terrain->setScale(core::vector3df(2, 1, 2));
    camera->setPosition(core::vector3df(16, 49.9f, 16));
    camera->setTarget(core::vector3df(16, 0, 17));
    drawFrameAt(time += 16);
    EXPECT_EQ(levelOf(terrain, 0), 0);
}

TEST_F(Terrain, CameraThresholdsDecideWhenLevelsAreChosen)
{
    scene::CTerrainSceneNode* terrain = flatTerrain(129);
    scene::ICameraSceneNode* camera =
        Manager->addCameraSceneNode(nullptr, core::vector3df(8, 40, 8), core::vector3df(8, 0, 9));
    drawFrameAt(1016);
    ASSERT_EQ(levelOf(terrain, 0), 1);

    terrain->setPatchLOD(0, 0, 3);
    const struct
    {
        core::vector3df move;
        f32 turn;
        s32 level;
    } cases[] = {
        {{9.9f, 0, 0}, 0.0f, 3},
        {{0, 0, 0}, 0.9f, 3},
        {{10.0f, 0, 0}, 0.0f, 1},
    };
    u32 time = 1016;
    for (const auto& c : cases) {
        camera->setPosition(core::vector3df(8, 40, 8) + c.move);
        core::vector3df target = core::vector3df(0, -40, 1);
        target.rotateXZByDegrees(-c.turn);
        camera->setTarget(camera->getPosition() + target);
        drawFrameAt(time += 16);
        EXPECT_EQ(levelOf(terrain, 0), c.level);
        terrain->setPatchLOD(0, 0, 3);
    }
}

TEST_F(Terrain, CoarserNeighbourPullsTheSharedEdge)
{
    scene::CTerrainSceneNode* terrain = flatTerrain(129);
    Manager->addCameraSceneNode(nullptr, core::vector3df(64, 500, 64), core::vector3df(64, 0, 65));
    drawFrameAt(1016);
    for (s32 px = 0; px < 8; ++px)
        for (s32 pz = 0; pz < 8; ++pz)
            terrain->setPatchLOD(px, pz, 0);
    terrain->setPatchLOD(1, 0, 2);

    // Patch (0, 0) shares its last row, x = 16, with the level-2 patch (1, 0).
    core::array<u32> indices;
    const s32 count = terrain->getPatchIndices(indices, 0, 0, -1);
    ASSERT_EQ(count, 16 * 16 * 6);
    bool edgeSeen = false;
    for (s32 i = 0; i < count; ++i) {
        const u32 x = indices[static_cast<u32>(i)] / 129;
        const u32 z = indices[static_cast<u32>(i)] % 129;
        if (x == 16) {
            edgeSeen = true;
            EXPECT_EQ(z % 4, 0u) << "index " << i;
        }
    }
    EXPECT_TRUE(edgeSeen);
    // Quad (sx 15, sz 1) starts at (16, 1), which is pulled to (16, 0).
    EXPECT_EQ(indices[(15 * 16 + 1) * 6], 16u * 129u);

    // A given level applies to all patches: nothing is stitched and the levels stay.
    EXPECT_EQ(terrain->getPatchIndices(indices, 0, 0, 2), 96);
    EXPECT_EQ(levelOf(terrain, 8), 2);
    EXPECT_EQ(levelOf(terrain, 0), 0);

    // A level past the patch walks one quad, its far edge clamped to the patch.
    terrain->setPatchLOD(0, 0, 5);
    ASSERT_EQ(terrain->getPatchIndices(indices, 0, 0, -1), 6);
    EXPECT_EQ(indices[0], 16u * 129u);

    // Invisible patches, bad patches and bad levels.
    terrain->setPatchLOD(0, 0, -1);
    EXPECT_EQ(terrain->getPatchIndices(indices, 0, 0, -1), -2);
    EXPECT_EQ(terrain->getPatchIndices(indices, 8, 0, 0), -1);
    EXPECT_EQ(terrain->getPatchIndices(indices, 0, -1, 0), -1);
    EXPECT_EQ(terrain->getPatchIndices(indices, 0, 0, -2), -1);
    terrain->setPatchLOD(9, 9, 1);
    EXPECT_EQ(terrain->getPatchBoundingBox(9, 9).MaxEdge, terrain->getBoundingBox().MaxEdge);
}

// The quad rule written out plainly: the indices of patch (px, pz) walked at level, an edge
// shared with a coarser neighbour pulled onto that neighbour's vertices and steps past the
// patch clamped to its edge.
std::vector<u32> quadRuleIndices(const std::vector<s32>& levels, s32 perSide, s32 steps, s32 px, s32 pz, s32 level)
{
    const s32 gridSize = perSide * steps + 1;
    const auto levelAt = [&](s32 x, s32 z) {
        return x < 0 || z < 0 || x >= perSide || z >= perSide ? INT_MIN : levels[static_cast<size_t>(x * perSide + z)];
    };
    const s32 own = levelAt(px, pz);
    const auto stepOf = [](s32 l) { return 1 << std::min(std::max(l, 0), 30); };
    const auto pull = [&](s32 value, s32 neighbourX, s32 neighbourZ, bool& pulled) {
        const s32 neighbour = levelAt(neighbourX, neighbourZ);
        pulled = neighbour > own;
        return pulled ? value - value % stepOf(neighbour) : value;
    };
    const auto index = [&](s32 sx, s32 sz) {
        bool pulled = false;
        if (sx == 0)
            sz = pull(sz, px - 1, pz, pulled);
        if (!pulled && sx == steps)
            sz = pull(sz, px + 1, pz, pulled);
        pulled = false;
        if (sz == 0)
            sx = pull(sx, px, pz - 1, pulled);
        if (!pulled && sz == steps)
            sx = pull(sx, px, pz + 1, pulled);
        sx = std::min(sx, steps);
        sz = std::min(sz, steps);
        return static_cast<u32>((px * steps + sx) * gridSize + pz * steps + sz);
    };
    std::vector<u32> indices;
    const s32 s = stepOf(level);
    for (s32 sx = 0; sx < steps; sx += s) {
        for (s32 sz = 0; sz < steps; sz += s) {
            for (u32 i : {index(sx + s, sz), index(sx, sz), index(sx + s, sz + s), index(sx + s, sz + s), index(sx, sz),
                          index(sx, sz + s)})
                indices.push_back(i);
        }
    }
    return indices;
}

TEST_F(Terrain, StitchedIndicesFollowTheQuadRuleForAnyMixOfLevels)
{
    struct SCase
    {
        s32 Side;
        s32 PatchSize;
    };
    // Patch steps 16, 8 and 19 (a size outside the table, whose coarse steps overshoot).
    for (const SCase& c : {SCase{65, 17}, SCase{33, 9}, SCase{39, 20}}) {
        scene::CTerrainSceneNode* terrain = flatTerrain(c.Side, 4, c.PatchSize);
        ASSERT_NE(terrain, nullptr);
        Manager->addCameraSceneNode(nullptr, core::vector3df(0, 500, 0), core::vector3df(0, 0, 1));
        drawFrameAt(1016);
        const s32 perSide = terrain->getPatchCountPerSide();
        const s32 steps = c.PatchSize - 1;
        // Levels from -1 (hidden) to past the patch, some far past any step.
        const s32 choices[] = {-1, 0, 1, 2, 3, 0, 1, 5, 31, 2};
        u32 seed = 7;
        for (s32 round = 0; round < 20; ++round) {
            std::vector<s32> levels;
            for (s32 p = 0; p < perSide * perSide; ++p) {
                seed = seed * 1103515245u + 12345u;
                levels.push_back(choices[(seed >> 16) % 10]);
                terrain->setPatchLOD(p / perSide, p % perSide, levels.back());
            }
            std::vector<u32> visible;
            core::array<u32> indices;
            for (s32 p = 0; p < perSide * perSide; ++p) {
                const s32 level = levels[static_cast<size_t>(p)];
                const s32 count = terrain->getPatchIndices(indices, p / perSide, p % perSide, -1);
                if (level < 0) {
                    EXPECT_EQ(count, -2);
                    continue;
                }
                const std::vector<u32> expected =
                    quadRuleIndices(levels, perSide, steps, p / perSide, p % perSide, level);
                ASSERT_EQ(std::vector<u32>(indices.const_pointer(), indices.const_pointer() + count), expected)
                    << "patch " << p << " round " << round << " patch size " << c.PatchSize;
                visible.insert(visible.end(), expected.begin(), expected.end());
            }

            // The rebuild writes the visible patches in patch order.
            terrain->updateDrawIndices();
            const scene::IIndexBuffer& drawn = terrain->getRenderBuffer()->getIndexBuffer();
            ASSERT_EQ(terrain->getIndexCount(), visible.size());
            for (u32 i = 0; i < visible.size(); ++i)
                ASSERT_EQ(drawn[i], visible[i]) << "index " << i << " round " << round;

            // The whole terrain at one level, stitched against the current levels.
            const s32 level = round % 3;
            scene::CDynamicMeshBuffer whole(video::EVT_2TCOORDS, video::EIT_32BIT);
            terrain->fillBufferForLOD(whole, level);
            std::vector<u32> all;
            for (s32 p = 0; p < perSide * perSide; ++p) {
                const std::vector<u32> patch = quadRuleIndices(levels, perSide, steps, p / perSide, p % perSide, level);
                all.insert(all.end(), patch.begin(), patch.end());
            }
            ASSERT_EQ(whole.getIndexBuffer().size(), all.size());
            for (u32 i = 0; i < all.size(); ++i)
                ASSERT_EQ(whole.getIndexBuffer()[i], all[i]) << "index " << i << " round " << round;
        }
        terrain->remove();
    }
}

TEST_F(Terrain, IndexRebuildWritesVisiblePatchesAtTheirLevels)
{
    scene::CTerrainSceneNode* terrain = flatTerrain(33);
    Manager->addCameraSceneNode(nullptr, core::vector3df(16, 1000, 16), core::vector3df(16, 0, 17));
    drawFrameAt(1016);
    terrain->setPatchLOD(0, 0, 0);
    terrain->setPatchLOD(0, 1, 1);
    terrain->setPatchLOD(1, 0, -1);
    terrain->setPatchLOD(1, 1, 3);
    terrain->updateDrawIndices();
    EXPECT_EQ(terrain->getIndexCount(), static_cast<u32>(16 * 16 * 6 + 8 * 8 * 6 + 2 * 2 * 6));
    // Drawing narrows the store to the written indices and widens it again.
    Driver->DrawnBuffers.clear();
    terrain->render();
    ASSERT_EQ(Driver->DrawnBuffers.size(), 1u);
    EXPECT_EQ(terrain->getRenderBuffer()->getIndexCount(), 16u * 16 * 4 * 6);
}

TEST_F(Terrain, RawSamplesBecomeHeights)
{
    struct Case
    {
        std::vector<u8> sample;
        s32 bits;
        bool isSigned;
        bool isFloat;
        f32 height;
    };
    const Case cases[] = {
        {{0xFF, 0xFF}, 16, false, false, 255.99609375f},
        {{0x00, 0xFF}, 16, true, false, -1.0f},
        {{0xC8}, 8, false, false, 200.0f},
        {{0xC8}, 8, true, false, -56.0f},
        {{0x00, 0x00, 0x00, 0x02}, 32, false, false, 2.0f},
        {{0x00, 0x00, 0x00, 0xFE}, 32, true, false, -2.0f},
        {{0x00, 0x00, 0xC0, 0x3F}, 32, false, true, 1.5f},
        {{0x01, 0x02, 0x03}, 24, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        std::vector<u8> bytes;
        for (int i = 0; i < 9; ++i)
            bytes.insert(bytes.end(), c.sample.begin(), c.sample.end());
        io::IReadFile* file = memoryFile(bytes, "height.raw");
        scene::CTerrainSceneNode* terrain = new scene::CTerrainSceneNode(Manager->getRootSceneNode(), Manager,
                                                                         FileSystem, -1, 4, 3);
        terrain->drop();
        ASSERT_TRUE(terrain->loadRawHeightMap(file, c.bits, c.isSigned, c.isFloat, 3));
        file->drop();
        EXPECT_EQ(vertexCount(terrain), 9u);
        EXPECT_FLOAT_EQ(terrain->getMesh()->getMeshBuffer(0)->getPosition(8).Y, c.height);
    }

    // Width 0 takes the largest square: 257 x 257 bytes give a 257 grid.
    io::IReadFile* file = memoryFile(std::vector<u8>(257 * 257 + 100, 7), "square.raw");
    scene::CTerrainSceneNode* terrain = new scene::CTerrainSceneNode(Manager->getRootSceneNode(), Manager, FileSystem,
                                                                     -1, 4, 17);
    terrain->drop();
    ASSERT_TRUE(terrain->loadRawHeightMap(file, 8, false, false, 0));
    file->drop();
    EXPECT_EQ(vertexCount(terrain), 257u * 257u);
    EXPECT_EQ(terrain->getPatchCountPerSide(), 16);
}

TEST_F(Terrain, BadRawFilesAreRefusedCleanly)
{
    CLogCapture log;
    scene::CTerrainSceneNode* terrain = flatTerrain(9, 3, 9);
    ASSERT_EQ(terrain->getMaterialCount(), 1u);

    // A width whose square the file cannot hold, and a file cut short while reading.
    io::IReadFile* small = memoryFile(std::vector<u8>(9999, 1), "small.raw");
    EXPECT_FALSE(terrain->loadRawHeightMap(small, 8, false, false, 100));
    small->drop();
    EXPECT_EQ(log.Texts.back(), "Error reading heightmap RAW file: File is too small.");
    EXPECT_EQ(terrain->getMaterialCount(), 0u);

    io::IReadFile* cut = memoryFile(std::vector<u8>(100, 1), "cut.raw");
    cut->seek(20);
    EXPECT_FALSE(terrain->loadRawHeightMap(cut, 8, false, false, 0));
    cut->drop();
    EXPECT_EQ(log.Texts.back(), "Error reading heightmap RAW file.");
    EXPECT_EQ(terrain->getMaterialCount(), 0u);
    // The grid of the earlier load still matches its draw buffer.
    EXPECT_EQ(terrain->getPatchCountPerSide(), 1);
    core::array<u32> indices;
    ASSERT_EQ(terrain->getPatchIndices(indices, 0, 0, 0), 8 * 8 * 6);
    for (u32 i = 0; i < 8 * 8 * 6; ++i)
        ASSERT_LT(indices[i], terrain->getRenderBuffer()->getVertexCount());

    // Refused before anything changes: no file, float samples of 16 bits, samples under a
    // byte, a negative width.
    const size_t lines = log.Texts.size();
    io::IReadFile* file = memoryFile(std::vector<u8>(64, 1), "ok.raw");
    EXPECT_FALSE(terrain->loadRawHeightMap(nullptr));
    EXPECT_FALSE(terrain->loadRawHeightMap(file, 16, false, true, 0));
    EXPECT_FALSE(terrain->loadRawHeightMap(file, 4, false, false, 0));
    EXPECT_FALSE(terrain->loadRawHeightMap(file, 8, false, false, -3));
    file->drop();
    EXPECT_EQ(log.Texts.size(), lines);

    // An image that cannot be read, and a patch size under 2.
    io::IReadFile* junk = memoryFile(std::vector<u8>(10, 0), "junk.pgm");
    EXPECT_FALSE(terrain->loadHeightMap(junk));
    EXPECT_EQ(log.Texts.back(), "Unable to load heightmap.");
    scene::CTerrainSceneNode* tiny =
        new scene::CTerrainSceneNode(Manager->getRootSceneNode(), Manager, FileSystem, -1, 4, 1);
    tiny->drop();
    EXPECT_FALSE(tiny->loadHeightMap(junk));
    junk->drop();
}

TEST_F(Terrain, HeightQueriesInterpolateWithinCells)
{
    // Heights: vertex (x, z) = 10 x + z, read from column 4 - x.
    io::IReadFile* file = greyMap(5, 5, [](s32 column, s32 row) { return u8((4 - column) * 10 + row); });
    scene::ITerrainSceneNode* terrain =
        Manager->addTerrainSceneNode(file, nullptr, -1, core::vector3df(100, 5, 0), core::vector3df(0, 0, 0),
                                     core::vector3df(2, 0.5f, 2), video::SColor(0xFFFFFFFF), 4, 3);
    file->drop();
    ASSERT_NE(terrain, nullptr);
    const struct
    {
        f32 x, z, height;
    } cases[] = {
        {100 + 2 * 2, 2 * 3, (20 + 3) * 0.5f + 5},            // on vertex (2, 3)
        {100 + 2 * 0.75f, 2 * 0.25f, (7.5f + 0.25f) * 0.5f + 5}, // h00 + dx (h10 - h00) + dz (h11 - h10)
        {100 + 2 * 4.5f, 2 * 2.5f, (40 + 2.5f) * 0.5f + 5},     // last row: the far row is the row itself
        {100 - 1, 2, -999999.9f},
        {100 + 2 * 5, 2, -999999.9f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(terrain->getHeight(c.x, c.z), c.height, 1e-3f) << c.x << ", " << c.z;
}

TEST_F(Terrain, TextureScalesAndAttributes)
{
    scene::CTerrainSceneNode* terrain = flatTerrain(5, 4, 3);
    io::CAttributes in;
    in.addFloat("TextureScale2", 4);
    terrain->deserializeAttributes(&in);
    const video::S3DVertex2TCoords* vertices =
        static_cast<const video::S3DVertex2TCoords*>(terrain->getRenderBuffer()->getVertices());
    // Vertex (4, 4): first coordinates at scale 1, second at scale 4.
    EXPECT_EQ(vertices[24].TCoords, core::vector2df(0, 1));
    EXPECT_EQ(vertices[24].TCoords2, core::vector2df(-3, 4));
    EXPECT_EQ(vertices[5].TCoords2, core::vector2df(0, 0));

    io::CAttributes out;
    terrain->serializeAttributes(&out);
    EXPECT_EQ(out.getAttributeAsString("Heightmap"), core::stringc("height.pgm"));
    EXPECT_EQ(out.getAttributeAsFloat("TextureScale1"), 1.f);
    EXPECT_EQ(out.getAttributeAsFloat("TextureScale2"), 4.f);

    CLogCapture log;
    io::CAttributes missing;
    missing.addString("Heightmap", "no such map.pgm");
    terrain->deserializeAttributes(&missing);
    EXPECT_EQ(log.Texts.front(), "could not open heightmap: no such map.pgm");
    EXPECT_EQ(terrain->getMaterialCount(), 1u);
}

TEST_F(Terrain, SceneManagerAndFactoryCreateTerrains)
{
    CLogCapture log;
    EXPECT_EQ(Manager->addTerrainSceneNode(static_cast<io::IReadFile*>(nullptr)), nullptr);
    EXPECT_EQ(log.Texts.back(), "Could not load terrain, because file could not be opened.");
    EXPECT_EQ(Manager->addTerrainSceneNode("missing.pgm"), nullptr);
    EXPECT_EQ(log.Texts.back(), "Could not load terrain, because file could not be opened.: missing.pgm");

    io::IReadFile* junk = memoryFile(std::vector<u8>(10, 0), "junk.pgm");
    EXPECT_EQ(Manager->addTerrainSceneNode(junk), nullptr);
    junk->drop();
    EXPECT_TRUE(Manager->getRootSceneNode()->getChildren().empty());

    scene::ISceneNode* made = Manager->addSceneNode("terrain");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getType(), scene::ESNT_TERRAIN);
    EXPECT_EQ(made->getMaterialCount(), 0u);
    // An empty terrain draws nothing and answers 0.
    Manager->addCameraSceneNode();
    drawFrameAt(1016);
    EXPECT_EQ(static_cast<scene::ITerrainSceneNode*>(made)->getHeight(1, 1), 0.f);
}

} // namespace
