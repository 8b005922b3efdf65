// What every mesh writer shares: its type code, false for a null file, false when the file
// stops taking bytes, and files that load back into the triangles that were drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/scene/meshes/meshTriangles.h"
#include "tests/engine/io/testFiles.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/loaders/writtenMeshFixtures.h"

using namespace meshfiletest;

namespace {

struct SWriterCase
{
    u32 Type;
    s32 Flags;
};

const SWriterCase WriterCases[] = {
    {scene::EMWT_TARN_MESH, 0},
    {scene::EMWT_COLLADA, 0},
    {scene::EMWT_OBJ, 0},
    {scene::EMWT_STL, 0},
    {scene::EMWT_STL, scene::EMWF_WRITE_BINARY},
};

// The writers whose files the engine loads again, with the extension that picks the loader.
struct SRoundTripCase
{
    SWriterCase Writer;
    const c8* Extension;
};

const SRoundTripCase RoundTripCases[] = {
    {WriterCases[0], ".tarnmesh"},
    {WriterCases[2], ".obj"},
    {WriterCases[3], ".stl"},
    {WriterCases[4], ".stl"},
};

f32 rounded(f32 value)
{
    const f32 r = std::round(value * 1000.f) / 1000.f;
    return r == 0.f ? 0.f : r; // no "-0.000"
}

std::string cornerText(const meshfiletest::SCorner& corner)
{
    const core::vector3df& p = corner.Pos;
    const core::vector3df& n = corner.Normal;
    c8 text[128];
    std::snprintf(text, sizeof(text), "(%.3f %.3f %.3f) n(%.3f %.3f %.3f)", rounded(p.X), rounded(p.Y),
                  rounded(p.Z), rounded(n.X), rounded(n.Y), rounded(n.Z));
    return text;
}

std::vector<std::string> sortedTexts(const std::vector<meshfiletest::SCorner>& corners)
{
    std::vector<std::string> texts;
    for (const meshfiletest::SCorner& corner : corners)
        texts.push_back(cornerText(corner));
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The corners of every triangle of the mesh, in no particular order.
std::vector<std::string> cornersOf(const scene::IMesh* mesh)
{
    std::vector<meshfiletest::SCorner> corners;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        scene::forEachTriangleOfAnyWidth(buffer, [&](u32 i0, u32 i1, u32 i2) {
            for (u32 i : {i0, i1, i2})
                corners.push_back({buffer->getPosition(i), buffer->getNormal(i)});
        });
    }
    return sortedTexts(corners);
}

} // namespace

TEST(MeshWriters, CreatedByTypeCode)
{
    SSceneFixture scene;
    for (const SWriterCase& c : WriterCases) {
        scene::IMeshWriter* writer = scene.Manager->createMeshWriter(c.Type);
        ASSERT_TRUE(writer);
        EXPECT_EQ(writer->getType(), c.Type);
        writer->drop();
    }
    for (u32 unknown : {0u, scene::makeMeshWriterType('x', 'm', 'l'), scene::makeMeshWriterType('s', 't', 'l', 'b')})
        EXPECT_FALSE(scene.Manager->createMeshWriter(unknown));
}

TEST(MeshWriters, NullFileOrShortWriteGivesFalse)
{
    tarn::test::ScratchFolder folder;
    const std::string wholeName = (folder.path() / "whole.out").string();
    const std::string fullName = (folder.path() / "short.out").string();
    SSceneFixture scene;
    scene::SMesh* mesh = sampleQuadMesh();
    for (const SWriterCase& c : WriterCases) {
        SCOPED_TRACE(c.Type);
        scene::IMeshWriter* writer = scene.Manager->createMeshWriter(c.Type);
        EXPECT_FALSE(writer->writeMesh(nullptr, mesh, c.Flags));

        tarn::testing::CMemoryWriteFile whole(wholeName.c_str());
        EXPECT_TRUE(writer->writeMesh(&whole, mesh, c.Flags));
        for (size_t capacity : {size_t(0), whole.Data.size() / 2, whole.Data.size() - 1}) {
            tarn::testing::CMemoryWriteFile full(fullName.c_str(), capacity);
            EXPECT_FALSE(writer->writeMesh(&full, mesh, c.Flags)) << "capacity " << capacity;
        }
        writer->drop();
    }
    mesh->drop();
}

TEST(MeshWriters, NullBuffersArePassedOver)
{
    tarn::test::ScratchFolder folder;
    const std::string name = (folder.path() / "holes.out").string();
    SSceneFixture scene;
    scene::SMesh* mesh = sampleQuadMesh();
    mesh->MeshBuffers.push_back(nullptr);
    mesh->MeshBuffers.push_back(mesh->MeshBuffers[0]);
    mesh->MeshBuffers[0] = nullptr;
    for (const SWriterCase& c : WriterCases) {
        SCOPED_TRACE(c.Type);
        bool ok = false;
        EXPECT_FALSE(scene.write(c.Type, mesh, c.Flags, name.c_str(), &ok).empty());
        EXPECT_TRUE(ok);
    }
    mesh->MeshBuffers[0] = mesh->MeshBuffers[2];
    mesh->MeshBuffers.set_used(1);
    mesh->drop();
}

TEST(MeshWriters, FilesLoadBackIntoTheDrawnTriangles)
{
    tarn::test::ScratchFolder folder;
    SSceneFixture scene;
    struct SMeshCase
    {
        const c8* Name;
        std::function<scene::IMesh*()> Make; // a reference for the test to drop
        std::vector<meshfiletest::SCorner> Drawn;
    };
    const SMeshCase meshes[] = {
        {"32-bit indices", [] { return meshfiletest::wideIndexQuad(); }, meshfiletest::wideIndexQuadCorners()},
        {"placed skinned buffer", [] { return meshfiletest::placedSkinnedQuad(); },
         meshfiletest::placedSkinnedQuadCorners()},
        {"mesh in a turned and scaled .x frame",
         [&scene]() -> scene::IMesh* {
             scene::IAnimatedMesh* loaded = scene.load(bytesOf(meshfiletest::FramedQuadX), "framed.x");
             if (loaded)
                 loaded->grab();
             return loaded;
         },
         meshfiletest::placedSkinnedQuadCorners()},
    };
    u32 fileNumber = 0;
    for (const SMeshCase& m : meshes) {
        scene::IMesh* mesh = m.Make();
        ASSERT_TRUE(mesh) << m.Name;
        for (const SRoundTripCase& c : RoundTripCases) {
            SCOPED_TRACE(std::string(m.Name) + ", written as " + c.Extension + " with flags "
                         + std::to_string(c.Writer.Flags));
            // Each file gets a name of its own: the mesh cache keeps what it loaded by name.
            const std::string name =
                (folder.path() / ("mesh" + std::to_string(++fileNumber) + c.Extension)).string();
            bool ok = false;
            const Bytes written = scene.write(c.Writer.Type, mesh, c.Writer.Flags, name.c_str(), &ok);
            EXPECT_TRUE(ok);
            scene::IAnimatedMesh* loaded = scene.load(written, name.c_str());
            EXPECT_TRUE(loaded);
            if (loaded) {
                EXPECT_EQ(cornersOf(loaded->getMesh(0)), sortedTexts(m.Drawn));
            }
        }
        mesh->drop();
    }
}

TEST(MeshWriters, EngineFormatTurnsTangentsWithTheirBuffer)
{
    SSceneFixture scene;
    scene::CSkinnedMesh* mesh = meshfiletest::placedSkinnedQuad();
    scene::SSkinMeshBuffer* buffer = mesh->getSkinBuffers()[0];
    buffer->convertToTangents();
    buffer->Vertices_Tangents[0].Tangent.set(0, 1, 0);
    buffer->Vertices_Tangents[0].Binormal.set(0, 0, 1);
    scene::IAnimatedMesh* loaded = scene.load(scene.write(scene::EMWT_TARN_MESH, mesh), "tangents.tarnmesh");
    mesh->drop();
    ASSERT_TRUE(loaded);
    const scene::IMeshBuffer* written = loaded->getMesh(0)->getMeshBuffer(0u);
    ASSERT_EQ(written->getVertexType(), video::EVT_TANGENTS);
    const video::S3DVertexTangents& vertex = static_cast<const video::S3DVertexTangents*>(written->getVertices())[0];
    EXPECT_EQ(vertex.Pos, core::vector3df(5, 0, 0));
    EXPECT_EQ(vertex.Tangent, core::vector3df(-1, 0, 0)) << "turned, and as long as before";
    EXPECT_EQ(vertex.Binormal, core::vector3df(0, 0, 1));
}
