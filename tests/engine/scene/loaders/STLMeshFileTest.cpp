// The STL loader and writer: text and binary forms, round trips, bad input and the split
// into further buffers before 16-bit indices would wrap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/meshes/SAnimatedMesh.h"
#include "engine/scene/loaders/CSTLMeshFileLoader.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/sceneTestHelpers.h"
#include "tests/support/allocationCounting.h"

using namespace meshfiletest;
using scenetest::expectValidIndices;
using scenetest::expectVectorNear;
using scenetest::indicesOf;

namespace {

const char* const OneFacet = "solid t\nfacet normal 0 0 1 outer loop vertex 0 0 0 vertex 1 0 0 vertex 0 1 0 "
                             "endloop endfacet\nendsolid t\n";

struct SBinaryTriangle
{
    core::vector3df Normal;
    core::vector3df Corners[3];
    u16 Attribute;
};

void putVector(Bytes& out, const core::vector3df& v)
{
    for (f32 value : {v.X, v.Y, v.Z}) {
        u32 bits;
        std::memcpy(&bits, &value, sizeof(bits));
        tarn::testing::putLE32(out, bits);
    }
}

Bytes binarySTL(const std::vector<SBinaryTriangle>& triangles, u32 countField)
{
    Bytes out(80, 'x');
    tarn::testing::putLE32(out, countField);
    for (const SBinaryTriangle& t : triangles) {
        putVector(out, t.Normal);
        for (const core::vector3df& c : t.Corners)
            putVector(out, c);
        tarn::testing::putLE16(out, t.Attribute);
    }
    return out;
}

SBinaryTriangle triangleAt(f32 z, u16 attribute = 0)
{
    return {core::vector3df(0, 0, 1), {core::vector3df(0, 0, z), core::vector3df(1, 0, z), core::vector3df(0, 1, z)}, attribute};
}

class STLMeshFileTest : public ::testing::Test
{
protected:
    scene::IAnimatedMesh* load(const Bytes& bytes)
    {
        scene::IAnimatedMesh* mesh = Scene.loadWith(&Loader, bytes);
        if (mesh)
            Loaded.push_back(mesh);
        return mesh;
    }

    ~STLMeshFileTest() override
    {
        for (scene::IAnimatedMesh* mesh : Loaded)
            mesh->drop();
    }

    SSceneFixture Scene;
    scene::CSTLMeshFileLoader Loader;
    std::vector<scene::IAnimatedMesh*> Loaded;
};

TEST_F(STLMeshFileTest, AcceptsNamesContainingTheExtension)
{
    EXPECT_TRUE(Loader.acceptsFileName("model.stl"));
    EXPECT_TRUE(Loader.acceptsFileName("a.stl.bak"));
    EXPECT_FALSE(Loader.acceptsFileName("model.STL"));
    EXPECT_FALSE(Loader.acceptsFileName("model.obj"));
}

TEST_F(STLMeshFileTest, TextFacetGivesThreeVerticesWithTheFacetNormal)
{
    scene::IAnimatedMesh* mesh = load(bytesOf(OneFacet));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_OBJ);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0u);
    ASSERT_EQ(buffer->getVertexCount(), 3u);
    expectVectorNear(buffer->getPosition(0), core::vector3df(0, 0, 0));
    expectVectorNear(buffer->getPosition(1), core::vector3df(1, 0, 0));
    expectVectorNear(buffer->getPosition(2), core::vector3df(0, 1, 0));
    for (u32 i = 0; i < 3; ++i) {
        expectVectorNear(buffer->getNormal(i), core::vector3df(0, 0, 1));
        EXPECT_EQ(static_cast<const video::S3DVertex*>(buffer->getVertices())[i].Color.color, 0xFFFFFFFFu);
    }
    EXPECT_EQ(indicesOf(buffer), (std::vector<u16>{0, 1, 2}));
    expectVectorNear(buffer->getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
    expectVectorNear(buffer->getBoundingBox().MaxEdge, core::vector3df(1, 1, 0));
}

TEST_F(STLMeshFileTest, SmallAndBrokenFiles)
{
    struct SCase
    {
        const char* What;
        Bytes File;
        int Buffers; // -1: no mesh
        u32 Vertices;
    };
    Bytes solidHeader = bytesOf("solid but binary\n");
    solidHeader.resize(84 + 50, 1);
    const SCase cases[] = {
        {"five bytes", bytesOf("solid"), -1, 0},
        {"'solid' and a line end", bytesOf("solid\n"), 1, 0},
        {"endsolid right after the first line", bytesOf("solid x\nendsolid x"), 1, 0},
        {"unknown word", bytesOf("solid x\nfacet normal 0 0 1 inner loop"), -1, 0},
        {"facet cut short", bytesOf(std::string(OneFacet).substr(0, 60)), -1, 0},
        {"\"solid\" header and a count that does not fit the size: text", solidHeader, -1, 0},
        {"binary file without room for the count", Bytes(40, 1), 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        scene::IAnimatedMesh* mesh = load(c.File);
        if (c.Buffers < 0) {
            EXPECT_FALSE(mesh);
            continue;
        }
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->getMeshBufferCount(), static_cast<u32>(c.Buffers));
        EXPECT_EQ(mesh->getMeshBuffer(0u)->getVertexCount(), c.Vertices);
    }
}

TEST_F(STLMeshFileTest, BinaryRecordsAreReadToTheEndOfTheFileWhateverTheCount)
{
    struct SCase
    {
        const char* What;
        u32 CountField;
        size_t CutBytes;
        u32 Vertices;
    };
    const SCase cases[] = {
        {"count larger than the records", 1000000, 0, 6},
        {"count smaller than the records", 1, 0, 6},
        {"last record cut short", 2, 20, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        Bytes file = binarySTL({triangleAt(0), triangleAt(1)}, c.CountField);
        file.resize(file.size() - c.CutBytes);
        scene::IAnimatedMesh* mesh = load(file);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->getMeshBuffer(0u)->getVertexCount(), c.Vertices);
        expectValidIndices(mesh);
    }
}

TEST_F(STLMeshFileTest, BinaryFileOfExactSizeIsBinaryWhateverItsHeaderSays)
{
    Bytes file = binarySTL({triangleAt(0), triangleAt(2)}, 2);
    const std::string header = "solid exported by a tool";
    std::copy(header.begin(), header.end(), file.begin());
    scene::IAnimatedMesh* mesh = load(file);
    ASSERT_TRUE(mesh);
    const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0u);
    ASSERT_EQ(buffer->getVertexCount(), 6u);
    expectVectorNear(buffer->getPosition(4), core::vector3df(1, 0, 2));
    expectVectorNear(buffer->getNormal(4), core::vector3df(0, 0, 1));
}

TEST_F(STLMeshFileTest, TextReaderAllocatesIndependentlyOfTheWords)
{
    std::string text = "solid many\n";
    for (int i = 0; i < 2000; ++i)
        text += "facet normal 0.000000e+00 0.000000e+00 1.000000e+00 outer loop vertex 0.0 0.0 0.0 "
                "vertex 1.0 0.0 0.0 vertex 0.0 1.0 0.0 endloop endfacet\n";
    const Bytes file = bytesOf(text + "endsolid many\n");
    io::IReadFile* memory = Scene.memoryFile(file, "many.stl");

    tarn::test::Allocations = 0;
    tarn::test::CountAllocations = true;
    scene::IAnimatedMesh* mesh = Loader.createMesh(memory);
    tarn::test::CountAllocations = false;
    memory->drop();

    ASSERT_TRUE(mesh);
    Loaded.push_back(mesh);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getVertexCount(), 6000u);
    EXPECT_LT(tarn::test::Allocations, 100);
}

TEST_F(STLMeshFileTest, AttributeWithBit15IsTheColour)
{
    scene::IAnimatedMesh* mesh = load(binarySTL({triangleAt(0, 0xFC00), triangleAt(1, 0x7C00)}, 2));
    ASSERT_TRUE(mesh);
    const auto* vertices = static_cast<const video::S3DVertex*>(mesh->getMeshBuffer(0u)->getVertices());
    EXPECT_EQ(vertices[0].Color.color, 0xFFFF0000u);
    EXPECT_EQ(vertices[3].Color.color, 0xFFFFFFFFu);
}

TEST_F(STLMeshFileTest, LargeFileContinuesInASecondBufferWithoutWrappedIndices)
{
    std::vector<SBinaryTriangle> triangles(22000, triangleAt(0));
    scene::IAnimatedMesh* mesh = load(binarySTL(triangles, 22000));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getVertexCount(), 21845u * 3);
    EXPECT_EQ(mesh->getMeshBuffer(1u)->getVertexCount(), (22000u - 21845u) * 3);
    EXPECT_EQ(mesh->getMeshBuffer(1u)->getIndices()[0], 0);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getMaterial(), mesh->getMeshBuffer(1u)->getMaterial());
    expectValidIndices(mesh);
}

TEST_F(STLMeshFileTest, WriterTextForm)
{
    scene::SMesh* mesh = scenetest::meshOf(scenetest::bufferOf({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2, 0}));
    const std::string expected = "solid \n\n"
                                 "facet normal 0.000000 0.000000 1.000000\n"
                                 "  outer loop\n"
                                 "    vertex 0.000000 0.000000 0.000000\n"
                                 "    vertex 2.000000 0.000000 0.000000\n"
                                 "    vertex 0.000000 2.000000 0.000000\n"
                                 "  endloop\n"
                                 "endfacet\n"
                                 "\n"
                                 "endsolid ";
    EXPECT_EQ(textOf(Scene.write(scene::EMWT_STL, mesh)), expected);
    mesh->drop();
}

TEST_F(STLMeshFileTest, WriterBinaryHeaderNamesTheCachedMeshAndCountsWholeTriangles)
{
    scene::SMesh* mesh = scenetest::meshOf(scenetest::bufferOf({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2, 0, 2}));
    mesh->MeshBuffers.push_back(nullptr); // a null buffer is passed over
    scene::SAnimatedMesh* cached = new scene::SAnimatedMesh(mesh);
    Scene.Manager->getMeshCache()->addMesh("cube.stl", cached);

    const Bytes file = Scene.write(scene::EMWT_STL, mesh, scene::EMWF_WRITE_BINARY);
    ASSERT_EQ(file.size(), 84u + 50u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 15), "binary cube.stl");
    EXPECT_EQ(Bytes(file.begin() + 15, file.begin() + 80), Bytes(65, 0));
    EXPECT_EQ(file[80], 1);
    EXPECT_EQ(textOf(Scene.write(scene::EMWT_STL, mesh)).substr(0, 15), "solid cube.stl\n");

    mesh->MeshBuffers.erase(1);
    cached->drop();
    mesh->drop();
}

TEST_F(STLMeshFileTest, RoundTripsKeepTrianglesWithFaceNormals)
{
    scene::SMesh* mesh = sampleQuadMesh();
    const scene::IMeshBuffer* source = mesh->getMeshBuffer(0u);
    for (s32 flags : {0, scene::EMWF_WRITE_BINARY}) {
        SCOPED_TRACE(flags);
        scene::IAnimatedMesh* loaded = load(Scene.write(scene::EMWT_STL, mesh, flags));
        ASSERT_TRUE(loaded);
        const scene::IMeshBuffer* buffer = loaded->getMeshBuffer(0u);
        ASSERT_EQ(buffer->getVertexCount(), 6u);
        for (u32 i = 0; i < 6; ++i) {
            const u32 t = i / 3 * 3;
            const core::vector3df normal = core::plane3df(source->getPosition(source->getIndices()[t]),
                                                          source->getPosition(source->getIndices()[t + 1]),
                                                          source->getPosition(source->getIndices()[t + 2]))
                                               .Normal;
            expectVectorNear(buffer->getPosition(i), source->getPosition(source->getIndices()[i]));
            expectVectorNear(buffer->getNormal(i), normal);
        }
    }
    mesh->drop();
}

} // namespace
