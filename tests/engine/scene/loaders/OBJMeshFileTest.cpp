// The OBJ loader with its MTL reader, and the OBJ writer with its MTL file.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/IAttributes.h"
#include "engine/scene/loaders/COBJMeshFileLoader.h"
#include "engine/video/EMaterialTypes.h"
#include "tests/engine/io/testFiles.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/sceneTestHelpers.h"

using namespace meshfiletest;
using scenetest::expectValidIndices;
using scenetest::expectVectorNear;
using scenetest::indicesOf;

namespace {

const char* const SquareOBJ = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

class OBJMeshFileTest : public ::testing::Test
{
protected:
    OBJMeshFileTest() : Loader(Scene.Manager, Scene.FileSystem) {}

    ~OBJMeshFileTest() override
    {
        for (scene::IAnimatedMesh* mesh : Loaded)
            mesh->drop();
    }

    // The OBJ text loaded as a file in the scratch folder, beside its material files.
    scene::IAnimatedMesh* load(const std::string& text)
    {
        scene::IAnimatedMesh* mesh = Scene.loadWith(&Loader, bytesOf(text), objPath().c_str());
        if (mesh)
            Loaded.push_back(mesh);
        return mesh;
    }

    void writeMTL(const std::string& text) { Folder.writeFile("materials.mtl", bytesOf(text)); }

    std::string objPath() const { return (Folder.path() / "model.obj").string(); }

    std::string readFolderFile(const std::string& name) const
    {
        std::ifstream in(Folder.path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    tarn::test::ScratchFolder Folder;
    SSceneFixture Scene;
    scene::COBJMeshFileLoader Loader;
    std::vector<scene::IAnimatedMesh*> Loaded;
};

const video::S3DVertex& objVertexOf(const scene::IMeshBuffer* buffer, u32 i)
{
    return static_cast<const video::S3DVertex*>(buffer->getVertices())[i];
}

TEST_F(OBJMeshFileTest, QuadFaceIsAReversedFanWithXNegated)
{
    scene::IAnimatedMesh* mesh = load(std::string(SquareOBJ) + "vt 0.25 0.75\nf 1/1 2/1 3/1 4/1\n");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_OBJ);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0u);
    ASSERT_EQ(buffer->getVertexCount(), 4u);
    EXPECT_EQ(indicesOf(buffer), (std::vector<u16>{2, 1, 0, 3, 2, 0}));
    expectVectorNear(buffer->getPosition(1), core::vector3df(-1, 0, 0));
    EXPECT_FLOAT_EQ(buffer->getTCoords(0).X, 0.25f);
    EXPECT_FLOAT_EQ(buffer->getTCoords(0).Y, 0.25f);
    EXPECT_EQ(objVertexOf(buffer, 0).Color.color, 0xFFCCCCCCu);
    // No normal index: the buffer's normals are recomputed from the faces.
    expectVectorNear(buffer->getNormal(0), core::plane3df(buffer->getPosition(2), buffer->getPosition(1),
                                                          buffer->getPosition(0)).Normal);
}

TEST_F(OBJMeshFileTest, FaceCornersAndBadIndices)
{
    struct SCase
    {
        const char* What;
        std::string Faces;
        u32 Indices; // 0: no mesh
    };
    const SCase cases[] = {
        {"position past the list", "f 9 1 2\n", 0},
        {"texture index past the list", "vt 0 0\nf 1/2 2/1 3/1\n", 0},
        {"negative indices count back", "f -1 -2 -3\n", 3},
        {"normal index past the list keeps the previous normal", "vn 0 0 1\nf 1//1 2//7 3//1\n", 3},
        {"corner field over 15 digits is cut", "f 0000000000000000001 2 3\n", 0},
        {"two corners add no triangle", "f 1 2\n", 0},
        {"a dropped face leaves the good one", "f 1 2 99\nf 1 2 3\n", 3},
        {"file cut inside a face", "f 1 2", 0},
        {"zero bytes inside a face", std::string("f 1 2 3\0 4\n", 11), 6},
        {"tabs between corners", "f 1\t2\t3\r\n", 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        scene::IAnimatedMesh* mesh = load(SquareOBJ + c.Faces);
        if (!c.Indices) {
            EXPECT_FALSE(mesh);
            continue;
        }
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->getMeshBuffer(0u)->getIndexCount(), c.Indices);
        expectValidIndices(mesh);
    }
    EXPECT_FALSE(load(""));
}

TEST_F(OBJMeshFileTest, NormalIndexOutOfRangeKeepsThePreviousCornersNormal)
{
    scene::IAnimatedMesh* mesh = load(std::string(SquareOBJ) + "vn 0 0 1\nf 1//1 2//7 3//1\n");
    ASSERT_TRUE(mesh);
    const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0u);
    for (u32 i = 0; i < buffer->getVertexCount(); ++i)
        expectVectorNear(buffer->getNormal(i), core::vector3df(0, 0, 1));
}

TEST_F(OBJMeshFileTest, MaterialLibraryColoursTransparencyAndShininess)
{
    writeMTL("newmtl red\nKd 1 0.5 0\nd 0.5\nNs 100\nKa 0.2 0.2 0.2\n\nnewmtl plain\n");
    scene::IAnimatedMesh* mesh = load(std::string("mtllib materials.mtl\n") + SquareOBJ
                                      + "usemtl red\nf 1 2 3\nusemtl unknown\nf 1 3 4\nusemtl plain\nf 2 3 4\n");
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    const video::SMaterial& red = mesh->getMeshBuffer(0u)->getMaterial();
    EXPECT_EQ(red.DiffuseColor.color, 0x7FFF7F00u);
    EXPECT_EQ(red.MaterialType, static_cast<u32>(video::EMT_TRANSPARENT_VERTEX_ALPHA));
    EXPECT_FLOAT_EQ(red.Shininess, 12.8f);
    EXPECT_EQ(red.AmbientColor.color, 0xFF333333u);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getIndexCount(), 6u) << "an unknown material keeps the current one";
    EXPECT_EQ(objVertexOf(mesh->getMeshBuffer(0u), 0).Color.color, 0x7FFF7F00u);
    EXPECT_EQ(mesh->getMeshBuffer(1u)->getMaterial().MaterialType, static_cast<u32>(video::EMT_SOLID));
}

TEST_F(OBJMeshFileTest, GroupsSplitBuffersUnlessIgnored)
{
    writeMTL("newmtl red\nKd 1 0 0\n");
    const std::string text = std::string("mtllib materials.mtl\n") + SquareOBJ
                              + "g a\nusemtl red\nf 1 2 3\ng b\nf 1 3 4\nusemtl red\nf 2 3 4\n";
    for (bool ignoreGroups : {false, true}) {
        SCOPED_TRACE(ignoreGroups);
        Scene.Manager->getParameters()->setAttribute("OBJ_IgnoreGroups", ignoreGroups);
        scene::IAnimatedMesh* mesh = load(text);
        ASSERT_TRUE(mesh);
        if (ignoreGroups) {
            ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
            EXPECT_EQ(mesh->getMeshBuffer(0u)->getIndexCount(), 9u);
            continue;
        }
        ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
        EXPECT_EQ(mesh->getMeshBuffer(0u)->getIndexCount(), 6u) << "'g' alone keeps the buffer";
        EXPECT_EQ(mesh->getMeshBuffer(1u)->getIndexCount(), 3u);
        EXPECT_EQ(mesh->getMeshBuffer(0u)->getMaterial(), mesh->getMeshBuffer(1u)->getMaterial());
    }
}

// A group's material keeps its buffer when the file comes back to it; a material defined twice
// is the first definition where it is used without group, the last one in a group.
TEST_F(OBJMeshFileTest, AGroupComingBackToAMaterialFindsItsBufferAgain)
{
    writeMTL("newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\nnewmtl red\nKd 0 1 0\n");
    const std::string text = std::string("mtllib materials.mtl\n") + SquareOBJ
                             + "usemtl red\nf 1 2 3\ng a\nusemtl red\nf 1 3 4\ng b\nusemtl blue\nf 2 3 4\n"
                               "g a\nusemtl red\nf 1 2 4\ng b\nusemtl blue\nf 1 2 3\n";
    scene::IAnimatedMesh* mesh = load(text);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 3u);
    const struct
    {
        u32 Indices;
        u32 Diffuse;
    } buffers[] = {{3, 0xFFFF0000u}, {6, 0xFF00FF00u}, {6, 0xFF0000FFu}};
    for (u32 b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(mesh->getMeshBuffer(b)->getIndexCount(), buffers[b].Indices);
        EXPECT_EQ(mesh->getMeshBuffer(b)->getMaterial().DiffuseColor.color, buffers[b].Diffuse);
    }
}

TEST_F(OBJMeshFileTest, BufferPastSixteenBitIndicesContinuesInAnotherWithTheSameMaterial)
{
    std::string text;
    const u32 triangles = 22000;
    for (u32 i = 0; i < triangles * 3; ++i)
        text += "v " + std::to_string(i) + " 0 0\n";
    for (u32 t = 0; t < triangles; ++t)
        text += "f " + std::to_string(3 * t + 1) + " " + std::to_string(3 * t + 2) + " " + std::to_string(3 * t + 3) + "\n";
    scene::IAnimatedMesh* mesh = load(text);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getIndexCount() + mesh->getMeshBuffer(1u)->getIndexCount(), triangles * 3);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getMaterial(), mesh->getMeshBuffer(1u)->getMaterial());
    expectValidIndices(mesh);
}

TEST_F(OBJMeshFileTest, WriterTexts)
{
    scene::SMesh* mesh = new scene::SMesh();
    mesh->addMeshBuffer(new scene::CMeshBuffer<video::S3DVertex>()); // no vertices: skipped
    mesh->getMeshBuffer(0u)->drop();
    for (int b = 0; b < 2; ++b) {
        scene::IMeshBuffer* buffer = scenetest::bufferOf({{1, 2, 3}, {0, 0, 0}, {0, 1, 0}}, {0, 1, 2});
        buffer->getTCoords(0) = core::vector2df(0.25f, 0.75f);
        buffer->getMaterial().AmbientColor.set(255, 255, 0, 51);
        buffer->getMaterial().Shininess = 16.f;
        mesh->addMeshBuffer(buffer);
        buffer->drop();
    }
    tarn::testing::CMemoryWriteFile file(objPath().c_str());
    scene::IMeshWriter* writer = Scene.Manager->createMeshWriter(scene::EMWT_OBJ);
    EXPECT_TRUE(writer->writeMesh(&file, mesh));
    writer->drop();
    mesh->drop();

    const std::string group = "v -1.000000 2.000000 3.000000\nv -0.000000 0.000000 0.000000\nv -0.000000 1.000000 0.000000\n"
                              "vt 0.250000 -0.750000\nvt 0.000000 -0.000000\nvt 0.000000 -0.000000\n"
                              "vn -0.000000 0.000000 0.000000\nvn -0.000000 0.000000 0.000000\nvn -0.000000 0.000000 0.000000\n"
                              "usemtl mat0\n";
    EXPECT_EQ(textOf(file.Data), "# exported by Velquard\nmtllib model.mtl\n\n"
                                 "g grp2\n" + group + "f 3/3/3 2/2/2 1/1/1 \n\n"
                                 "g grp3\n" + group + "f 6/6/6 5/5/5 4/4/4 \n\n");
    const std::string materials = readFolderFile("model.mtl");
    EXPECT_EQ(materials.substr(0, 48), "# exported by Velquard\n\nnewmtl mat0\nKa 1.000000 ");
    EXPECT_NE(materials.find("Ka 1.000000 0.000000 0.200000\n"), std::string::npos);
    EXPECT_NE(materials.find("Ns 125.000000\n"), std::string::npos);
    EXPECT_EQ(materials.find("mat1"), std::string::npos);
}

TEST_F(OBJMeshFileTest, WriterWithoutVerticesWritesNoMaterialFile)
{
    scene::SMesh* mesh = new scene::SMesh();
    EXPECT_EQ(textOf(Scene.write(scene::EMWT_OBJ, mesh, 0, objPath().c_str())),
              "# exported by Velquard\nmtllib model.mtl\n\n");
    EXPECT_FALSE(std::filesystem::exists(Folder.path() / "model.mtl"));
    mesh->drop();
}

TEST_F(OBJMeshFileTest, RoundTripKeepsIndicesPositionsNormalsAndMaterials)
{
    scene::SMesh* mesh = sampleQuadMesh();
    video::SMaterial& material = mesh->getMeshBuffer(0u)->getMaterial();
    material.Shininess = 16.f;
    // Channels that are multiples of 51 survive the truncation of value x 255.
    material.DiffuseColor.set(255, 255, 102, 0);
    material.AmbientColor.set(255, 51, 102, 153);
    const Bytes written = Scene.write(scene::EMWT_OBJ, mesh, 0, objPath().c_str());
    scene::IAnimatedMesh* loaded = load(textOf(written));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->getMeshBufferCount(), 1u);
    const scene::IMeshBuffer* source = mesh->getMeshBuffer(0u);
    const scene::IMeshBuffer* buffer = loaded->getMeshBuffer(0u);
    ASSERT_EQ(buffer->getVertexCount(), source->getVertexCount());
    ASSERT_EQ(buffer->getIndexCount(), source->getIndexCount());
    // The corners are numbered in the order the faces bring them; each triangle keeps its
    // corners in order.
    for (u32 k = 0; k < buffer->getIndexCount(); ++k) {
        const u32 was = source->getIndices()[k];
        const u32 is = buffer->getIndices()[k];
        expectVectorNear(buffer->getPosition(is), source->getPosition(was));
        expectVectorNear(buffer->getNormal(is), source->getNormal(was));
        EXPECT_FLOAT_EQ(buffer->getTCoords(is).X, source->getTCoords(was).X);
        EXPECT_FLOAT_EQ(buffer->getTCoords(is).Y, 1.f + source->getTCoords(was).Y);
    }
    const video::SMaterial& read = buffer->getMaterial();
    EXPECT_EQ(read.Shininess, 16.f);
    EXPECT_EQ(read.DiffuseColor.color, material.DiffuseColor.color);
    EXPECT_EQ(read.AmbientColor.color, material.AmbientColor.color);
    mesh->drop();
}

TEST_F(OBJMeshFileTest, TextureLinesLoadDiffuseAndBumpMaps)
{
    video::IImage* image = Scene.Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
    image->fill(video::SColor(255, 128, 128, 128));
    for (const char* name : {"tex.bmp", "height.bmp"})
        ASSERT_TRUE(Scene.Driver->writeImageToFile(image, (Folder.path() / name).string().c_str()));
    image->drop();
    writeMTL("newmtl clamped\nd 0.5\nmap_Kd -clamp on -o 1 1 tex.bmp\n"
             "newmtl bumpy\nbump -bm 2 height.bmp\n");
    scene::IAnimatedMesh* mesh = load(std::string("mtllib materials.mtl\n") + SquareOBJ
                                      + "usemtl clamped\nf 1 2 3\nusemtl bumpy\nf 1 3 4\n");
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);

    const video::SMaterial& clamped = mesh->getMeshBuffer(0u)->getMaterial();
    ASSERT_TRUE(clamped.TextureLayer[0].Texture);
    for (const video::SMaterialLayer& layer : clamped.TextureLayer)
        EXPECT_EQ(layer.TextureWrap, static_cast<u32>(video::ETC_CLAMP));
    EXPECT_EQ(clamped.DiffuseColor.color, 0x7FFFFFFFu) << "white, keeping the alpha";

    const scene::IMeshBuffer* bumpy = mesh->getMeshBuffer(1u);
    EXPECT_TRUE(bumpy->getMaterial().TextureLayer[1].Texture);
    EXPECT_EQ(bumpy->getMaterial().MaterialType, static_cast<u32>(video::EMT_PARALLAX_MAP_SOLID));
    EXPECT_FLOAT_EQ(bumpy->getMaterial().MaterialTypeParam, 0.035f);
    EXPECT_EQ(bumpy->getVertexType(), video::EVT_TANGENTS);
}

} // namespace
