// The B3D loader: refused files, brush materials, vertices placed in buffers, bone weights
// and keys that move the skinned mesh.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/loaders/CB3DMeshFileLoader.h"
#include "engine/video/EMaterialTypes.h"
#include "engine/video/ITexture.h"
#include "tests/engine/io/testFiles.h"
#include "tests/engine/scene/loaders/b3dFileBuilder.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/sceneTestHelpers.h"

using namespace meshfiletest;
using namespace scenetest;

namespace {

class B3DMeshFileLoaderTest : public ::testing::Test
{
protected:
    B3DMeshFileLoaderTest() : Loader(Scene.Manager) {}

    ~B3DMeshFileLoaderTest() override
    {
        for (scene::IAnimatedMesh* mesh : Loaded)
            mesh->drop();
    }

    scene::CSkinnedMesh* load(const Bytes& bytes)
    {
        scene::IAnimatedMesh* mesh = Scene.loadWith(&Loader, bytes, "models/model.b3d");
        if (mesh)
            Loaded.push_back(mesh);
        return static_cast<scene::CSkinnedMesh*>(mesh);
    }

    size_t logged(const std::string& text) const
    {
        return std::count(Log.Texts.begin(), Log.Texts.end(), text);
    }

    CLogCapture Log;
    SSceneFixture Scene;
    scene::CB3DMeshFileLoader Loader;
    std::vector<scene::IAnimatedMesh*> Loaded;
};

Bytes nodeWithMesh(const Bytes& meshChildren, const Bytes& nodeChildren = Bytes())
{
    return b3dNode("root", {0, 0, 0}, joined({b3dMesh(-1, meshChildren), nodeChildren}));
}

// Nodes nested depth deep, the innermost empty.
Bytes nestedNodes(u32 depth)
{
    Bytes nodes;
    for (u32 level = 0; level < depth; ++level)
        nodes = b3dNode("n", {0, 0, 0}, nodes);
    return b3dFile(nodes);
}

// One triangle chunk over count distinct vertices.
Bytes manyVertices(u32 count)
{
    std::vector<f32> positions;
    std::vector<s32> indices;
    for (u32 i = 0; i < count; ++i)
        positions.insert(positions.end(), {static_cast<f32>(i), 0, 0});
    for (u32 i = 0; i < count + 2; ++i)
        indices.push_back(static_cast<s32>(std::min(i, count - 1)));
    indices.resize(indices.size() / 3 * 3);
    return b3dFile(nodeWithMesh(joined({b3dVertices(0, 0, 0, positions), b3dTriangles(-1, indices)})));
}

TEST_F(B3DMeshFileLoaderTest, RefusedAndAcceptedFiles)
{
    const Bytes triangle = b3dTriangleFile(Bytes(), -1);
    Bytes wrongTag = triangle;
    wrongTag[3] = 'X';
    struct SCase
    {
        const char* Name;
        Bytes File;
        bool Loads;
        const char* Message;
    };
    const SCase cases[] = {
        {"a tag other than BB3D", wrongTag, false, "File is not a b3d file. Loading failed (No header found): models/model.b3d"},
        {"empty file", Bytes(), false, "File is not a b3d file. Loading failed (No header found): models/model.b3d"},
        {"three coordinate sets", b3dFile(nodeWithMesh(b3dVertices(0, 3, 1, {0, 0, 0, 0, 0, 0}))), false,
         "tex_coord_sets or tex_coord_set_size too big: models/model.b3d"},
        {"four coordinates per set", b3dFile(nodeWithMesh(b3dVertices(0, 1, 4, {0, 0, 0, 0, 0, 0, 0}))), false,
         "tex_coord_sets or tex_coord_set_size too big: models/model.b3d"},
        {"negative coordinate sets", b3dFile(nodeWithMesh(b3dVertices(0, -1, 2, {0, 0, 0}))), false,
         "tex_coord_sets or tex_coord_set_size too big: models/model.b3d"},
        {"an index at the vertex count", b3dFile(nodeWithMesh(joined({b3dTriangleVertices(), b3dTriangles(-1, {0, 1, 3})}))),
         false, "Illegal vertex index found: models/model.b3d"},
        {"an index on an earlier mesh's vertex",
         b3dFile(joined({nodeWithMesh(b3dTriangleVertices()),
                         nodeWithMesh(joined({b3dTriangleVertices(), b3dTriangles(-1, {-1, 0, 1})}))})),
         true, nullptr},
        // Its generated normals are not written past the vertex table.
        {"a triangle chunk of only an earlier mesh's vertices",
         b3dFile(joined({nodeWithMesh(b3dTriangleVertices()), nodeWithMesh(b3dTriangles(-1, {-3, -2, -1}))})), true,
         nullptr},
        {"nodes nested 1000 deep", nestedNodes(1000), false, nullptr},
        {"nodes nested 900 deep", nestedNodes(900), true, nullptr},
        {"a buffer of 65536 vertices", manyVertices(65536), true, nullptr},
        {"a buffer past 16-bit indices", manyVertices(65537), false, nullptr},
        {"a negative texture count", b3dTriangleFile(b3dBrushes(-1, {B3DBrush()}), 0), false, nullptr},
        {"a cut triangle record", Bytes(triangle.begin(), triangle.end() - 2), false, nullptr},
        {"brush indices past the brushes", b3dFile(b3dNode("root", {0, 0, 0}, b3dMesh(7, joined({b3dTriangleVertices(),
                                                                                                 b3dTriangles(9, {0, 1, 2})})))),
         true, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Log.Texts.clear();
        scene::CSkinnedMesh* mesh = load(c.File);
        EXPECT_EQ(mesh != nullptr, c.Loads);
        if (c.Message) {
            EXPECT_EQ(logged(c.Message), 1u);
        }
    }
}

TEST_F(B3DMeshFileLoaderTest, AChunkEndsAtItsParentsEndAndUnknownChunksAreSkipped)
{
    // The first node's key chunk claims 1000 bytes: it still ends with its node, so the
    // second node is read.
    const Bytes keys = b3dKeys(1, {{0, {1, 2, 3}}});
    const Bytes longKeys = b3dChunk("KEYS", Bytes(keys.begin() + 8, keys.end()), 1000);
    const Bytes file = b3dFile(joined({b3dChunk("XTRA", Bytes(5, 7)), b3dNode("a", {0, 0, 0}, longKeys),
                                       b3dNode("b", {0, 0, 0}, b3dChunk("ODDS", Bytes()))}));
    scene::CSkinnedMesh* mesh = load(file);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getJointCount(), 2u);
    EXPECT_STREQ(mesh->getJointName(1), "b");
    EXPECT_EQ(mesh->getJointList()[0]->PositionKeys.size(), 1u);
    EXPECT_EQ(logged("Unknown chunk found in mesh base - skipping"), 1u);
    EXPECT_EQ(logged("Unknown chunk found in node chunk - skipping"), 1u);
}

TEST_F(B3DMeshFileLoaderTest, BrushesChooseTheMaterialAndAdjustTheirVertices)
{
    B3DTexture plain{"plain.png"};
    B3DTexture multiply{"light.png", 1, 5};
    B3DTexture alpha{"alpha.png", 2};
    B3DTexture masked{"masked.png", 4};
    B3DTexture sphere{"sphere.png", 0x40};
    B3DTexture secondLayer{"second.png", 0x10000, 2, {2, 2}};
    B3DTexture scaled{"scaled.png", 1, 2, {3, 3}};
    struct SCase
    {
        const char* Name;
        std::vector<B3DTexture> Textures;
        f32 Alpha;
        video::E_MATERIAL_TYPE Type;
        bool ZWrite;
        bool Lighting;
        u32 VertexAlpha;
        // The first texture coordinate of vertex 1 (u = 1 in the file).
        f32 U;
    };
    const SCase cases[] = {
        {"alpha 0.5 with one texture", {plain}, 0.5f, video::EMT_TRANSPARENT_VERTEX_ALPHA, false, true, 127, 1},
        {"second texture of blend 5", {plain, multiply}, 1, video::EMT_LIGHTMAP_M2, true, false, 255, 1},
        {"second texture of blend 2", {plain, plain}, 1, video::EMT_LIGHTMAP, true, false, 255, 1},
        {"second texture and alpha 0.5", {plain, plain}, 0.5f, video::EMT_TRANSPARENT_VERTEX_ALPHA, false, true, 127, 1},
        {"alpha flag", {alpha}, 1, video::EMT_TRANSPARENT_ALPHA_CHANNEL, false, true, 255, 1},
        {"masked flag", {masked}, 1, video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, true, true, 255, 1},
        {"sphere map flag", {sphere}, 1, video::EMT_SPHERE_MAP, true, true, 255, 1},
        {"no texture", {}, 1, video::EMT_SOLID, true, true, 255, 1},
        {"a lone second-layer texture stays first", {secondLayer}, 1, video::EMT_SOLID, true, true, 255, 2},
        {"a second-layer texture swaps with the second", {secondLayer, scaled}, 1, video::EMT_LIGHTMAP, true, false, 255, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        B3DBrush brush;
        brush.rgba[3] = c.Alpha;
        for (u32 i = 0; i < c.Textures.size(); ++i)
            brush.textures.push_back(static_cast<s32>(i));
        const s32 textureCount = static_cast<s32>(c.Textures.size());
        scene::CSkinnedMesh* mesh =
            load(b3dTriangleFile(joined({b3dTextures(c.Textures), b3dBrushes(textureCount, {brush})}), 0));
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
        const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0u);
        const video::SMaterial& material = buffer->getMaterial();
        EXPECT_EQ(material.MaterialType, static_cast<u32>(c.Type));
        EXPECT_EQ(material.ZWriteEnable, c.ZWrite);
        EXPECT_EQ(material.Lighting, c.Lighting);
        EXPECT_EQ(skinVertexOf(buffer, 1).Color.getAlpha(), c.VertexAlpha);
        EXPECT_FLOAT_EQ(skinVertexOf(buffer, 1).TCoords.X, c.U);
    }
}

TEST_F(B3DMeshFileLoaderTest, TexturesAddedAfterABrushKeepItsTexture)
{
    B3DTexture scaled{"scaled.png", 1, 2, {3, 3}};
    std::vector<B3DTexture> more(64, B3DTexture{"more.png"});
    const Bytes materials =
        joined({b3dTextures({scaled}), b3dBrushes(1, {B3DBrush{{1, 1, 1, 1}, 1, 0, {0}}}), b3dTextures(more)});
    scene::CSkinnedMesh* mesh = load(b3dTriangleFile(materials, 0));
    ASSERT_TRUE(mesh);
    EXPECT_FLOAT_EQ(skinVertexOf(mesh->getMeshBuffer(0u), 1).TCoords.X, 3.f);
}

TEST_F(B3DMeshFileLoaderTest, BrushEffectsAndTooManyTextures)
{
    struct SCase
    {
        s32 Fx;
        u32 Ambient;
        bool Lighting;
        bool Gouraud;
        bool BackfaceCulling;
    };
    const SCase cases[] = {
        {0, 0xFF336699, true, true, true},
        {1, 0xFFFFFFFF, false, true, true},
        {4, 0xFF336699, true, false, true},
        {16, 0xFF336699, true, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Fx);
        B3DBrush brush;
        brush.rgba[0] = 0.2f;
        brush.rgba[1] = 0.4f;
        brush.rgba[2] = 0.6f;
        brush.fx = c.Fx;
        scene::CSkinnedMesh* mesh = load(b3dTriangleFile(b3dBrushes(0, {brush}), 0));
        ASSERT_TRUE(mesh);
        const video::SMaterial& material = mesh->getMeshBuffer(0u)->getMaterial();
        EXPECT_EQ(material.DiffuseColor.color, 0xFF336699u);
        EXPECT_EQ(material.AmbientColor.color, c.Ambient);
        EXPECT_EQ(material.Lighting, c.Lighting);
        EXPECT_EQ(material.GouraudShading, c.Gouraud);
        EXPECT_EQ(material.BackfaceCulling, c.BackfaceCulling);
        EXPECT_FLOAT_EQ(material.Shininess, 0.5f);
    }

    // Five indices per brush: the fifth is dropped, with one warning per load.
    B3DBrush five;
    five.textures = {0, -1, -1, -1, 0};
    B3DBrush fiveWithoutFifth;
    fiveWithoutFifth.textures = {0, -1, -1, -1, -1};
    const Bytes textures = b3dTextures({B3DTexture{"a.png"}});
    const std::string warning = "Too many textures used in one material: models/model.b3d";
    for (int load = 0; load < 2; ++load) {
        Log.Texts.clear();
        ASSERT_TRUE(this->load(b3dTriangleFile(joined({textures, b3dBrushes(5, {five, five})}), 1)));
        EXPECT_EQ(logged(warning), 1u);
    }
    Log.Texts.clear();
    ASSERT_TRUE(load(b3dTriangleFile(joined({textures, b3dBrushes(5, {fiveWithoutFifth})}), 0)));
    EXPECT_EQ(logged(warning), 0u);
}

TEST_F(B3DMeshFileLoaderTest, VerticesArePlacedInTheirNodesSpaceAndInEachBufferThatUsesThem)
{
    // Four vertices without normals, the last with second texture coordinates; two
    // triangle chunks share vertices 1 and 2; the bone weighs vertex 2.
    const Bytes vertices = b3dVertices(0, 2, 2, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0,
                                                 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0.5f, 0.5f});
    const Bytes mesh = b3dMesh(-1, joined({vertices, b3dTriangles(-1, {0, 1, 2}), b3dTriangles(-1, {2, 1, 3})}));
    const Bytes file = b3dFile(b3dNode("root", {1, 2, 3}, b3dNode("child", {1, 0, 0},
                                                                     joined({mesh, b3dBones({{2, 1.0f}})}))));
    scene::CSkinnedMesh* loaded = load(file);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->getMeshBufferCount(), 2u);
    const scene::IMeshBuffer* first = loaded->getMeshBuffer(0u);
    const scene::IMeshBuffer* second = loaded->getMeshBuffer(1u);
    EXPECT_EQ(first->getVertexCount(), 3u);
    EXPECT_EQ(first->getVertexType(), video::EVT_STANDARD);
    EXPECT_EQ(second->getVertexCount(), 3u) << "shared vertices are copied";
    EXPECT_EQ(second->getVertexType(), video::EVT_2TCOORDS);
    EXPECT_EQ(indicesOf(second), (std::vector<u16>{0, 1, 2}));
    expectVectorNear(skinVertexOf(first, 1).Pos, core::vector3df(3, 2, 3));
    expectVectorNear(skinVertexOf(first, 1).Normal, core::vector3df(0, 0, 1));
    expectVectorNear(skinVertexOf(second, 2).Normal, core::vector3df(0, 0, 1));
    EXPECT_EQ(logged("B3dMeshLoader: Warning, different meshbuffers linking to the same vertex, this will cause "
                     "problems with animated meshes"),
              1u);
    const scene::ISkinnedMesh::SJoint* child = loaded->getJointList()[1];
    ASSERT_EQ(child->Weights.size(), 1u);
    EXPECT_EQ(child->Weights[0].buffer_id, 1u) << "the weight follows the copy";
    EXPECT_EQ(child->Weights[0].vertex_id, 0u);
}

TEST_F(B3DMeshFileLoaderTest, AKeyMovesAWeightedVertex)
{
    const Bytes keys = b3dKeys(7, {{0, {0, 0, 0, 1, 1, 1, 1, 0, 0, 0}}, {10, {10, 0, 0, 1, 1, 1, 1, 0, 0, 0}}});
    const Bytes file =
        b3dFile(b3dNode("root", {0, 0, 0},
                        joined({b3dMesh(-1, joined({b3dTriangleVertices(), b3dTriangles(-1, {0, 1, 2})})),
                                b3dNode("bone", {0, 0, 0}, joined({b3dBones({{0, 1.0f}, {7, 1.0f}}), keys}))})));
    scene::CSkinnedMesh* mesh = load(file);
    ASSERT_TRUE(mesh);
    const scene::ISkinnedMesh::SJoint* bone = mesh->getJointList()[1];
    EXPECT_EQ(bone->PositionKeys.size(), 2u);
    EXPECT_EQ(bone->ScaleKeys.size(), 2u);
    EXPECT_EQ(bone->RotationKeys.size(), 2u);
    EXPECT_EQ(logged("B3dMeshLoader: Weight has bad vertex id (no link to meshbuffer index found)"), 1u)
        << "vertex 7 does not exist";

    const scene::IMeshBuffer* buffer = mesh->getMesh(10)->getMeshBuffer(0u);
    expectVectorNear(skinVertexOf(buffer, 0).Pos, core::vector3df(10, 0, 0));
    expectVectorNear(skinVertexOf(buffer, 1).Pos, core::vector3df(1, 0, 0));
}

TEST_F(B3DMeshFileLoaderTest, TexturesAreLoadedBesideTheFile)
{
    tarn::test::ScratchFolder folder;
    video::IImage* image = Scene.Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
    ASSERT_TRUE(Scene.Driver->writeImageToFile(image, (folder.path() / "wall.bmp").string().c_str()));
    image->drop();
    const s32 clampAndMipMaps = 0x10 | 8;
    const Bytes materials = joined({b3dTextures({B3DTexture{"C:\\art\\wall.bmp", clampAndMipMaps}}),
                                    b3dBrushes(1, {B3DBrush{{1, 1, 1, 1}, 1, 0, {0}}})});
    Scene.Driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, false);
    scene::IAnimatedMesh* mesh =
        Scene.loadWith(&Loader, b3dTriangleFile(materials, 0), (folder.path() / "model.b3d").string().c_str());
    ASSERT_TRUE(mesh);
    Loaded.push_back(mesh);
    const video::SMaterialLayer& layer = mesh->getMeshBuffer(0u)->getMaterial().TextureLayer[0];
    ASSERT_TRUE(layer.Texture);
    EXPECT_NE(layer.Texture->getName().find("wall.bmp"), -1);
    EXPECT_EQ(layer.TextureWrap, static_cast<u32>(video::ETC_CLAMP));
    EXPECT_FALSE(Scene.Driver->getTextureCreationFlag(video::ETCF_ALWAYS_32_BIT)) << "the flags are restored";
}

} // namespace
