// Counts and sizes in mesh files that the files cannot hold: each loader fails or drops what
// they name without allocating beyond a small multiple of the file.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/scene/loaders/levelFileBuilders.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/loaders/ogreFileBuilders.h"
#include "tests/engine/scene/loaders/xFileBuilders.h"
#include "tests/support/allocationCounting.h"

using namespace meshfiletest;

namespace {

const u32 LIE = 0x7FFFFFF0;

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

void put32At(Bytes& bytes, size_t at, u32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<u8>(value >> (8 * i));
}

// The offset of the first run of these bytes.
size_t find(const Bytes& bytes, const Bytes& pattern)
{
    const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    EXPECT_NE(at, bytes.end());
    return static_cast<size_t>(at - bytes.begin());
}

leveltest::MY3DFile my3dWithPicture(u32 compression, u32 side, const Bytes& data)
{
    leveltest::MY3DFile file;
    file.materials[0].textures = {leveltest::my3dNamed("wall.bmp"),
                                  leveltest::my3dEmbedded(compression, leveltest::MY3DPixels24, side, side, data)};
    return file;
}

// An Ogre mesh whose shared vertex list of positions is used by many submeshes without
// indices: each would copy the whole list.
Bytes ogreSharedByManySubmeshes(u32 vertices, u32 submeshes)
{
    ogrefiletest::COgreWriter w(false);
    w.u16(0x1000).line("[MeshSerializer_v1.41]");
    w.begin(0x3000).byte(0);
    w.begin(0x5000).u32(vertices);
    w.begin(0x5100).begin(0x5110).u16(0).u16(2).u16(1).u16(0).u16(0).end().end();
    w.begin(0x5200).u16(0).u16(12).begin(0x5210);
    for (u32 v = 0; v < 3 * vertices; ++v)
        w.f32(static_cast<f32>(v));
    w.end().end();
    w.end();
    for (u32 s = 0; s < submeshes; ++s)
        w.begin(0x4000).line("").byte(1).u32(0).byte(0).end();
    w.end();
    return w.Out;
}

// Many materials of one name, each referred to by name many times in one list.
std::string xReferringManyTimes(u32 materials, u32 references)
{
    std::string text = xfiletest::TextHeader;
    for (u32 i = 0; i < materials; ++i)
        text += "Material m {1;1;1;1;;1;1;1;1;;1;1;1;;}\n";
    text += "Mesh {3;0;0;0;,1;0;0;,0;1;0;;1;3;0,1,2;;\nMeshMaterialList {1;1;0;;\n";
    for (u32 i = 0; i < references; ++i)
        text += "{m}\n";
    return text + "}\n}\n";
}

// Four vertices and that many faces of four corners.
std::string xQuads(u32 quads)
{
    std::string text = xfiletest::TextHeader;
    text += "Mesh {4;0;0;0;,1;0;0;,1;1;0;,0;1;0;;\n" + std::to_string(quads) + ";\n";
    for (u32 i = 0; i < quads; ++i)
        text += i + 1 < quads ? "4;0,1,2,3;,\n" : "4;0,1,2,3;;\n";
    return text + "}\n";
}

std::string dmfText()
{
    return leveltest::buildDMF(leveltest::DMFMap());
}

Bytes ogreIndexCountLie()
{
    ogrefiletest::SOgreMeshRecipe recipe;
    Bytes bytes = ogrefiletest::buildOgreMesh(recipe);
    // Header id and version line, the mesh chunk's header and flag, the submesh chunk's
    // header, its material line and the shared-vertices flag.
    put32At(bytes, 2 + recipe.Version.size() + 1 + 6 + 1 + 6 + recipe.Material.size() + 1 + 1, LIE);
    return bytes;
}

Bytes binaryXVertexCountLie()
{
    Bytes bytes = xfiletest::binaryModel();
    // The vertex count: a list of one integer, 5.
    put32At(bytes, find(bytes, {6, 0, 1, 0, 0, 0, 5, 0, 0, 0}) + 6, LIE);
    return bytes;
}

struct SLie
{
    const char* What;
    const char* FileName;
    std::function<Bytes()> Build;
    bool Refused;
    // What the load may allocate per byte of the file, beyond a fixed megabyte.
    u32 BytesPerFileByte;
    // Checks what a load that is not refused made of the file.
    std::function<void(scene::IAnimatedMesh*, size_t fileSize)> Check = nullptr;
};

// 2000 buffers; the first ones copy the 2048 shared vertices until four per file byte are
// copied, the rest are empty.
void expectSharedCopiesWithinBudget(scene::IAnimatedMesh* mesh, size_t fileSize)
{
    ASSERT_EQ(mesh->getMeshBufferCount(), 2000u);
    u32 copied = 0;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const u32 vertices = mesh->getMeshBuffer(b)->getVertexCount();
        EXPECT_TRUE(vertices == 2048 || vertices == 0) << b;
        EXPECT_TRUE(vertices == 0 || b * 2048 == copied) << "copies come first, at " << b;
        copied += vertices;
    }
    EXPECT_LE(copied, 4 * fileSize);
    EXPECT_GT(copied + 2048, 4 * fileSize);
}

// One buffer per material of the list: every material the first reference names, and no more
// than one per 16 bytes of the file.
void expectMaterialsWithinBudget(scene::IAnimatedMesh* mesh, size_t fileSize)
{
    EXPECT_GE(mesh->getMeshBufferCount(), 300u);
    EXPECT_LE(mesh->getMeshBufferCount(), fileSize / 16 + 1);
}

TEST(LyingHeaders, AreRefusedOrDroppedWithoutAllocatingWhatTheyClaim)
{
    const SLie lies[] = {
        {"CSM group count", "lie.csm",
         [] {
             Bytes bytes = leveltest::buildCSM(leveltest::triangleCSM());
             put32At(bytes, 4, LIE);
             return bytes;
         },
         true, 16},
        {"CSM lightmap size", "lie.csm",
         [] {
             leveltest::CSMLevel level = leveltest::triangleCSM();
             level.lightmaps[0] = leveltest::CSMLightmap{0x7FFFFFFF, 0x7FFFFFFF, {1, 2, 3}};
             return leveltest::buildCSM(level);
         },
         true, 16},
        {"DMF material count", "lie.dmf",
         [] { return bytesOf(replaced(dmfText(), "\r\n1\r\n0;wall", "\r\n2147483000\r\n0;wall")); }, true, 64},
        {"DMF vertex count", "lie.dmf",
         [] { return bytesOf(replaced(dmfText(), "box;x;1\r\n3\r\n", "box;x;1\r\n2147483000\r\n")); }, true, 64},
        {"MY3D raw picture of 8192 x 8192 in 3 bytes", "lie.my3d",
         [] { return leveltest::buildMY3D(my3dWithPicture(leveltest::MY3DNone, 8192, {1, 2, 3})); }, true, 16},
        {"MY3D run-length picture longer than its code", "lie.my3d",
         [] {
             return leveltest::buildMY3D(my3dWithPicture(
                 leveltest::MY3DRLE, 8192, leveltest::my3dRLEBlock({0x80 | 0x7F, 1}, 8192 * 8192 * 3)));
         },
         true, 16},
        {"MY3D runs covering less than the picture", "lie.my3d",
         [] { return leveltest::buildMY3D(my3dWithPicture(leveltest::MY3DRuns, 8192, {255, 0, 0, 0, 1, 2, 3})); },
         true, 16},
        {"Ogre vertex count", "lie.mesh",
         [] {
             ogrefiletest::SOgreMeshRecipe recipe;
             recipe.VertexCount = static_cast<s32>(LIE);
             return ogrefiletest::buildOgreMesh(recipe);
         },
         false, 64},
        {"Ogre index count", "lie.mesh", ogreIndexCountLie, false, 64},
        // Each copy of a shared list is legitimate; only a budget of the file's size bounds them.
        {"Ogre submeshes sharing one vertex list", "lie.mesh", [] { return ogreSharedByManySubmeshes(2048, 2000); },
         false, 160, expectSharedCopiesWithinBudget},
        // Built once they are all read, not once per chunk read.
        {"Ogre many mesh chunks", "lie.mesh", [] { return ogrefiletest::buildOgreMeshChunks(ogrefiletest::SOgreMeshRecipe(), 1000); }, false, 64},
        {"X text vertex count", "lie.x",
         [] { return bytesOf(replaced(xfiletest::TextModel, "Mesh quad {\n  5;", "Mesh quad {\n  2147483000;")); },
         false, 64},
        {"X text face corner count", "lie.x",
         [] { return bytesOf(replaced(xfiletest::TextModel, "  4;0,1,2,3;,", "  2147483000;0,1,2,3;,")); }, false, 64},
        // The index list grows with the faces, not face by face.
        {"X text faces of four corners", "lie.x", [] { return bytesOf(xQuads(20000)); }, false, 64},
        {"X material count in a long file", "lie.x",
         [] {
             return bytesOf(replaced(xfiletest::TextModel, "MeshMaterialList {\n   2;", "MeshMaterialList {\n   200000;")
                            + std::string(200000, ' '));
         },
         false, 64},
        {"X material named by many references", "lie.x", [] { return bytesOf(xReferringManyTimes(300, 3000)); }, false,
         160, expectMaterialsWithinBudget},
        {"X binary vertex count", "lie.x", binaryXVertexCountLie, false, 64},
        {"Tarn XML vertex and index counts", "lie.tarnmesh",
         [] {
             return bytesOf("<?xml version=\"1.0\"?><mesh version=\"1.0\"><buffer>"
                            "<vertices type=\"standard\" vertexCount=\"2147483000\">0 0 0 0 0 1 ffffffff 0 0</vertices>"
                            "<indices indexCount=\"2147483000\">0 0 0</indices></buffer></mesh>");
         },
         false, 64},
    };
    for (const SLie& lie : lies) {
        SCOPED_TRACE(lie.What);
        SSceneFixture scene;
        const Bytes bytes = lie.Build();
        tarn::test::AllocatedBytes = 0;
        tarn::test::CountAllocations = true;
        scene::IAnimatedMesh* mesh = scene.load(bytes, lie.FileName);
        tarn::test::CountAllocations = false;
        EXPECT_EQ(mesh == nullptr, lie.Refused);
        if (mesh && lie.Check)
            lie.Check(mesh, bytes.size());
        EXPECT_LE(tarn::test::AllocatedBytes.load(),
                  (1 << 20) + static_cast<long long>(lie.BytesPerFileByte) * static_cast<long long>(bytes.size()));
    }
}

} // namespace
