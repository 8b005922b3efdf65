#include "engine/scene/meshes/CGeometryCreator.h"

#include <cstdio>
#include <memory>

#include "engine/video/CImage.h"
#include "tests/engine/scene/sceneTestHelpers.h"

namespace {

using namespace tarn;
using namespace tarn::scene;
using namespace scenetest;

const video::SColor RED(0xFFFF0000);
const video::SColor BLUE(0xFF0000FF);

struct SCounts
{
    u32 Vertices;
    u32 Indices;
};

SCounts countsOf(const IMeshBuffer* buffer)
{
    return {buffer->getVertexCount(), buffer->getIndexCount()};
}

void expectCounts(SMesh* mesh, u32 vertices, u32 indices, const char* name)
{
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u) << name;
    EXPECT_EQ(countsOf(mesh->getMeshBuffer(0)).Vertices, vertices) << name;
    EXPECT_EQ(countsOf(mesh->getMeshBuffer(0)).Indices, indices) << name;
    EXPECT_EQ(mesh->getReferenceCount(), 1) << name;
    EXPECT_EQ(mesh->getMeshBuffer(0)->getReferenceCount(), 1) << name;
    expectValidIndices(mesh);
    mesh->drop();
}

TEST(GeometryCreator, SphereCountsAndClamping)
{
    struct Case
    {
        u32 polyCountX, polyCountY;
        u32 columns, rings;
    };
    const Case cases[] = {
        {1, 1, 2, 2},
        {8, 4, 8, 4},
        {200, 200, 200, 163},
        {400, 100, 326, 100},
        // Both counts so large that the rule alone would drop one below 2.
        {40000, 40000, 16382, 2},
        {50000, 40000, 2, 10922},
        {2, 70000, 2, 10922},
        {70000, 2, 16382, 2},
    };
    for (const Case& c : cases) {
        char name[64];
        std::snprintf(name, sizeof(name), "sphere %u x %u", c.polyCountX, c.polyCountY);
        expectCounts(createSphereMesh(1.f, c.polyCountX, c.polyCountY), (c.columns + 1) * c.rings + 2,
                     c.columns * c.rings * 6, name);
    }
}

TEST(GeometryCreator, SphereRingsPolesColourAndBox)
{
    SMesh* mesh = createSphereMesh(2.f, 6, 4);
    const SMeshBuffer* buffer = static_cast<const SMeshBuffer*>(mesh->getMeshBuffer(0));
    const u32 pitch = 7;
    for (u32 x = 0; x < pitch; ++x)
        EXPECT_NEAR(buffer->Vertices[3 * pitch + x].Pos.Y, -2.f, 1e-5f);
    for (u32 i = 0; i < buffer->Vertices.size(); ++i)
        EXPECT_EQ(buffer->Vertices[i].Color.getAlpha(), 100u);
    // Seam vertex: the ring's first vertex with u = 1.
    EXPECT_EQ(buffer->Vertices[pitch - 1].Pos, buffer->Vertices[0].Pos);
    EXPECT_EQ(buffer->Vertices[pitch - 1].TCoords.X, 1.f);
    const video::S3DVertex& north = buffer->Vertices[4 * pitch];
    EXPECT_EQ(north.Pos, core::vector3df(0, 2, 0));
    EXPECT_EQ(north.TCoords, core::vector2df(0.5f, 0));
    EXPECT_EQ(buffer->Vertices[4 * pitch + 1].Normal, core::vector3df(0, -1, 0));
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(-2, -2, -2, 2, 2, 2));
    mesh->drop();
}

TEST(GeometryCreator, CylinderAndConeCounts)
{
    struct Case
    {
        const char* name;
        SMesh* mesh;
        u32 vertices, indices;
    };
    const Case cases[] = {
        {"cylinder, no caps", createCylinderMesh(1, 2, 3, RED, false, 0, false), 12, 36},
        {"cylinder, bottom", createCylinderMesh(1, 2, 3, RED, false, 0, true), 13, 54},
        {"cylinder, both caps", createCylinderMesh(1, 2, 3, RED, true, 0, true), 14, 72},
        {"cylinder, tesselation 0", createCylinderMesh(1, 2, 0, RED, true, 0, true), 6, 24},
        {"cylinder, too many segments", createCylinderMesh(1, 2, 20000, RED, true, 0, true), 65534, 16383 * 24},
        {"cone, bottom", createConeMesh(1, 2, 4, RED, BLUE, 0, true), 10, 48},
        {"cone, open", createConeMesh(1, 2, 4, RED, BLUE, 0, false), 9, 24},
        {"cone, too many segments", createConeMesh(1, 2, 40000, RED, BLUE, 0, true), 65536, 32767 * 12},
    };
    for (const Case& c : cases)
        expectCounts(c.mesh, c.vertices, c.indices, c.name);
}

TEST(GeometryCreator, CylinderTopRingNormalsPointOutAndUp)
{
    SMesh* mesh = createCylinderMesh(1, 2, 3, RED, false, 0.5f, false);
    const SMeshBuffer* buffer = static_cast<const SMeshBuffer*>(mesh->getMeshBuffer(0));
    for (u32 i = 0; i < buffer->Vertices.size(); ++i) {
        const video::S3DVertex& v = buffer->Vertices[i];
        EXPECT_EQ(v.Color, RED);
        const bool top = i % 2 == 1;
        EXPECT_EQ(v.Pos.Y, top ? 2.f : 0.f);
        EXPECT_EQ(v.TCoords.Y, top ? 1.f : 0.f);
        if (top) {
            EXPECT_GT(v.Normal.Y, 0.f);
            EXPECT_GT(v.Normal.X * (v.Pos.X - 0.5f) + v.Normal.Z * v.Pos.Z, 0.f);
        } else {
            EXPECT_EQ(v.Normal.Y, 0.f);
        }
    }
    mesh->drop();
}

TEST(GeometryCreator, ArrowStandsOnTheOriginWithItsTipAtHeight)
{
    SMesh* arrow = createArrowMesh(4, 8, 10.f, 6.f, 0.5f, 1.f, RED, BLUE);
    ASSERT_EQ(arrow->getMeshBufferCount(), 2u);
    EXPECT_EQ(arrow->getMeshBuffer(0)->getIndexCount(), 18u * 4);
    EXPECT_EQ(arrow->getMeshBuffer(1)->getVertexCount(), 18u);
    EXPECT_EQ(arrow->getMeshBuffer(1)->getReferenceCount(), 1);
    EXPECT_EQ(arrow->getBoundingBox().MinEdge.Y, 0.f);
    EXPECT_EQ(arrow->getBoundingBox().MaxEdge.Y, 10.f);
    EXPECT_EQ(arrow->getMeshBuffer(1)->getBoundingBox().MinEdge.Y, 6.f);
    // The head's bottom centre takes the shaft's colour.
    const SMeshBuffer* head = static_cast<const SMeshBuffer*>(arrow->getMeshBuffer(1));
    EXPECT_EQ(head->Vertices.getLast().Color, RED);
    EXPECT_EQ(head->Vertices[0].Color, BLUE);
    arrow->drop();
}

TEST(GeometryCreator, HillPlaneGridTextureAndNormals)
{
    video::SMaterial material;
    material.Wireframe = true;
    SMesh* mesh = createHillPlaneMesh(core::dimension2df(10, 10), core::dimension2du(2, 2), &material, 0.f,
                                      core::dimension2df(0, 0), core::dimension2df(3, 4));
    const SMeshBuffer* buffer = static_cast<const SMeshBuffer*>(mesh->getMeshBuffer(0));
    ASSERT_EQ(buffer->Vertices.size(), 9u);
    EXPECT_EQ(buffer->Indices.size(), 24u);
    EXPECT_TRUE(buffer->Material.Wireframe);
    for (u32 i = 0; i < 9; ++i) {
        EXPECT_EQ(buffer->Vertices[i].Pos.Y, 0.f);
        EXPECT_EQ(buffer->Vertices[i].Normal, core::vector3df(0, 1, 0));
    }
    // Outer loop over x, inner over y.
    EXPECT_EQ(buffer->Vertices[0].Pos, core::vector3df(-10, 0, -10));
    EXPECT_EQ(buffer->Vertices[1].Pos, core::vector3df(-10, 0, 0));
    EXPECT_EQ(buffer->Vertices[0].TCoords, core::vector2df(0, 1));
    EXPECT_EQ(buffer->Vertices[8].TCoords, core::vector2df(3, 1 - 4));
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(-10, 0, -10, 10, 0, 10));
    expectValidIndices(mesh);
    mesh->drop();

    mesh = createHillPlaneMesh(core::dimension2df(1, 1), core::dimension2du(4, 4), nullptr, 2.f,
                               core::dimension2df(1, 1), core::dimension2df(1, 1));
    f32 highest = 0.f;
    for (u32 i = 0; i < mesh->getMeshBuffer(0)->getVertexCount(); ++i)
        highest = core::max_(highest, mesh->getMeshBuffer(0)->getPosition(i).Y);
    EXPECT_NEAR(highest, 2.f, 1e-5f);
    mesh->drop();
}

TEST(GeometryCreator, HillPlaneBeyondSixteenBitIndicesIsRefused)
{
    CLogCapture log;
    SMesh* mesh = createHillPlaneMesh(core::dimension2df(1, 1), core::dimension2du(300, 300), nullptr, 0.f,
                                      core::dimension2df(1, 1), core::dimension2df(1, 1));
    EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
    EXPECT_EQ(log.Levels, std::vector<E_LOG_LEVEL>{LOG_ERROR});
    mesh->drop();
}

// A texture that only has a name and a size.
class CFakeTexture : public video::ITexture
{
public:
    CFakeTexture(const c8* name, const core::dimension2d<s32>& size) : ITexture(name), Size(size) {}

    void* lock(bool) override { return nullptr; }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    video::E_DRIVER_TYPE getDriverType() const override { return video::DRIVER_NULL; }
    video::E_COLOR_FORMAT getColorFormat() const override { return video::ECF_A8R8G8B8; }
    u32 getPitch() const override { return 0; }
    void regenerateMipMapLevels() override {}

private:
    core::dimension2d<s32> Size;
};

// Stands in for the video driver: keeps every texture it makes, or makes none.
class CFakeDriver
{
public:
    explicit CFakeDriver(bool succeed) : Succeed(succeed) {}

    ~CFakeDriver()
    {
        for (video::ITexture* texture : Textures)
            texture->drop();
    }

    video::ITexture* addTexture(const c8* name, video::IImage* image)
    {
        ImageSizes.push_back(image->getDimension());
        if (!Succeed)
            return nullptr;
        Textures.push_back(new CFakeTexture(name, image->getDimension()));
        return Textures.back();
    }

    bool Succeed;
    std::vector<video::ITexture*> Textures;
    std::vector<core::dimension2d<s32>> ImageSizes;
};

// A grey height map whose pixel (x, y) has the value 10 * x + y.
video::IImage* heightMap(s32 width, s32 height)
{
    video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(width, height));
    for (s32 y = 0; y < height; ++y)
        for (s32 x = 0; x < width; ++x) {
            const u32 value = static_cast<u32>(10 * x + y) & 0xFF;
            image->setPixel(x, y, video::SColor(255, value, value, value));
        }
    return image;
}

struct STerrainFixture
{
    STerrainFixture(s32 mapSize, s32 textureSize)
        : Heights(heightMap(mapSize, mapSize)),
          Texture(new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(textureSize, textureSize)))
    {
    }

    ~STerrainFixture()
    {
        Heights->drop();
        Texture->drop();
    }

    SMesh* create(CFakeDriver* driver, s32 blockSize, bool debugBorders)
    {
        return createTerrainMesh(Texture, Heights, core::dimension2df(2, 3), 255.f, driver,
                                 core::dimension2d<s32>(blockSize, blockSize), debugBorders);
    }

    video::IImage* Heights;
    video::IImage* Texture;
};

std::vector<std::pair<u32, u32>> blockSizes(SMesh* mesh)
{
    std::vector<std::pair<u32, u32>> sizes;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        const core::aabbox3df& box = buffer->getBoundingBox();
        const u32 width = static_cast<u32>(box.getExtent().X / 2) + 1;
        sizes.push_back({width, buffer->getVertexCount() / width});
    }
    return sizes;
}

TEST(GeometryCreator, TerrainBlocksShareBordersUnlessDebugging)
{
    CLogCapture log;
    STerrainFixture fixture(5, 10);
    CFakeDriver driver(true);
    SMesh* mesh = fixture.create(&driver, 3, false);
    ASSERT_EQ(mesh->getMeshBufferCount(), 9u);
    const std::vector<std::pair<u32, u32>> shared = {{3, 3}, {3, 3}, {1, 3}, {3, 3}, {3, 3},
                                                     {1, 3}, {3, 1}, {3, 1}, {1, 1}};
    EXPECT_EQ(blockSizes(mesh), shared);
    EXPECT_EQ(mesh->getMeshBuffer(2)->getIndexCount(), 0u);
    EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount(), 24u);
    EXPECT_EQ(mesh->getMeshBuffer(0)->getHardwareMappingHintVertex(), EHM_STATIC);
    EXPECT_EQ(mesh->getMeshBuffer(0)->getHardwareMappingHintIndex(), EHM_STATIC);
    expectValidIndices(mesh);
    mesh->drop();

    mesh = fixture.create(&driver, 3, true);
    const std::vector<std::pair<u32, u32>> apart = {{3, 3}, {2, 3}, {3, 2}, {2, 2}};
    EXPECT_EQ(blockSizes(mesh), apart);
    mesh->drop();
}

TEST(GeometryCreator, TerrainHeightsPositionsAndTextures)
{
    CLogCapture log;
    STerrainFixture fixture(5, 10);
    CFakeDriver driver(true);
    SMesh* mesh = fixture.create(&driver, 3, false);
    const SMeshBuffer* block = static_cast<const SMeshBuffer*>(mesh->getMeshBuffer(4));
    // Block 4 starts at (2, 2); its vertex (1, 0) is pixel (3, 2), value 32.
    EXPECT_EQ(block->Vertices[1].Pos, core::vector3df(6, 32, 6));
    EXPECT_EQ(block->Vertices[1].TCoords, core::vector2df(0.5f, 1.f / 6));
    EXPECT_EQ(block->Vertices[1].Color.color, 0xFFFFFFFFu);

    ASSERT_EQ(driver.Textures.size(), 9u);
    EXPECT_EQ(block->Material.getTexture(0), driver.Textures[4]);
    const std::string name = driver.Textures[4]->getName().c_str();
    EXPECT_EQ(name.substr(0, 7), "terrain");
    EXPECT_EQ(name.substr(name.size() - 2), "_4");
    // Texture cut-outs are the block sizes scaled by texture size / height map size.
    EXPECT_EQ(driver.ImageSizes[4], core::dimension2d<s32>(6, 6));
    EXPECT_EQ(driver.ImageSizes[2], core::dimension2d<s32>(2, 6));
    EXPECT_EQ(log.Texts[0], "Generated terrain texture (6x6): " + std::string(driver.Textures[0]->getName().c_str()));
    EXPECT_EQ(log.Levels[0], LOG_INFORMATION);
    mesh->drop();
}

TEST(GeometryCreator, TerrainGreyPixelHeight)
{
    video::IImage* heights = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
    heights->fill(video::SColor(255, 100, 100, 100));
    heights->setPixel(1, 1, video::SColor(255, 10, 20, 31));
    CFakeDriver driver(true);
    SMesh* mesh = createTerrainMesh(heights, heights, core::dimension2df(1, 1), 255.f, &driver,
                                    core::dimension2d<s32>(8, 8), false);
    EXPECT_EQ(mesh->getMeshBuffer(0)->getPosition(0).Y, 100.f);
    EXPECT_EQ(mesh->getMeshBuffer(0)->getPosition(3).Y, 20.f);
    mesh->drop();
    heights->drop();
}

TEST(GeometryCreator, TerrainFailures)
{
    CLogCapture log;
    STerrainFixture fixture(5, 10);
    CFakeDriver refusing(false);
    SMesh* mesh = fixture.create(&refusing, 3, true);
    EXPECT_EQ(mesh->getMeshBuffer(0)->getMaterial().getTexture(0), nullptr);
    ASSERT_FALSE(log.Texts.empty());
    EXPECT_EQ(log.Texts[0].substr(0, 34), "Could not create terrain texture.:");
    EXPECT_EQ(log.Levels[0], LOG_ERROR);
    mesh->drop();

    CFakeDriver driver(true);
    EXPECT_EQ(createTerrainMesh(nullptr, fixture.Heights, core::dimension2df(1, 1), 1.f, &driver,
                                core::dimension2d<s32>(3, 3), false),
              nullptr);
    EXPECT_EQ(createTerrainMesh(fixture.Texture, nullptr, core::dimension2df(1, 1), 1.f, &driver,
                                core::dimension2d<s32>(3, 3), false),
              nullptr);
    // Blocks of one vertex would never advance past their shared border.
    EXPECT_EQ(fixture.create(&driver, 1, false), nullptr);
    mesh = fixture.create(&driver, 1, true);
    EXPECT_EQ(mesh->getMeshBufferCount(), 25u);
    mesh->drop();
}

TEST(GeometryCreator, TerrainBlocksStayWithinSixteenBitIndices)
{
    CLogCapture log;
    STerrainFixture fixture(300, 300);
    CFakeDriver driver(true);
    SMesh* mesh = fixture.create(&driver, 300, false);
    // Rows of 218 vertices; each row also gets the one-column block that starts on the
    // shared last column.
    ASSERT_EQ(mesh->getMeshBufferCount(), 4u);
    EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 300u * 218);
    EXPECT_EQ(mesh->getMeshBuffer(1)->getVertexCount(), 218u);
    EXPECT_EQ(mesh->getMeshBuffer(2)->getVertexCount(), 300u * 83);
    expectValidIndices(mesh);
    mesh->drop();
}

} // namespace
