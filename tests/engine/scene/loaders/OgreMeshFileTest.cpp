// The Ogre mesh loader: both byte orders, the chunk tree, the material script beside the
// mesh, and the skeleton that turns the mesh into a mirrored skinned mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/meshes/SSkinMeshBuffer.h"
#include "engine/scene/loaders/COgreMeshFileLoader.h"
#include "engine/video/EMaterialTypes.h"
#include "tests/engine/io/testFiles.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/loaders/ogreFileBuilders.h"
#include "tests/engine/scene/sceneTestHelpers.h"

using namespace meshfiletest;
using namespace ogrefiletest;
using scene::ISkinnedMesh;
using scenetest::CLogCapture;
using scenetest::indicesOf;

namespace {

class OgreMeshFileTest : public ::testing::Test
{
public:
    OgreMeshFileTest() : Loader(Scene.FileSystem, Scene.Driver) {}

    ~OgreMeshFileTest() override
    {
        for (scene::IAnimatedMesh* mesh : Loaded)
            mesh->drop();
    }

    // The mesh loaded as a file of the scratch folder, beside its material and skeleton.
    scene::IAnimatedMesh* load(const Bytes& bytes, const std::string& name = "model.mesh")
    {
        scene::IAnimatedMesh* mesh = Scene.loadWith(&Loader, bytes, (Folder.path() / name).string().c_str());
        if (mesh)
            Loaded.push_back(mesh);
        return mesh;
    }

    void writeFile(const std::string& name, const Bytes& bytes) { Folder.writeFile(name, bytes); }
    void writeScript(const std::string& text) { writeFile("model.material", bytesOf(text)); }

    tarn::test::ScratchFolder Folder;
    SSceneFixture Scene;
    scene::COgreMeshFileLoader Loader;
    std::vector<scene::IAnimatedMesh*> Loaded;
};

std::string passScript(const std::string& passBody)
{
    return "material Red\n{\n technique\n {\n  pass\n  {\n" + passBody + "\n  }\n }\n}\n";
}

const scene::IMeshBuffer* firstBuffer(scene::IAnimatedMesh* mesh)
{
    return mesh && mesh->getMeshBufferCount() ? mesh->getMeshBuffer(0u) : nullptr;
}

void expectSameBuffers(const scene::IMeshBuffer* a, const scene::IMeshBuffer* b)
{
    ASSERT_TRUE(a && b);
    EXPECT_EQ(indicesOf(a), indicesOf(b));
    ASSERT_EQ(a->getVertexCount(), b->getVertexCount());
    for (u32 v = 0; v < a->getVertexCount(); ++v) {
        EXPECT_EQ(a->getPosition(v), b->getPosition(v));
        EXPECT_EQ(a->getNormal(v), b->getNormal(v));
        EXPECT_EQ(a->getTCoords(v), b->getTCoords(v));
    }
}

TEST_F(OgreMeshFileTest, Cases)
{
    struct SCase
    {
        const char* Name;
        SOgreMeshRecipe Recipe;
        std::string Script;
        Bytes Skeleton;
        std::function<void(OgreMeshFileTest&, scene::IAnimatedMesh*)> Check;
    };
    SOgreMeshRecipe bigEndian;
    bigEndian.BigEndian = true;
    SOgreMeshRecipe twoSets;
    twoSets.TexCoordSets.push_back({0.5f, 0.25f, 1, 1, 1, 1, 1, 1});
    SOgreMeshRecipe unknownChunk;
    unknownChunk.UnknownChunk = true;
    const auto material = [](scene::IAnimatedMesh* mesh) { return firstBuffer(mesh)->getMaterial(); };

    const SCase cases[] = {
        {"big- and little-endian twins load equal", bigEndian, "", {},
         [](OgreMeshFileTest& test, scene::IAnimatedMesh* mesh) {
             expectSameBuffers(firstBuffer(mesh), firstBuffer(test.load(buildOgreMesh(SOgreMeshRecipe()), "twin.mesh")));
             EXPECT_EQ(mesh->getMeshType(), scene::EAMT_OGRE);
         }},
        {"two texture coordinate elements give two-coordinate buffers", twoSets, "", {},
         [](OgreMeshFileTest&, scene::IAnimatedMesh* mesh) {
             const scene::IMeshBuffer* buffer = firstBuffer(mesh);
             ASSERT_EQ(buffer->getVertexType(), video::EVT_2TCOORDS);
             const auto* vertices = static_cast<const video::S3DVertex2TCoords*>(buffer->getVertices());
             EXPECT_EQ(vertices[0].TCoords2, core::vector2df(0.5f, 0.25f));
             EXPECT_EQ(vertices[1].TCoords, core::vector2df(1, 0));
         }},
        {"a 0x8000 chunk is skipped", unknownChunk, "", {},
         [](OgreMeshFileTest&, scene::IAnimatedMesh* mesh) {
             EXPECT_EQ(indicesOf(firstBuffer(mesh)), (std::vector<u16>{0, 1, 2, 0, 2, 3}));
             EXPECT_EQ(firstBuffer(mesh)->getPosition(2), core::vector3df(1, 1, 0));
         }},
        {"diffuse 0 0 0 gives white", SOgreMeshRecipe(), passScript("diffuse 0 0 0\nambient 0 0 0.01"), {},
         [&](OgreMeshFileTest&, scene::IAnimatedMesh* mesh) {
             EXPECT_EQ(material(mesh).DiffuseColor, video::SColor(0xFFFFFFFF));
             EXPECT_EQ(material(mesh).AmbientColor, video::SColor(255, 0, 0, 2));
         }},
        {"scene_blend add gives type 12", SOgreMeshRecipe(), passScript("scene_blend add"), {},
         [&](OgreMeshFileTest&, scene::IAnimatedMesh* mesh) {
             EXPECT_EQ(material(mesh).MaterialType, 12u);
         }},
        {"specular with four values takes the fourth as shininess", SOgreMeshRecipe(),
         passScript("specular 1 0 0 20\nlighting off"), {},
         [&](OgreMeshFileTest&, scene::IAnimatedMesh* mesh) {
             EXPECT_EQ(material(mesh).SpecularColor, video::SColor(0xFFFF0000));
             EXPECT_EQ(material(mesh).Shininess, 20.0f);
             EXPECT_FALSE(material(mesh).Lighting);
         }},
        {"specular with five values has alpha and shininess", SOgreMeshRecipe(),
         passScript("specular 1 0 0 0.5 30\nlighting off"), {},
         [&](OgreMeshFileTest&, scene::IAnimatedMesh* mesh) {
             EXPECT_EQ(material(mesh).SpecularColor, video::SColor(127, 255, 0, 0));
             EXPECT_EQ(material(mesh).Shininess, 30.0f);
             EXPECT_FALSE(material(mesh).Lighting);
         }},
        {"animations of 2.0 and 1.5 s put the second's key at 0.5 on frame 62.5", SOgreMeshRecipe(), "",
         buildOgreSkeleton(false, twoAnimations()),
         [](OgreMeshFileTest&, scene::IAnimatedMesh* mesh) {
             ASSERT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
             ISkinnedMesh::SJoint* tip = jointNamed(mesh, "Tip");
             ASSERT_TRUE(tip);
             ASSERT_EQ(tip->PositionKeys.size(), 3u);
             EXPECT_EQ(tip->PositionKeys[1].frame, 25.0f);
             EXPECT_EQ(tip->PositionKeys[2].frame, 62.5f);
             // The bone's own place plus the key's, x mirrored.
             EXPECT_EQ(tip->PositionKeys[2].position, core::vector3df(-1, 0, 1));
         }},
        {"a big-endian mesh with a little-endian skeleton loads static", bigEndian, "",
         buildOgreSkeleton(false, twoAnimations()),
         [](OgreMeshFileTest&, scene::IAnimatedMesh* mesh) { EXPECT_EQ(mesh->getMeshType(), scene::EAMT_OGRE); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        scene::COgreMeshFileLoader loader(Scene.FileSystem, Scene.Driver);
        tarn::test::ScratchFolder folder;
        folder.writeFile("model.material", bytesOf(c.Script));
        if (!c.Skeleton.empty())
            folder.writeFile("model.skeleton", c.Skeleton);
        scene::IAnimatedMesh* mesh =
            Scene.loadWith(&loader, buildOgreMesh(c.Recipe), (folder.path() / "model.mesh").string().c_str());
        ASSERT_TRUE(mesh);
        Loaded.push_back(mesh);
        c.Check(*this, mesh);
    }
}

TEST_F(OgreMeshFileTest, SkeletonMirrorsTheMeshAndWeighsItsVertices)
{
    SOgreMeshRecipe recipe;
    recipe.SkeletonLink = "rig.skeleton";
    recipe.BoneAssignments = {{1, 1, 0.5f}, {2, 1, 1.0f}, {99, 1, 1.0f}, {0, 7, 1.0f}};
    writeFile("rig.skeleton", buildOgreSkeleton(false, twoAnimations()));
    scene::IAnimatedMesh* mesh = load(buildOgreMesh(recipe));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
    const scene::IMeshBuffer* buffer = firstBuffer(mesh);
    EXPECT_EQ(buffer->getPosition(1), core::vector3df(-1, 0, 0));
    EXPECT_EQ(indicesOf(buffer), (std::vector<u16>{2, 1, 0, 3, 2, 0}));

    ISkinnedMesh::SJoint* root = jointNamed(mesh, "Root");
    ISkinnedMesh::SJoint* tip = jointNamed(mesh, "Tip");
    ASSERT_TRUE(root && tip);
    ASSERT_EQ(root->Children.size(), 1u);
    EXPECT_EQ(root->Children[0], tip);
    // The bone's scale joins its rotation, and its place is mirrored.
    EXPECT_EQ(tip->LocalMatrix[0], 2.0f);
    EXPECT_EQ(tip->LocalMatrix.getTranslation(), core::vector3df(-1, 0, 0));
    // Assignments of a missing vertex or bone are dropped.
    ASSERT_EQ(tip->Weights.size(), 2u);
    EXPECT_EQ(tip->Weights[0].vertex_id, 1u);
    EXPECT_EQ(tip->Weights[1].vertex_id, 2u);
}

TEST_F(OgreMeshFileTest, ASkeletonNamedByEveryMeshChunkIsReadOnce)
{
    SOgreMeshRecipe recipe;
    recipe.SkeletonLink = "rig.skeleton";
    writeFile("rig.skeleton", buildOgreSkeleton(false, twoAnimations()));
    scene::IAnimatedMesh* mesh = load(buildOgreMeshChunks(recipe, 3));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
    EXPECT_EQ(mesh->getMeshBufferCount(), 3u);
    EXPECT_EQ(static_cast<scene::ISkinnedMesh*>(mesh)->getJointCount(), 2u);
}

TEST_F(OgreMeshFileTest, MaterialScriptDetails)
{
    // A texture unit without a name keeps its first keyword; a comment ends its line; the
    // texture is found beside the mesh by its base name.
    Bytes image = bytesOf("P6\n1 1\n255\n");
    image.insert(image.end(), {0xFF, 0, 0});
    writeFile("red texture.ppm", image);
    writeScript("vertex_program skinning cg\n{\n source skin.cg\n default_params { param_named a float 1 }\n}\n"
                "material Other\n{\n}\n" +
                passScript("diffuse 1 0 0 // red\nlighting off\ntexture_unit\n{\n"
                           "texture \"somewhere/red texture.ppm\"\nfiltering none\n}") +
                "material Red\n{\n technique\n {\n  pass\n  {\n   diffuse 0 1 0\n  }\n }\n}\nimport *\n");
    CLogCapture log;
    scene::IAnimatedMesh* mesh = load(buildOgreMesh(SOgreMeshRecipe()));
    ASSERT_TRUE(mesh);
    const video::SMaterial& material = firstBuffer(mesh)->getMaterial();
    EXPECT_EQ(material.DiffuseColor, video::SColor(0xFFFF0000));
    EXPECT_FALSE(material.Lighting);
    EXPECT_TRUE(material.TextureLayer[0].Texture);
    EXPECT_FALSE(material.TextureLayer[0].BilinearFilter);
    EXPECT_NE(std::find(log.Texts.begin(), log.Texts.end(), "Unknown material group: import"), log.Texts.end());

    // Without a script the mesh keeps default materials.
    CLogCapture missing;
    mesh = load(buildOgreMesh(SOgreMeshRecipe()), "bare.mesh");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(firstBuffer(mesh)->getMaterial().MaterialType, 0u);
    EXPECT_EQ(missing.Texts[0], "Could not load OGRE material: " + (Folder.path() / "bare.material").string());
}

TEST_F(OgreMeshFileTest, VersionsNotReadAreNamedInTheLog)
{
    SOgreMeshRecipe newer;
    newer.Version = "[MeshSerializer_v1.100]";
    CLogCapture meshLog;
    EXPECT_FALSE(load(buildOgreMesh(newer)));
    ASSERT_EQ(meshLog.Texts.size(), 1u);
    EXPECT_EQ(meshLog.Texts[0], "Unsupported Ogre mesh version: [MeshSerializer_v1.100]");
    EXPECT_EQ(meshLog.Levels[0], LOG_ERROR);

    // A mesh whose skeleton has a newer version loads static.
    COgreWriter skeleton(false);
    skeleton.u16(0x1000).line("[Serializer_v1.80]");
    writeFile("newer.skeleton", skeleton.Out);
    CLogCapture skeletonLog;
    scene::IAnimatedMesh* mesh = load(buildOgreMesh(SOgreMeshRecipe()), "newer.mesh");
    ASSERT_TRUE(mesh);
    EXPECT_NE(mesh->getMeshType(), scene::EAMT_SKINNED);
    EXPECT_NE(std::find(skeletonLog.Texts.begin(), skeletonLog.Texts.end(),
                        "Unsupported Ogre skeleton version: [Serializer_v1.80]"),
              skeletonLog.Texts.end());
}

TEST_F(OgreMeshFileTest, RefusedAndHostileFiles)
{
    SOgreMeshRecipe oldVersion;
    oldVersion.Version = "[MeshSerializer_v1.20]";
    EXPECT_FALSE(load(buildOgreMesh(oldVersion)));
    EXPECT_FALSE(load(bytesOf("  [MeshSerializer_v1.41]\n")));

    // A vertex count beyond the buffer's data leaves the submesh without vertices.
    SOgreMeshRecipe oversized;
    oversized.VertexCount = 1000000;
    scene::IAnimatedMesh* mesh = load(buildOgreMesh(oversized), "oversized.mesh");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(firstBuffer(mesh)->getVertexCount(), 0u);
    EXPECT_EQ(firstBuffer(mesh)->getIndexCount(), 0u);

    // A second mesh chunk builds a new result of both chunks' submeshes; the first result
    // is released.
    Bytes twoChunks = buildOgreMesh(SOgreMeshRecipe());
    const Bytes second = buildOgreMesh(SOgreMeshRecipe());
    const size_t headerSize = 2 + std::string("[MeshSerializer_v1.41]\n").size();
    twoChunks.insert(twoChunks.end(), second.begin() + headerSize, second.end());
    mesh = load(twoChunks, "two-chunks.mesh");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshBufferCount(), 2u);

    // Triangles naming a missing vertex are left out, 32-bit indices or not.
    SOgreMeshRecipe badIndex;
    badIndex.Indices = {0, 1, 2, 0, 2, 70000};
    badIndex.Indices32Bit = true;
    mesh = load(buildOgreMesh(badIndex), "bad-index.mesh");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(indicesOf(firstBuffer(mesh)), (std::vector<u16>{0, 1, 2}));

    // Bones that name each other as parents do not close a loop, and a keyframe before any
    // animation is dropped.
    COgreWriter skeleton(false);
    skeleton.u16(0x1000).line("[Serializer_v1.10]");
    skeleton.begin(0x4100).u16(0).end();
    skeleton.begin(0x4110).f32(0).floats({0, 0, 0, 1}).floats({5, 5, 5}).end();
    skeleton.begin(0x2000).line("A").u16(0).floats({0, 0, 0, 0, 0, 0, 1}).end();
    skeleton.begin(0x2000).line("B").u16(1).floats({0, 0, 0, 0, 0, 0, 1}).end();
    skeleton.begin(0x3000).u16(0).u16(1).end();
    skeleton.begin(0x3000).u16(1).u16(0).end();
    writeFile("loop.skeleton", skeleton.Out);
    mesh = load(buildOgreMesh(SOgreMeshRecipe()), "loop.mesh");
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
    EXPECT_EQ(jointNamed(mesh, "A")->Children.size() + jointNamed(mesh, "B")->Children.size(), 1u);
    EXPECT_EQ(jointNamed(mesh, "A")->PositionKeys.size(), 0u);
}

} // namespace
