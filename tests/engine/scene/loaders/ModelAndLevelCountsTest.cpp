// Model and level files whose counts claim more than the file holds, or whose records share
// their data many times over: each load fails cleanly, or keeps what the file really holds,
// and allocates in proportion to the file's size, never what its counts claim.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CAllocationOwner.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "tests/engine/scene/effects/bspFileBuilder.h"
#include "tests/engine/scene/loaders/b3dFileBuilder.h"
#include "tests/engine/scene/loaders/levelFileBuilders.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/loaders/ms3dFileBuilder.h"
#include "tests/engine/scene/loaders/octFileBuilder.h"
#include "tests/engine/scene/loaders/ogreFileBuilders.h"
#include "tests/engine/scene/loaders/xFileBuilders.h"
#include "tests/engine/scene/modelFileBuilders.h"
#include "tests/engine/scene/sceneTestHelpers.h"
#include "tests/support/allocationCounting.h"
#include "tests/support/testAllocationOwner.h"

using namespace scenetest;

namespace {

const u32 Lie = 0x7FFFFFF0;

// What a load may allocate in all, freed or kept, for a file of that size: the copies of its
// records, the meshes built of them and the arrays grown on the way.
long long allocationAllowance(size_t fileSize)
{
    return 40 * static_cast<long long>(fileSize) + (1 << 20);
}

struct SCountCase
{
    std::string Name;
    const char* FileName;
    Bytes File;
    // Whether what the file really holds still loads.
    bool Loads;
};

Bytes with32(Bytes bytes, size_t at, u32 value)
{
    set32(bytes, at, value);
    return bytes;
}

Bytes with16(Bytes bytes, size_t at, u16 value)
{
    bytes[at] = static_cast<u8>(value);
    bytes[at + 1] = static_cast<u8>(value >> 8);
    return bytes;
}

// One frame; every surface takes its texture coordinates, vertices and one triangle from the
// same block of zeros after the header, reached by negative offsets.
Bytes md3SharingSurfaces(u32 surfaces, u32 vertices)
{
    const u32 block = 108;
    const u32 first = block + 16 * vertices + 12;
    Bytes out;
    putName(out, "IDP3", 4);
    put32(out, 15);
    putName(out, "model", 64);
    for (u32 field : {0u, 1u, 0u, surfaces, 0u, block, block, first, 0u})
        put32(out, field);
    out.resize(first, 0);
    for (u32 s = 0; s < surfaces; ++s) {
        const s64 at = first + 108 * s64(s);
        putName(out, "IDP3", 4);
        putName(out, "shared", 64);
        for (s64 field : {s64(0), s64(1), s64(0), s64(vertices), s64(1), block + 16 * s64(vertices) - at, s64(0),
                          block - at, block + 8 * s64(vertices) - at, s64(108)})
            put32(out, static_cast<u32>(field));
    }
    return out;
}

void addMD2Cases(std::vector<SCountCase>& cases)
{
    const Bytes md2 = buildMD2(triangleMD2({"stand01", "stand02"}, {0, 1}));
    const std::pair<const char*, size_t> fields[] = {
        {"vertex count", 24}, {"texture coordinate count", 28}, {"triangle count", 32}, {"frame count", 40}};
    for (const auto& field : fields)
        cases.push_back({std::string("MD2 ") + field.first, "lying.md2", with32(md2, field.second, Lie), false});
    // 64 KB that would build 108 MB.
    MD2Model repeated = triangleMD2(std::vector<std::string>(1000, "run"), std::vector<f32>(1000, 0.f));
    for (u32 copy = 0; copy < 1000; ++copy)
        repeated.triangles.insert(repeated.triangles.end(), {0, 0, 0, 0, 0, 0});
    cases.push_back({"MD2 frames of triangles repeating one vertex", "repeated.md2", buildMD2(repeated), false});
}

void addMD3Cases(std::vector<SCountCase>& cases)
{
    const Bytes md3 = buildMD3(twoFrameMD3());
    // The surface header follows the 108-byte header and two 112-byte tags.
    const size_t surface = 108 + 2 * 112 + 68;
    const std::pair<const char*, size_t> fields[] = {{"frame count", 76},
                                                     {"tag count", 80},
                                                     {"surface count", 84},
                                                     {"shader count", surface + 8},
                                                     {"vertex count", surface + 12},
                                                     {"triangle count", surface + 16}};
    for (const auto& field : fields)
        cases.push_back({std::string("MD3 ") + field.first, "lying.md3", with32(md3, field.second, Lie), false});
    cases.push_back({"MD3 surfaces sharing their parts", "shared.md3", md3SharingSurfaces(256, 4096), false});
}

void addBSPCases(std::vector<SCountCase>& cases)
{
    BSPFile quad;
    quad.addQuad(1, -1, -1);
    const Bytes level = quad.bytes();
    // A lump's length is the second number of its directory entry, after the 8-byte header.
    cases.push_back({"BSP vertex lump length", "lying.bsp", with32(level, 8 + 10 * 8 + 4, Lie), false});
    cases.push_back({"BSP face lump length", "lying.bsp", with32(level, 8 + 13 * 8 + 4, Lie), false});

    BSPFile sharedVertices;
    sharedVertices.addGrid(50, 40);
    for (s32 texture = 0; texture < 300; ++texture) {
        sharedVertices.Textures.push_back("t" + std::to_string(texture));
        BSPFace face;
        face.Texture = texture;
        face.VertexCount = 2000;
        face.MeshVertexCount = 3;
        sharedVertices.Faces.push_back(face);
    }
    sharedVertices.MeshVertices = {0, 1, 2};
    cases.push_back({"BSP faces sharing vertices", "shared.bsp", sharedVertices.bytes(), true});

    BSPFile sharedIndices;
    sharedIndices.addGrid(1, 1);
    sharedIndices.MeshVertices.assign(20000, 0);
    BSPFace fan;
    fan.VertexCount = 1;
    fan.MeshVertexCount = 20000;
    sharedIndices.Faces.assign(500, fan);
    cases.push_back({"BSP faces sharing mesh vertices", "shared.bsp", sharedIndices.bytes(), true});

    // The texture lump is the lightmap lump read again: thousands of textures by ten lightmaps.
    BSPFile grid;
    grid.Lightmaps.assign(10, {0, 0, 0});
    Bytes gridBytes = grid.bytes();
    std::copy(gridBytes.begin() + 8 + 14 * 8, gridBytes.begin() + 8 + 15 * 8, gridBytes.begin() + 8 + 1 * 8);
    cases.push_back({"BSP textures by lightmaps", "grid.bsp", gridBytes, true});
}

void addB3DCases(std::vector<SCountCase>& cases)
{
    B3DBrush brush;
    brush.textures = {-1};
    cases.push_back({"B3D brush texture count", "lying.b3d",
                     b3dFile(b3dBrushes(static_cast<s32>(Lie), {brush})), false});
    const Bytes node = b3dNode("root", {0, 0, 0}, b3dMesh(-1, joined({b3dTriangleVertices(),
                                                                      b3dTriangles(-1, {0, 1, 2})})));
    // The node's size, after the file's header, version and the node's tag.
    cases.push_back({"B3D chunk size", "lying.b3d", with32(b3dFile(node), 8 + 4 + 4, Lie), true});
}

void addMS3DCases(std::vector<SCountCase>& cases)
{
    const Bytes ms3d = buildMS3D(triangleMS3D());
    // Three 15-byte vertices after the 14-byte header and their count, one 70-byte triangle.
    const size_t triangles = 16 + 3 * 15;
    const std::pair<const char*, size_t> fields[] = {
        {"vertex count", 14}, {"triangle count", triangles}, {"group count", triangles + 2 + 70}};
    for (const auto& field : fields)
        cases.push_back({std::string("MS3D ") + field.first, "lying.ms3d", with16(ms3d, field.second, 0xFFFF), false});
}

void addSTLCases(std::vector<SCountCase>& cases)
{
    Bytes stl(80, 'b');
    put32(stl, Lie);
    for (f32 value : {0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f})
        putFloat(stl, value);
    put16(stl, 0);
    cases.push_back({"STL triangle count", "lying.stl", stl, true});
}

void addOCTCases(std::vector<SCountCase>& cases)
{
    OCTLevel quad = quadOCT(-1, 0);
    quad.lightmaps.push_back(OCTLightmap{0, {0, 0, 0}});
    const Bytes oct = buildOCT(quad);
    const char* const fields[] = {"vertex count", "face count", "texture count", "lightmap count"};
    for (u32 i = 0; i < 4; ++i)
        cases.push_back({std::string("OCT ") + fields[i], "lying.oct", with32(oct, 4 * i, Lie), false});

    OCTLevel shared;
    shared.vertices.assign(1000, OCTVertex{{0, 0}, {0, 0}, {0, 0, 0}});
    shared.faces.assign(2000, OCTFace{0, 1000, -1, -1});
    cases.push_back({"OCT faces sharing vertices", "shared.oct", buildOCT(shared), false});
}

void addLMTSCases(std::vector<SCountCase>& cases)
{
    const Bytes lmts = leveltest::buildLMTS(leveltest::LMTSFile());
    cases.push_back({"LMTS texture count", "lying.lmts", with16(lmts, 12, 0xFFFF), false});
    cases.push_back({"LMTS subset count", "lying.lmts", with16(lmts, 14, 0xFFFF), false});
    cases.push_back({"LMTS triangle count", "lying.lmts", with32(lmts, 16, Lie), false});

    leveltest::LMTSFile shared;
    shared.vertices.assign(3000, std::array<f32, 7>{});
    shared.subsets.assign(1000, leveltest::LMTSSubset{0, 1000, 0, 1});
    cases.push_back({"LMTS subsets sharing triangles", "shared.lmts", leveltest::buildLMTS(shared), false});
}

std::vector<SCountCase> countCases()
{
    std::vector<SCountCase> cases;
    addMD2Cases(cases);
    addMD3Cases(cases);
    addBSPCases(cases);
    addB3DCases(cases);
    addMS3DCases(cases);
    addSTLCases(cases);
    addOCTCases(cases);
    addLMTSCases(cases);
    return cases;
}

TEST(ModelAndLevelCounts, LoadsAllocateInProportionToTheFileWhateverItsCountsClaim)
{
    for (const SCountCase& c : countCases()) {
        SCOPED_TRACE(c.Name);
        meshfiletest::SSceneFixture scene;
        CLogCapture log;
        io::IReadFile* file = scene.memoryFile(c.File, c.FileName);
        tarn::test::AllocatedBytes = 0;
        scene::IAnimatedMesh* mesh = nullptr;
        tarn::test::allocationsOf([&] { mesh = scene.Manager->getMesh(file); });
        file->drop();
        EXPECT_EQ(mesh != nullptr, c.Loads);
        EXPECT_LT(tarn::test::AllocatedBytes.load(), allocationAllowance(c.File.size()));
    }
}

// A text mesh of count vertices and one triangle.
std::string xVertices(u32 count)
{
    std::string text = std::string(xfiletest::TextHeader) + "Mesh m {\n" + std::to_string(count) + ";\n";
    for (u32 v = 1; v < count; ++v)
        text += "0;0;0;,\n";
    return text + "0;0;0;;\n1;\n3;0,1,2;;\n}\n";
}

// The same in binary tokens, a list of three floats for each vertex.
Bytes binaryXVertices(u32 count)
{
    xfiletest::CBinaryXWriter x;
    x.object("Mesh", "m").ints({count});
    for (u32 v = 0; v < count; ++v)
        x.floats({0, 0, 0});
    x.ints({1, 3, 0, 1, 2}).close();
    return x.Out;
}

// A 64 x 64 picture of one run: 7 bytes that make 12 KB of pixels.
leveltest::MY3DFile my3dRunPicture()
{
    leveltest::MY3DFile file;
    file.materials[0].textures = {
        leveltest::my3dEmbedded(leveltest::MY3DRuns, leveltest::MY3DPixels24, 64, 64, {0x00, 0x10, 0, 0, 1, 2, 3})};
    return file;
}

// Small files of the other formats, each past the owner's room once read or built; most are
// within it as files (an OBJ polygon's 60 corners, a MY3D picture's runs of 7 bytes).
std::vector<SCountCase> roomyTextAndSceneCases()
{
    std::string polygon = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf";
    for (u32 corner = 0; corner < 60; ++corner)
        polygon += " " + std::to_string(corner % 3 + 1);
    ogrefiletest::SOgreMeshRecipe ogre;
    ogre.Positions.assign(3 * 115, 0.f);
    ogre.Normals.assign(3 * 115, 0.f);
    ogre.TexCoordSets = {std::vector<f32>(2 * 115, 0.f)};
    leveltest::CSMLevel csm = leveltest::triangleCSM();
    csm.meshes[0][0].vertices.resize(100, leveltest::csmVertex(0, 0, 0));
    leveltest::DMFMap dmf;
    dmf.objects[0].vertices.resize(200, "0;0;0");
    leveltest::DMFMap fields;
    for (u32 field = 0; field < 1000; ++field)
        fields.objects[0].vertices[0] += ";0";
    leveltest::MY3DFile faces;
    faces.meshes[0].faces.assign(200, {0, 1, 2});
    std::string vertices;
    for (u32 v = 0; v < 40; ++v)
        vertices += "0 0 0 0 0 1 ffffffff 0 0\n";
    const std::string xml = "<?xml version=\"1.0\"?><mesh version=\"1.0\"><buffer><vertices type=\"standard\" "
                            "vertexCount=\"40\">" + vertices + "</vertices><indices indexCount=\"3\">0 1 2</indices>"
                            "</buffer></mesh>";
    return {{"OBJ polygon of 60 corners", "roomy.obj", meshfiletest::bytesOf(polygon + "\n"), false},
            {"X text", "roomy.x", meshfiletest::bytesOf(xVertices(120)), false},
            {"X binary", "roomy.x", binaryXVertices(120), false},
            {"Ogre", "roomy.mesh", ogrefiletest::buildOgreMesh(ogre), false},
            {"CSM", "roomy.csm", leveltest::buildCSM(csm), false},
            {"DMF lines", "roomy.dmf", meshfiletest::bytesOf(leveltest::buildDMF(dmf)), false},
            {"DMF line of 1000 fields", "roomy.dmf", meshfiletest::bytesOf(leveltest::buildDMF(fields)), false},
            {"MY3D faces", "roomy.my3d", leveltest::buildMY3D(faces), false},
            {"MY3D run-length picture", "roomy.my3d", leveltest::buildMY3D(my3dRunPicture()), false},
            {"XML", "roomy.xml", meshfiletest::bytesOf(xml), false}};
}

// Small files of every format, each larger than the owner's room once read or built.
std::vector<SCountCase> roomyCases()
{
    OCTLevel quads = quadOCT(-1, 0);
    quads.faces.assign(200, OCTFace{0, 4, -1, 0});
    quads.lightmaps.push_back(OCTLightmap{0, {0, 0, 0}});
    leveltest::LMTSFile triangles;
    triangles.vertices.assign(300, std::array<f32, 7>{});
    triangles.subsets = {{0, 100, 0, 1}};
    MD2Model frames = triangleMD2(std::vector<std::string>(20, "run"), std::vector<f32>(20, 0.f));
    for (u32 copy = 0; copy < 10; ++copy)
        frames.triangles.insert(frames.triangles.end(), {0, 1, 2, 0, 1, 2});
    MD3Model surface = twoFrameMD3();
    surface.surfaces[0].vertexCount = 200;
    surface.surfaces[0].texCoords.assign(400, 0.f);
    surface.surfaces[0].vertices.assign(2 * 200 * 4, 0);
    BSPFile level;
    level.Lightmaps.push_back({0, 0, 0});
    MS3DModel model = triangleMS3D();
    model.joints.assign(50, MS3DJoint());
    Bytes stl(84, 'b');
    stl.resize(84 + 50 * 100, 0);
    std::vector<SCountCase> cases{
        {"MD2", "roomy.md2", buildMD2(frames), false},
        {"MD3", "roomy.md3", buildMD3(surface), false},
        {"BSP", "roomy.bsp", level.bytes(), false},
        {"B3D", "roomy.b3d", b3dFile(b3dTextures(std::vector<B3DTexture>(200))), false},
        {"MS3D", "roomy.ms3d", buildMS3D(model), false},
        {"STL", "roomy.stl", stl, false},
        {"OCT", "roomy.oct", buildOCT(quads), false},
        {"LMTS", "roomy.lmts", leveltest::buildLMTS(triangles), false}};
    for (SCountCase& c : roomyTextAndSceneCases())
        cases.push_back(std::move(c));
    return cases;
}

// Where allocations are counted for an owner, a load whose file or built mesh its owner has
// no room for fails before it allocates them, and the thread's refusals tell why.
TEST(ModelAndLevelCounts, ALoadTheOwnerHasNoRoomForIsRefusedAndCounted)
{
    core::CAllocationOwner::install({tarn::test::switchTestOwner, tarn::test::hasFewKilobytes});
    for (const SCountCase& c : roomyCases()) {
        SCOPED_TRACE(c.Name);
        meshfiletest::SSceneFixture scene;
        CLogCapture log;
        const u64 refusedBefore = core::CAllocationOwner::refusals();
        EXPECT_NE(scene.load(c.File, c.FileName), nullptr) << "without an owner";
        EXPECT_EQ(core::CAllocationOwner::refusals(), refusedBefore);
        scene.Manager->getMeshCache()->clear();
        {
            const core::CAllocationOwner owner(7);
            EXPECT_EQ(scene.load(c.File, c.FileName), nullptr);
        }
        EXPECT_GT(core::CAllocationOwner::refusals(), refusedBefore);
    }
    core::CAllocationOwner::install({nullptr, nullptr});
}

} // namespace
