// Writes the mesh loader fuzzer's seeds into the folder named by the first argument
// (tests/data/fuzz/models): small models and levels built byte by byte, meshes written by
// the mesh writers, .x models in text and binary, and Ogre meshes with their material
// scripts and skeletons. Each seed begins with the byte that picks its loader.
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/scene/loaders/b3dFileBuilder.h"
#include "tests/engine/scene/loaders/levelFileBuilders.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/loaders/ms3dFileBuilder.h"
#include "tests/engine/scene/loaders/octFileBuilder.h"
#include "tests/engine/scene/loaders/ogreFileBuilders.h"
#include "tests/engine/scene/loaders/xFileBuilders.h"
#include "tests/engine/scene/modelFileBuilders.h"

using namespace scenetest;

namespace {

// Positions in the fuzz target's file name table.
enum ESeedLoader : u8
{
    ESL_MD2 = 0,
    ESL_MD3 = 1,
    ESL_STL = 2,
    ESL_OBJ = 3,
    ESL_TARN_MESH = 4,
    ESL_OCT = 5,
    ESL_B3D = 6,
    ESL_MS3D = 7,
    ESL_X = 8,
    ESL_OGRE = 9,
    ESL_OGRE_MATERIAL = 10,
    ESL_OGRE_SKELETON = 11,
    ESL_CSM = 12,
    ESL_LMTS = 13,
    ESL_MY3D = 14,
    ESL_DMF = 15
};

const char* const HandMadeOBJ = "# corners of every form\nmtllib none.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                "vt 0 0\nvt 1 1\nvn 0 0 1\ng side\ns 1\nusemtl none\n"
                                "f 1/1/1 2/2/1 3/1/1 4/2/1\nf -1//-1 -2//-1 -3//-1\nf 1/2 2/1 4/1\nf 1 3 4\n";

void write(const std::string& folder, const char* name, ESeedLoader loader, const Bytes& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.put(static_cast<char>(loader));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An Ogre mesh with the file beside it, as the fuzz target splits them: the mesh's length
// as a little-endian u16, the mesh, the companion.
Bytes withCompanion(const Bytes& mesh, const Bytes& companion)
{
    Bytes out;
    put16(out, static_cast<u16>(mesh.size()));
    out.insert(out.end(), mesh.begin(), mesh.end());
    out.insert(out.end(), companion.begin(), companion.end());
    return out;
}

void writeOgreSeeds(const std::string& folder)
{
    using namespace ogrefiletest;
    SOgreMeshRecipe little;
    write(folder, "quad-little.mesh", ESL_OGRE, buildOgreMesh(little));
    SOgreMeshRecipe big;
    big.BigEndian = true;
    big.TexCoordSets.push_back({0.5f, 0.25f, 1, 1, 1, 1, 1, 1});
    big.UnknownChunk = true;
    write(folder, "quad-big-two-sets.mesh", ESL_OGRE, buildOgreMesh(big));
    const std::string script = std::string(SampleMaterialScript)
                               + "vertex_program v cg\n{\n source v.cg\n}\nmaterial Blue\n{\n technique t\n {\n"
                                 "  pass p\n  {\n   ambient vertexcolour\n   specular 1 1 1 0.5 30\n"
                                 "   depth_func less\n   alpha_rejection greater 128\n   texture_unit u\n   {\n"
                                 "    texture blue.png 2d 0 alpha\n    filtering linear linear point\n"
                                 "    max_anisotropy 4\n    colour_op alpha_blend\n   }\n  }\n }\n}\n";
    write(folder, "quad.material", ESL_OGRE_MATERIAL,
          withCompanion(buildOgreMesh(little), meshfiletest::bytesOf(script)));
    SOgreMeshRecipe weighted;
    weighted.BoneAssignments = {{1, 1, 0.5f}, {2, 1, 1.0f}};
    write(folder, "quad.skeleton", ESL_OGRE_SKELETON,
          withCompanion(buildOgreMesh(weighted), buildOgreSkeleton(false, twoAnimations())));
}

void writeMeshFileSeeds(const std::string& folder)
{
    meshfiletest::SSceneFixture scene;
    scene::SMesh* quad = meshfiletest::sampleQuadMesh();
    write(folder, "quad-text.stl", ESL_STL, scene.write(scene::EMWT_STL, quad));
    write(folder, "quad-binary.stl", ESL_STL, scene.write(scene::EMWT_STL, quad, scene::EMWF_WRITE_BINARY));
    // The OBJ writer puts its material file beside the mesh file: keep it out of the corpus.
    const std::string objName = (std::filesystem::temp_directory_path() / "tarn_seed_quad.obj").string();
    write(folder, "quad.obj", ESL_OBJ, scene.write(scene::EMWT_OBJ, quad, 0, objName.c_str()));
    std::filesystem::remove(std::filesystem::temp_directory_path() / "tarn_seed_quad.mtl");
    write(folder, "corner-forms.obj", ESL_OBJ, meshfiletest::bytesOf(HandMadeOBJ));
    write(folder, "quad.tarnmesh", ESL_TARN_MESH, scene.write(scene::EMWT_TARN_MESH, quad));
    quad->drop();
}

// Lightmap records (49,156 bytes each) are left out: the corpus test replays every cut of
// every seed.
void writeLevelSeeds(const std::string& folder)
{
    OCTLevel level = quadOCT(0, -1);
    level.vertices.push_back(OCTVertex{{0, 0}, {0, 0}, {-1, 0.5f, 0}});
    level.faces.push_back(OCTFace{0, 5, 1000, -2});
    level.faces.push_back(OCTFace{3, 4, -1, -1});
    level.textures.push_back(OCTTexture{0, "textures\\wall.bmp"});
    level.lightCount = 1;
    write(folder, "textured-faces.oct", ESL_OCT, buildOCT(level));
}

// Textures, two brushes, a node with a two-buffer mesh, a weighted bone with keys.
void writeSkinnedModelSeeds(const std::string& folder)
{
    B3DBrush brush;
    brush.rgba[3] = 0.5f;
    brush.textures = {0, 1};
    const Bytes materials = joined({b3dTextures({B3DTexture{"wall.png", 0x10009}, B3DTexture{"light.png", 0x30, 5}}),
                                    b3dBrushes(2, {brush, B3DBrush{{1, 1, 1, 1}, 1, 0x15, {1, -1}}})});
    const Bytes vertices = b3dVertices(3, 2, 2, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0,
                                                 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0,
                                                 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 0.5f, 0.5f});
    const Bytes mesh = b3dMesh(0, joined({vertices, b3dTriangles(-1, {0, 1, 2}), b3dTriangles(1, {2, 1, 0})}));
    const Bytes bone = b3dNode("bone", {0, 1, 0}, joined({b3dBones({{0, 0.5f}, {2, 1.0f}}),
                                                         b3dKeys(7, {{0, {0, 0, 0, 1, 1, 1, 1, 0, 0, 0}},
                                                                     {5, {1, 0, 0, 2, 2, 2, 0, 1, 0, 0}}}),
                                                         b3dChunk("ANIM", Bytes(12, 0))}));
    write(folder, "skinned.b3d", ESL_B3D, b3dFile(joined({materials, b3dNode("root", {1, 2, 3}, joined({mesh, bone}))})));

    MS3DModel model = triangleMS3D();
    model.vertices[0].bone = 0;
    model.vertices.push_back(MS3DVertex{{1, 1, 1}, 1});
    model.triangles.push_back(MS3DTriangle{{1, 3, 2}, {0, 0, 1, 0, 0, 1, 0, 0, 1}, {1, 1, 0}, {0, 1, 1}, 1});
    model.groups.push_back(MS3DGroup{{1}, 1});
    model.materials = {MS3DMaterial{{1, 0, 0, 1}, " skin.png\r\n"}, MS3DMaterial{{0, 1, 0, 0.5f}, ""}};
    model.joints = {MS3DJoint{"root", "", {0, 0, 0}, {0, 0, 0}, {MS3DKey{0, {0, 0, 0}}}, {MS3DKey{1, {1, 0, 0}}}},
                    MS3DJoint{"arm", "root", {0.5f, 0, 0}, {1, 2, 3}, {MS3DKey{1, {0, 1, 0}}}, {}}};
    model.extension = true;
    model.weights = {MS3DWeights{{1, -1, -1}, {50, 50, 0}}, MS3DWeights{{-1, -1, 1}, {0, 0, 0}},
                     MS3DWeights{{-1, -1, -1}, {0, 0, 0}}, MS3DWeights{{0, -1, -1}, {100, 0, 0}}};
    write(folder, "skinned.ms3d", ESL_MS3D, buildMS3D(model));
}

// CSM, LMTS, MY3D and DMF levels with lightmaps, several materials and broken parts.
void writeLightmappedLevelSeeds(const std::string& folder)
{
    using namespace leveltest;
    write(folder, "triangle.csm", ESL_CSM, buildCSM(triangleCSM()));
    CSMLevel two = triangleCSM();
    two.version = 5;
    two.lightmaps.push_back(CSMLightmap{1, 1, {0x80FF0000u}});
    two.meshes.push_back(two.meshes[0]);
    two.meshes[1][0].lightmapIndex = 2;
    write(folder, "visgroups.csm", ESL_CSM, buildCSM(two));

    write(folder, "subsets.lmts", ESL_LMTS, buildLMTS(LMTSFile()));
    LMTSFile swapped;
    swapped.byteSwapped = true;
    swapped.headerSize = 28;
    swapped.subsetSize = 14;
    swapped.vertexSize = 30;
    write(folder, "swapped.lmts", ESL_LMTS, buildLMTS(swapped));

    MY3DFile my3d;
    my3d.materials[0].textures = {my3dNamed("wall.bmp"), my3dNamed("wall_lm.bmp")};
    MY3DMaterial glass;
    glass.name = "AlphaChannel-glass";
    glass.index = 1;
    glass.transparency = 0.25f;
    glass.textures = {my3dEmbedded(MY3DRLE, MY3DPixels24, 2, 1, my3dRLEBlock({0x85, 0x7F}, 6)),
                      my3dEmbedded(MY3DRuns, MY3DPixels16, 2, 1, {2, 0, 0, 0, 0x21, 0x84})};
    MY3DMaterial reflecting;
    reflecting.index = 2;
    reflecting.textures = {my3dNamed("a.bmp"), my3dNamed("b.bmp"),
                           my3dEmbedded(MY3DNone, MY3DPixels16, 1, 1, {0xFF, 0xFF})};
    my3d.materials = {my3d.materials[0], glass, reflecting};
    MY3DMesh second;
    second.materialIndex = 1;
    second.channels.push_back(second.channels[0]);
    second.channels.push_back(second.channels[0]);
    MY3DMesh third = second;
    third.materialIndex = 2;
    my3d.meshes = {MY3DMesh(), second, third};
    write(folder, "materials.my3d", ESL_MY3D, buildMY3D(my3d));

    DMFMap dmf;
    dmf.materials.push_back("1;glass;x;1;x;1,8000ff00,4;x");
    DMFObject pentagon;
    pentagon.vertices = {"0;0;0", "1;0;0", "2;1;0", "1;2;0", "0;1;0"};
    pentagon.faces = {"5;1;0;1;2;3;4;0;0;1;0;1;1;0;1;0;0;0;0;1;0;1;1;0;1;0;0"};
    DMFObject water;
    water.name = "water_lake";
    water.flag = "0";
    dmf.objects = {DMFObject(), pentagon, water};
    write(folder, "map.dmf", ESL_DMF, meshfiletest::bytesOf(buildDMF(dmf)));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const std::string folder = argv[1];
    write(folder, "two-frames.md2", ESL_MD2, buildMD2(triangleMD2({"stand01", "stand02"}, {0, 4})));
    write(folder, "named-ranges.md2", ESL_MD2, buildMD2(triangleMD2({"run1", "run2", "7", "", "jump"}, {0, 1, 2, 3, 4})));
    write(folder, "tagged.md3", ESL_MD3, buildMD3(twoFrameMD3()));
    MD3Model still = twoFrameMD3();
    still.frameCount = 0;
    still.tags.clear();
    still.surfaces[0].vertices.clear();
    write(folder, "no-frames.md3", ESL_MD3, buildMD3(still));
    writeMeshFileSeeds(folder);
    writeLevelSeeds(folder);
    writeSkinnedModelSeeds(folder);
    write(folder, "model-text.x", ESL_X, meshfiletest::bytesOf(xfiletest::TextModel));
    write(folder, "model-binary.x", ESL_X, xfiletest::binaryModel());
    write(folder, "model-binary-64.x", ESL_X, xfiletest::binaryModel("0064"));
    writeOgreSeeds(folder);
    writeLightmappedLevelSeeds(folder);
    return 0;
}
