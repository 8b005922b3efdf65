// The MS3D loader: refused files, buffers per material with welded corners, joints with
// their keys, and the weights that move the skinned mesh.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/loaders/CMS3DMeshFileLoader.h"
#include "engine/video/ITexture.h"
#include "tests/engine/io/testFiles.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/loaders/ms3dFileBuilder.h"
#include "tests/engine/scene/sceneTestHelpers.h"

using namespace meshfiletest;
using namespace scenetest;

namespace {

const char* const Corrupted = "Loading failed. Corrupted data found.: model.ms3d";

class MS3DMeshFileLoaderTest : public ::testing::Test
{
protected:
    MS3DMeshFileLoaderTest() : Loader(Scene.Driver) {}

    ~MS3DMeshFileLoaderTest() override
    {
        for (scene::IAnimatedMesh* mesh : Loaded)
            mesh->drop();
    }

    scene::CSkinnedMesh* load(const MS3DModel& model) { return load(buildMS3D(model)); }

    scene::CSkinnedMesh* load(const Bytes& bytes)
    {
        scene::IAnimatedMesh* mesh = Scene.loadWith(&Loader, bytes, "model.ms3d");
        if (mesh)
            Loaded.push_back(mesh);
        return static_cast<scene::CSkinnedMesh*>(mesh);
    }

    size_t logged(const std::string& text) const { return std::count(Log.Texts.begin(), Log.Texts.end(), text); }

    CLogCapture Log;
    SSceneFixture Scene;
    scene::CMS3DMeshFileLoader Loader;
    std::vector<scene::IAnimatedMesh*> Loaded;
};

// Two joints: "root" and "arm" under it; the vertex of index 0 belongs to the root.
MS3DModel jointedMS3D()
{
    MS3DModel model = triangleMS3D();
    model.vertices[0].bone = 0;
    model.joints = {MS3DJoint{"root", "", {0, 0, 0}, {0, 0, 0}, {}, {}},
                    MS3DJoint{"arm", "root", {0, 0, 0}, {1, 2, 3}, {}, {}}};
    return model;
}

TEST_F(MS3DMeshFileLoaderTest, RefusedAndAcceptedFiles)
{
    MS3DModel version2 = triangleMS3D();
    version2.version = 2;
    MS3DModel version5 = triangleMS3D();
    version5.version = 5;
    MS3DModel version3 = triangleMS3D();
    version3.version = 3;
    MS3DModel badMagic = triangleMS3D();
    badMagic.magic = "MS3D000001";
    MS3DModel badCorner = triangleMS3D();
    badCorner.triangles[0].vertices[2] = 3;
    const Bytes whole = buildMS3D(triangleMS3D());
    Bytes manyVertices = whole;
    manyVertices[14] = 0xE8; // 1000 vertices
    manyVertices[15] = 0x03;
    MS3DModel shortExtras = jointedMS3D();
    shortExtras.extension = true;
    shortExtras.weights.assign(3, MS3DWeights{{-1, -1, -1}, {0, 0, 0}});
    Bytes cutExtras = buildMS3D(shortExtras);
    cutExtras.resize(cutExtras.size() - 1);
    // Three bytes where the version 4 extension begins: read only when there are joints.
    Bytes jointlessWithJunk = whole;
    jointlessWithJunk.insert(jointlessWithJunk.end(), {1, 2, 3});
    Bytes jointedWithJunk = buildMS3D(jointedMS3D());
    jointedWithJunk.insert(jointedWithJunk.end(), {1, 2, 3});

    struct SCase
    {
        const char* Name;
        Bytes File;
        const char* Message;
    };
    const SCase cases[] = {
        {"version 2", buildMS3D(version2),
         "Only Milkshape3D version 3 and 4 (1.3 to 1.8) is supported. Loading failed: model.ms3d"},
        {"version 5", buildMS3D(version5),
         "Only Milkshape3D version 3 and 4 (1.3 to 1.8) is supported. Loading failed: model.ms3d"},
        {"another magic", buildMS3D(badMagic), "Not a valid Milkshape3D Model File. Loading failed: model.ms3d"},
        {"under 16 bytes", Bytes(whole.begin(), whole.begin() + 15), Corrupted},
        {"cut inside the triangles", Bytes(whole.begin(), whole.begin() + 16 + 45 + 2 + 30), Corrupted},
        {"a vertex count beyond the file", manyVertices, Corrupted},
        {"a corner past the vertices", buildMS3D(badCorner), Corrupted},
        {"joint extras cut short", cutExtras, "Loading failed. Corrupted data found: model.ms3d"},
        {"a cut extension after joints", jointedWithJunk, Corrupted},
        {"a cut extension without joints", jointlessWithJunk, nullptr},
        {"version 3", buildMS3D(version3), nullptr},
        {"version 4", whole, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Log.Texts.clear();
        scene::CSkinnedMesh* mesh = load(c.File);
        EXPECT_EQ(mesh == nullptr, c.Message != nullptr);
        if (c.Message) {
            EXPECT_EQ(logged(c.Message), 1u);
        }
    }
    EXPECT_FALSE(Loader.createMesh(nullptr));
}

TEST_F(MS3DMeshFileLoaderTest, DeepJointChainsAndBuffersPastSixteenBitIndicesAreRefused)
{
    MS3DModel chain = triangleMS3D();
    for (u32 j = 0; j < 1002; ++j)
        chain.joints.push_back(MS3DJoint{std::to_string(j), j ? std::to_string(j - 1) : "", {0, 0, 0}, {0, 0, 0}, {}, {}});
    EXPECT_FALSE(load(chain)) << "1002 joints in one chain";
    chain.joints.resize(1001);
    EXPECT_TRUE(load(chain));

    // Every corner differs in its texture coordinate: 65,535 corners fit, 65,538 do not.
    MS3DModel many = triangleMS3D();
    for (u32 triangles : {21845u, 21846u}) {
        SCOPED_TRACE(triangles);
        many.triangles.assign(triangles, many.triangles[0]);
        many.groups[0].triangles.resize(triangles);
        for (u32 t = 0; t < triangles; ++t) {
            for (u32 c = 0; c < 3; ++c)
                many.triangles[t].s[c] = static_cast<f32>(3 * t + c);
        }
        EXPECT_EQ(load(many) != nullptr, triangles == 21845u);
    }
}

TEST_F(MS3DMeshFileLoaderTest, TrianglesGoToTheirGroupsMaterialFlippedIntoTheEnginesSpace)
{
    MS3DModel model = triangleMS3D();
    model.materials = {MS3DMaterial{{1, 0, 0, 1}, ""}, MS3DMaterial{{0, 1, 0, 1}, ""}};
    scene::CSkinnedMesh* mesh = load(model); // group material 255: the first
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0u);
    EXPECT_EQ(buffer->getMaterial().DiffuseColor.color, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(buffer->getMaterial().Shininess, 8.f);
    ASSERT_EQ(buffer->getVertexCount(), 3u);
    EXPECT_EQ(indicesOf(buffer), (std::vector<u16>{0, 1, 2}));
    // Corners in the order 2, 1, 0.
    expectVectorNear(skinVertexOf(buffer, 0).Pos, core::vector3df(0, 1, -1));
    expectVectorNear(skinVertexOf(buffer, 0).Normal, core::vector3df(0, 0, -1));
    EXPECT_FLOAT_EQ(skinVertexOf(buffer, 0).TCoords.Y, 1.f);
    EXPECT_EQ(skinVertexOf(buffer, 0).Color.color, 0xFFFF0000u);
    EXPECT_EQ(mesh->getMeshBuffer(1u)->getIndexCount(), 0u);

    model.groups[0].material = 1;
    EXPECT_EQ(skinVertexOf(load(model)->getMeshBuffer(1u), 0).Color.color, 0xFF00FF00u);

    // The triangle names no group: its corners go to the first buffer, white; group 0 lists
    // it, but its buffer has no vertices.
    model.triangles[0].group = 9;
    mesh = load(model);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(skinVertexOf(mesh->getMeshBuffer(0u), 0).Color.color, 0xFFFFFFFFu);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getIndexCount(), 0u);
    EXPECT_EQ(mesh->getMeshBuffer(1u)->getIndexCount(), 0u) << "indices outside the group's buffer are dropped";
    model.triangles[0].group = 0;

    model.materials.clear();
    model.groups[0].material = 7; // no materials: the one default buffer, white corners
    mesh = load(model);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getIndexCount(), 3u);
    EXPECT_EQ(skinVertexOf(mesh->getMeshBuffer(0u), 0).Color.color, 0xFFFFFFFFu);
}

TEST_F(MS3DMeshFileLoaderTest, EqualCornersWeldWithinAMillionth)
{
    struct SCase
    {
        const char* Name;
        f32 Normal;
        f32 NormalShift;
        f32 TextureShift;
        u32 Vertices;
    };
    const f32 cellEdge = 1 + 0.5f / 1024;
    const SCase cases[] = {
        {"equal", 1, 0, 0, 4},
        {"normal 5e-7 apart", 1, 5e-7f, 0, 4},
        {"normal 6e-7 apart across a cell edge", cellEdge - 3e-7f, 6e-7f, 0, 4},
        {"normal 3e-6 apart", 1, 3e-6f, 0, 6},
        {"texture coordinate 3e-6 apart", 1, 0, 3e-6f, 6},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        MS3DModel model = triangleMS3D();
        for (u32 corner = 0; corner < 3; ++corner)
            model.triangles[0].normals[3 * corner + 2] = c.Normal;
        model.vertices.push_back(MS3DVertex{{1, 1, 1}});
        // Shares vertices 1 and 2 with the first triangle.
        const f32 n = c.Normal + c.NormalShift;
        model.triangles.push_back(
            MS3DTriangle{{1, 3, 2}, {0, 0, n, 0, 0, 1, 0, 0, n}, {1 + c.TextureShift, 1, c.TextureShift}, {0, 1, 1}});
        model.groups[0].triangles = {0, 1};
        scene::CSkinnedMesh* mesh = load(model);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->getMeshBuffer(0u)->getVertexCount(), c.Vertices);
        EXPECT_EQ(mesh->getMeshBuffer(0u)->getIndexCount(), 6u);
        expectValidIndices(mesh);
    }
}

TEST_F(MS3DMeshFileLoaderTest, JointsTakeTheirParentsRestPoseAndKeys)
{
    struct SCase
    {
        f32 FramesPerSecond;
        f32 Frame;
    };
    const SCase cases[] = {{24, 48}, {0, 2}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.FramesPerSecond);
        MS3DModel model = jointedMS3D();
        model.framesPerSecond = c.FramesPerSecond;
        model.joints[1].positionKeys = {MS3DKey{2.0f, {1, 1, 1}}};
        model.joints[1].rotationKeys = {MS3DKey{2.0f, {0, 0, 0}}};
        model.joints.push_back(MS3DJoint{"stray", "nobody", {0, 0, 0}, {0, 0, 0}, {}, {}});
        scene::CSkinnedMesh* mesh = load(model);
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->getJointCount(), 3u);
        const scene::ISkinnedMesh::SJoint* root = mesh->getJointList()[0];
        const scene::ISkinnedMesh::SJoint* arm = mesh->getJointList()[1];
        ASSERT_EQ(root->Children.size(), 1u);
        EXPECT_EQ(root->Children[0], arm);
        EXPECT_TRUE(mesh->getJointList()[2]->Children.empty());
        expectVectorNear(arm->LocalMatrix.getTranslation(), core::vector3df(1, 2, -3));
        // The set-up copies the first key to frame 0.
        ASSERT_EQ(arm->PositionKeys.size(), 2u);
        EXPECT_FLOAT_EQ(arm->PositionKeys[1].frame, c.Frame);
        expectVectorNear(arm->PositionKeys[1].position, core::vector3df(2, 3, -4));
        EXPECT_FLOAT_EQ(arm->RotationKeys.getLast().frame, c.Frame);
    }
}

TEST_F(MS3DMeshFileLoaderTest, WeightsFromTheOwnBoneOrTheExtraWeights)
{
    struct SCase
    {
        const char* Name;
        s32 Version;
        s8 OwnBone;
        MS3DWeights Extra;
        // Strengths on the two joints after the mesh's set-up, -1 for no weight.
        f32 Root;
        f32 Arm;
    };
    const SCase cases[] = {
        {"version 3, own bone", 3, 1, {{-1, -1, -1}, {0, 0, 0}}, -1, 1},
        {"version 3, no bone", 3, -1, {{-1, -1, -1}, {0, 0, 0}}, -1, -1},
        {"own bone at 100", 4, 0, {{-1, -1, -1}, {100, 0, 0}}, 1, -1},
        {"60 on the own bone, 40 on the arm", 4, 0, {{1, -1, -1}, {60, 40, 0}}, 0.6f, 0.4f},
        // The rest goes to the third extra bone, and the own bone keeps its fallback.
        {"0, 0, 0 with a third bone", 4, 0, {{-1, -1, 1}, {0, 0, 0}}, 0.5f, 0.5f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        MS3DModel model = jointedMS3D();
        model.version = c.Version;
        model.vertices[0].bone = c.OwnBone;
        model.extension = true;
        model.weightSubVersion = 1;
        model.weights = {c.Extra, MS3DWeights{{-1, -1, -1}, {0, 0, 0}}, MS3DWeights{{-1, -1, -1}, {0, 0, 0}}};
        scene::CSkinnedMesh* mesh = load(model);
        ASSERT_TRUE(mesh);
        const f32 expected[2] = {c.Root, c.Arm};
        for (u32 j = 0; j < 2; ++j) {
            const auto& weights = mesh->getJointList()[j]->Weights;
            ASSERT_EQ(weights.size(), expected[j] < 0 ? 0u : 1u) << "joint " << j;
            if (!weights.empty()) {
                EXPECT_NEAR(weights[0].strength, expected[j], 1e-6f);
                EXPECT_EQ(weights[0].vertex_id, 2u) << "file vertex 0 is the third corner";
            }
        }
    }
}

TEST_F(MS3DMeshFileLoaderTest, AKeyMovesAWeightedVertex)
{
    MS3DModel model = jointedMS3D();
    model.joints[0].positionKeys = {MS3DKey{0, {0, 0, 0}}, MS3DKey{1, {10, 0, 0}}};
    scene::CSkinnedMesh* mesh = load(model);
    ASSERT_TRUE(mesh);
    const scene::IMeshBuffer* buffer = mesh->getMesh(24)->getMeshBuffer(0u);
    expectVectorNear(skinVertexOf(buffer, 2).Pos, core::vector3df(10, 0, -1));
    expectVectorNear(skinVertexOf(buffer, 1).Pos, core::vector3df(1, 0, -1)); // unweighted

    model.joints[0].positionKeys[1].time = 1e30f;
    mesh = load(model);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getFrameCount(), 0xFFFFFFFFu) << "a key past the frame numbers";
}

TEST_F(MS3DMeshFileLoaderTest, TexturesAreLoadedBesideTheFile)
{
    tarn::test::ScratchFolder folder;
    video::IImage* image = Scene.Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
    ASSERT_TRUE(Scene.Driver->writeImageToFile(image, (folder.path() / "skin.bmp").string().c_str()));
    image->drop();
    MS3DModel model = triangleMS3D();
    model.materials = {MS3DMaterial{{1, 1, 1, 1}, " textures\\skin.bmp\r\n"}};
    scene::IAnimatedMesh* mesh =
        Scene.loadWith(&Loader, buildMS3D(model), (folder.path() / "model.ms3d").string().c_str());
    ASSERT_TRUE(mesh);
    Loaded.push_back(mesh);
    const video::ITexture* texture = mesh->getMeshBuffer(0u)->getMaterial().TextureLayer[0].Texture;
    ASSERT_TRUE(texture);
    EXPECT_NE(texture->getName().find("skin.bmp"), -1);
    EXPECT_FALSE(mesh->getMeshBuffer(0u)->getMaterial().TextureLayer[2].Texture) << "no alpha map";
}

} // namespace
