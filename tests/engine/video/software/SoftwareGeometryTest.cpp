// The first software driver's geometry pipeline: triangles, fans and lines from 3D vertices
// to the back buffer, whole-triangle rejection at the frustum, and its limits.
#include "tests/engine/video/software/softwareDriverTestSupport.h"

#include <cmath>

#include "tests/engine/video/logRecorder.h"
#include "tests/support/allocationCounting.h"

namespace tarn {
namespace video {
namespace test {
namespace {

const u16 Black = 0x8000;

class SoftwareGeometryTest : public SoftwareDriverTest
{
protected:
    void SetUp() override
    {
        create({160, 120});
        set3DView();
        Driver->beginScene(true, true, SColor(255, 0, 0, 0));
    }

    // Whether any pixel within two of (x, y) was drawn.
    bool drawnNear(s32 x, s32 y)
    {
        const std::vector<u16> words = backBuffer();
        for (s32 dy = -2; dy <= 2; ++dy)
            for (s32 dx = -2; dx <= 2; ++dx)
                if (words[(y + dy) * 160 + x + dx] != Black)
                    return true;
        return false;
    }

    // Without back-face culling: the quads and fans here are wound either way.
    void setMaterial(bool gouraud, ITexture* texture = nullptr)
    {
        SMaterial material;
        material.GouraudShading = gouraud;
        material.BackfaceCulling = false;
        material.setTexture(0, texture);
        Driver->setMaterial(material);
    }

    // A triangle seen straight on around (0, 0, z).
    void drawTriangle(f32 z, SColor color = SColor(255, 255, 255, 255))
    {
        const S3DVertex vertices[3] = {S3DVertex(-1, -1, z, 0, 0, -1, color, 0, 0),
                                       S3DVertex(0, 1, z, 0, 0, -1, color, 0, 0),
                                       S3DVertex(1, -1, z, 0, 0, -1, color, 0, 0)};
        const u16 indices[3] = {0, 1, 2};
        Driver->drawIndexedTriangleList(vertices, 3, indices, 1);
    }

    u32 primitivesOfTheFrame()
    {
        Driver->endScene();
        return Driver->getPrimitiveCountDrawn(0);
    }
};

TEST_F(SoftwareGeometryTest, DrawsFlatGouraudAndTexturedTriangles)
{
    setMaterial(false);
    drawQuad(2.0f, 10.0f, SColor(255, 0, 0, 255));
    EXPECT_EQ(backBufferWord(80, 60), 0x801F);

    setMaterial(true);
    drawQuad(2.0f, 10.0f, SColor(255, 255, 0, 0));
    EXPECT_EQ(backBufferWord(80, 60), 0x801F) << "the z-test keeps the first of two at one depth";
    Driver->clearZBuffer();
    drawQuad(2.0f, 10.0f, SColor(255, 255, 0, 0));
    EXPECT_EQ(backBufferWord(80, 60), 0xFC00);

    // White vertices scale each texel channel by 31/32.
    Driver->clearZBuffer();
    setMaterial(true, solidTexture("green", SColor(255, 0, 255, 0)));
    drawQuad(2.0f, 10.0f);
    EXPECT_EQ(backBufferWord(80, 60), 0x8000 | 30 << 5);
    // The quad spans -2 .. 2 at depth 10 over a half-height of 60 pixels.
    EXPECT_EQ(backBufferWord(80, 49), 0x8000 | 30 << 5);
    EXPECT_EQ(backBufferWord(80, 46), Black);
    EXPECT_EQ(primitivesOfTheFrame(), 8u);
}

// Also under a world that scales small geometry up, as a sky box around the camera is: the
// test takes place in the geometry's own space.
TEST_F(SoftwareGeometryTest, ATriangleReachingOutOfTheViewIsDroppedWhole)
{
    struct SCase
    {
        core::vector3df Apex;
        bool Drawn;
    };
    // At depth 5 the view reaches 5 up from its centre.
    const SCase cases[] = {{{0, 0.5f, 0.99f}, false}, {{0, 0.5f, 1.0f}, true}, {{0, 0.5f, 2.0f}, true},
                           {{0, 5.5f, 5.0f}, false}, {{0, 4.5f, 5.0f}, true}};
    const SColor white(255, 255, 255, 255);
    for (f32 scale : {1.0f, 1500.0f}) {
        core::matrix4 world;
        world.setScale(core::vector3df(scale, scale, scale));
        Driver->setTransform(ETS_WORLD, world);
        for (const SCase& c : cases) {
            Driver->beginScene(true, true, SColor(255, 0, 0, 0));
            const core::vector3df apex = c.Apex / scale;
            const S3DVertex vertices[3] = {S3DVertex(-1 / scale, -1 / scale, 5 / scale, 0, 0, -1, white, 0, 0),
                                           S3DVertex(apex.X, apex.Y, apex.Z, 0, 0, -1, white, 0, 0),
                                           S3DVertex(1 / scale, -1 / scale, 5 / scale, 0, 0, -1, white, 0, 0)};
            const u16 indices[3] = {0, 1, 2};
            setMaterial(true);
            Driver->drawIndexedTriangleList(vertices, 3, indices, 1);
            EXPECT_EQ(countOtherThan(Black) > 0, c.Drawn)
                << "apex " << c.Apex.X << ", " << c.Apex.Y << ", " << c.Apex.Z << " scaled by " << scale;
        }
    }
}

TEST_F(SoftwareGeometryTest, NearGeometryWrapsItsDepthAndDropsOut)
{
    // With the near plane at 0.5, w = 0.75 gives 32767 / 0.75, whose low 16 bits are negative.
    set3DView(0.5f);
    setMaterial(true);
    drawQuad(0.2f, 0.75f);
    EXPECT_EQ(countOtherThan(Black), 0);
    drawQuad(0.2f, 3.0f);
    EXPECT_GT(countOtherThan(Black), 0);
}

TEST_F(SoftwareGeometryTest, OneCallDrawsAtMost21844Triangles)
{
    const S3DVertex vertices[3] = {S3DVertex(-1, -1, 5, 0, 0, -1, SColor(255, 255, 255, 255), 0, 0),
                                   S3DVertex(0, 1, 5, 0, 0, -1, SColor(255, 255, 255, 255), 0, 0),
                                   S3DVertex(1, -1, 5, 0, 0, -1, SColor(255, 255, 255, 255), 0, 0)};
    std::vector<u16> indices;
    for (s32 t = 0; t < 30000; ++t)
        indices.insert(indices.end(), {0, 1, 2});
    Driver->drawIndexedTriangleList(vertices, 3, indices.data(), 30000);
    EXPECT_EQ(primitivesOfTheFrame(), 21844u);
}

TEST_F(SoftwareGeometryTest, AFanFillsItsDiscAroundTheFirstVertex)
{
    // The centre and 19 rim points, the last on the first: 18 triangles. 5 units at depth 10
    // are 30 pixels.
    std::vector<S3DVertex> vertices = {S3DVertex(0, 0, 10, 0, 0, -1, SColor(255, 255, 255, 255), 0, 0)};
    std::vector<u16> indices = {0};
    for (s32 i = 0; i < 19; ++i) {
        const f32 angle = (f32)i * 2.0f * core::PI / 18.0f;
        vertices.push_back(
            S3DVertex(5.0f * std::cos(angle), 5.0f * std::sin(angle), 10, 0, 0, -1, SColor(255, 255, 255, 255), 0, 0));
        indices.push_back((u16)(i + 1));
    }
    setMaterial(true);
    Driver->drawIndexedTriangleFan(vertices.data(), (u32)vertices.size(), indices.data(), 18);

    const std::vector<u16> words = backBuffer();
    for (s32 y = 0; y < 120; ++y) {
        for (s32 x = 0; x < 160; ++x) {
            const f32 distance = std::sqrt((f32)((x - 80) * (x - 80) + (y - 60) * (y - 60)));
            if (distance < 26.0f) {
                ASSERT_NE(words[y * 160 + x], Black) << x << "," << y;
            } else if (distance > 32.0f) {
                ASSERT_EQ(words[y * 160 + x], Black) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(primitivesOfTheFrame(), 18u);
}

TEST_F(SoftwareGeometryTest, LineStripsLoopsAndListsDrawTheirSegments)
{
    // A square of side 10 at depth 10: its sides lie 30 pixels from the centre.
    const SColor white(255, 255, 255, 255);
    const S3DVertex corners[4] = {S3DVertex(-5, -5, 10, 0, 0, -1, white, 0, 0), S3DVertex(5, -5, 10, 0, 0, -1, white, 0, 0),
                                  S3DVertex(5, 5, 10, 0, 0, -1, white, 0, 0), S3DVertex(-5, 5, 10, 0, 0, -1, white, 0, 0)};
    const u16 indices[8] = {0, 1, 2, 3, 0, 1, 2, 3};
    struct SCase
    {
        E_PRIMITIVE_TYPE Type;
        u32 Count;
        bool Sides[4];
    };
    // Bottom, right, top, left.
    const SCase cases[] = {{EPT_LINE_STRIP, 3, {true, true, true, false}},
                           {EPT_LINE_LOOP, 4, {true, true, true, true}},
                           {EPT_LINES, 2, {true, false, true, false}}};
    const core::position2d<s32> middles[4] = {{80, 90}, {110, 60}, {80, 30}, {50, 60}};
    // Lines are quads 0.3 thickness wide; at the default thickness a level line here is
    // too thin to fill a scan line.
    SMaterial thick;
    thick.Thickness = 4.0f;
    Driver->setMaterial(thick);
    for (const SCase& c : cases) {
        Driver->beginScene(true, true, SColor(255, 0, 0, 0));
        Driver->drawVertexPrimitiveList(corners, 4, indices, c.Count, EVT_STANDARD, c.Type, EIT_16BIT);
        for (s32 side = 0; side < 4; ++side)
            EXPECT_EQ(drawnNear(middles[side].X, middles[side].Y), c.Sides[side]) << c.Type << " side " << side;

    }
}

TEST_F(SoftwareGeometryTest, ListsItCannotDrawDrawNothing)
{
    const SColor white(255, 255, 255, 255);
    const S3DVertex corners[4] = {S3DVertex(-2, -2, 10, 0, 0, -1, white, 0, 0), S3DVertex(2, -2, 10, 0, 0, -1, white, 0, 0),
                                  S3DVertex(2, 2, 10, 0, 0, -1, white, 0, 0), S3DVertex(-2, 2, 10, 0, 0, -1, white, 0, 0)};
    const u16 indices[6] = {0, 2, 1, 0, 3, 2};
    const u32 wideIndices[6] = {0, 2, 1, 0, 3, 2};
    const u16 badIndices[6] = {0, 2, 1, 0, 4, 2};
    tarn::testing::CLogRecorder log;
    setMaterial(true);

    Driver->drawVertexPrimitiveList(corners, 4, wideIndices, 2, EVT_STANDARD, EPT_TRIANGLES, EIT_32BIT);
    EXPECT_EQ(log.Lines, std::vector<std::string>({"Software driver can not render 32bit buffers"}));
    EXPECT_EQ(log.Levels, std::vector<E_LOG_LEVEL>({LOG_ERROR}));
    // One index naming no vertex drops the whole list.
    Driver->drawVertexPrimitiveList(corners, 4, badIndices, 2, EVT_STANDARD, EPT_TRIANGLES, EIT_16BIT);
    const E_PRIMITIVE_TYPE undrawn[] = {EPT_POINTS,     EPT_TRIANGLE_STRIP, EPT_QUAD_STRIP,
                                        EPT_QUADS,      EPT_POLYGON,        EPT_POINT_SPRITES};
    for (E_PRIMITIVE_TYPE type : undrawn)
        Driver->drawVertexPrimitiveList(corners, 4, indices, 2, EVT_STANDARD, type, EIT_16BIT);
    Driver->drawVertexPrimitiveList(corners, 4, nullptr, 2, EVT_STANDARD, EPT_TRIANGLES, EIT_16BIT);
    Driver->drawVertexPrimitiveList(corners, 4, indices, 2, (E_VERTEX_TYPE)3, EPT_TRIANGLES, EIT_16BIT);
    EXPECT_EQ(countOtherThan(Black), 0);
    EXPECT_EQ(primitivesOfTheFrame(), 0u);
}

TEST_F(SoftwareGeometryTest, TrianglesInViewDrawUnderARotatedWorld)
{
    // Turned 45 degrees about Y and moved 10 ahead, the triangle stays around the centre.
    core::matrix4 world;
    world.setEulerRotationDegrees(core::vector3df(0, 45, 0));
    world.setTranslation(core::vector3df(0, 0, 10));
    Driver->setTransform(ETS_WORLD, world);
    setMaterial(true);
    const SColor white(255, 255, 255, 255);
    const S3DVertex vertices[3] = {S3DVertex(-3, -3, 0, 0, 0, -1, white, 0, 0), S3DVertex(0, 3, 0, 0, 0, -1, white, 0, 0),
                                   S3DVertex(3, -3, 0, 0, 0, -1, white, 0, 0)};
    const u16 indices[3] = {0, 1, 2};
    Driver->drawIndexedTriangleList(vertices, 3, indices, 1);
    EXPECT_NE(backBufferWord(80, 60), Black);
    EXPECT_EQ(primitivesOfTheFrame(), 1u);
}

TEST_F(SoftwareGeometryTest, SteadyFramesAllocateNothing)
{
    ITexture* texture = solidTexture("steady", SColor(255, 0, 255, 0));
    std::vector<S3DVertex> fan = {S3DVertex(0, 0, 10, 0, 0, -1, SColor(255, 255, 255, 255), 0, 0)};
    std::vector<u16> fanIndices = {0};
    for (s32 i = 0; i < 19; ++i) {
        const f32 angle = (f32)i * 2.0f * core::PI / 18.0f;
        fan.push_back(S3DVertex(3.0f * std::cos(angle), 3.0f * std::sin(angle), 10, 0, 0, -1,
                                SColor(255, 255, 0, 0), 0.5f, 0.5f));
        fanIndices.push_back((u16)(i + 1));
    }
    const auto frame = [&]() {
        Driver->beginScene(true, true, SColor(255, 0, 0, 0));
        setMaterial(true, texture);
        drawQuad(2.0f, 10.0f);
        setMaterial(false);
        Driver->drawIndexedTriangleFan(fan.data(), (u32)fan.size(), fanIndices.data(), 18);
        Driver->draw3DBox(core::aabbox3df(-1, -1, 5, 1, 1, 7));
        Driver->endScene();
    };
    frame();
    frame();

    tarn::test::Allocations = 0;
    tarn::test::CountAllocations = true;
    frame();
    tarn::test::CountAllocations = false;
    EXPECT_EQ(tarn::test::Allocations, 0);
    EXPECT_EQ(Presenter.Presents, 3);
}

} // namespace
} // namespace test
} // namespace video
} // namespace tarn
