// MD2 and MD3 models built in memory: loading through the scene manager, ranges,
// interpolation, tags, and refusal of damaged files.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/IReadFile.h"
#include "engine/scene/meshes/CAnimatedMeshMD2.h"
#include "engine/scene/meshes/CAnimatedMeshMD3.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/meshes/md2Normals.h"
#include "tests/engine/scene/modelFileBuilders.h"
#include "tests/engine/scene/animatedNodeTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

class ModelFileTest : public SceneFixture
{
protected:
    scene::IAnimatedMesh* load(const Bytes& bytes, const char* name)
    {
        return loadModel(Manager, FileSystem, bytes, name);
    }
};

TEST_F(ModelFileTest, MD2LoadsThroughTheSceneManagerWhateverTheNameCase)
{
    scene::IAnimatedMesh* mesh = load(buildMD2(triangleMD2({"stand01", "stand02"}, {0, 4})), "hero.MD2");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_MD2);
    EXPECT_EQ(mesh->getFrameCount(), 8u);
    EXPECT_EQ(Manager->getMeshCache()->findMeshByName("hero.MD2"), mesh);
    // The default box holds the origin and stored frame 1.
    EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(5, 1, 0));
    expectValidIndices(mesh->getMesh(0));
}

TEST_F(ModelFileTest, MD2FrameNamesGiveRanges)
{
    std::vector<std::string> names;
    for (int i = 1; i <= 40; ++i)
        names.push_back("stand" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    for (int i = 1; i <= 6; ++i)
        names.push_back("run0" + std::to_string(i));
    names.push_back("7up");
    names.push_back("");
    auto* mesh = static_cast<scene::CAnimatedMeshMD2*>(load(buildMD2(triangleMD2(names, std::vector<f32>(48, 0))), "a.md2"));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getAnimationCount(), 3);
    EXPECT_STREQ(mesh->getAnimationName(2), "");
    EXPECT_EQ(mesh->getAnimationName(3), nullptr);

    s32 begin = -1, end = -1, fps = -1;
    ASSERT_TRUE(mesh->getFrameRange("stand", begin, end, fps));
    EXPECT_EQ(begin, 0);
    EXPECT_EQ(end, 159);
    EXPECT_EQ(fps, 28);
    ASSERT_TRUE(mesh->getFrameRange("run", begin, end, fps));
    EXPECT_EQ(begin, 160);
    EXPECT_EQ(end, 183);
    EXPECT_FALSE(mesh->getFrameRange("Run", begin, end, fps));
    EXPECT_FALSE(mesh->getFrameRange(nullptr, begin, end, fps));

    mesh->getFrameRange(scene::EMAT_BOOM, begin, end, fps);
    EXPECT_EQ(begin, 792);
    EXPECT_EQ(end, 795);
    EXPECT_EQ(fps, 20);
    mesh->getFrameRange(static_cast<scene::E_MD2_ANIMATION_TYPE>(21), begin, end, fps);
    EXPECT_EQ(begin, 792) << "an unknown animation writes nothing";
}

TEST_F(ModelFileTest, MD2Interpolation)
{
    scene::IAnimatedMesh* mesh = load(buildMD2(triangleMD2({"a", "a"}, {0, 8})), "b.md2");
    ASSERT_NE(mesh, nullptr);
    struct Case
    {
        s32 frame, start, end;
        f32 x;
    };
    const Case cases[] = {
        {0, -1, -1, 0}, {2, 0, 7, 4}, {4, 0, 7, 8}, {7, 0, 7, 2},
        // Frames 6 and 7 of loop 0..7: the second stored frame wraps to the loop's start.
        {6, 0, 7, 4},
        // Beyond the frame count the frame wraps.
        {10, -1, -1, 4}, {3, 3, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frame " << c.frame);
        const scene::IMeshBuffer* buffer = mesh->getMesh(c.frame, 255, c.start, c.end)->getMeshBuffer(0u);
        EXPECT_FLOAT_EQ(buffer->getPosition(0).X, c.x);
        EXPECT_FLOAT_EQ(mesh->getBoundingBox().MinEdge.X, c.x);
    }
    const scene::IMeshBuffer* buffer = mesh->getMesh(0)->getMeshBuffer(0u);
    EXPECT_EQ(buffer->getTCoords(1), core::vector2df(0.75f, 0.25f));
    // Normal index 5 is (0,0,1) in file axes, (0,1,0) in the engine's.
    expectVectorNear(buffer->getNormal(0), core::vector3df(0, 1, 0));
}

TEST_F(ModelFileTest, MD2NormalTableHoldsUnitNormalsAndIndicesBeyondItGiveUp)
{
    for (u32 i = 0; i < scene::MD2NormalCount; ++i)
        EXPECT_NEAR(scene::md2VertexNormal(static_cast<u8>(i)).getLength(), 1.0f, 2e-6f) << i;
    EXPECT_EQ(scene::md2VertexNormal(162), core::vector3df(0, 1, 0));
    EXPECT_EQ(scene::md2VertexNormal(255), core::vector3df(0, 1, 0));
}

TEST_F(ModelFileTest, DamagedMD2FilesAreRefused)
{
    const MD2Model good = triangleMD2({"a", "a"}, {0, 8});
    struct Case
    {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    std::vector<Case> cases;
    MD2Model model = good;
    model.version = 7;
    cases.push_back({"version 7", buildMD2(model), "MD2 Loader: Wrong file header"});
    model = good;
    model.triangles.clear();
    cases.push_back({"no triangles", buildMD2(model), "MD2 Loader: Error reading triangles."});
    model = good;
    model.texCoords.clear();
    cases.push_back({"no texture coordinates", buildMD2(model), "MD2 Loader: Error reading TextureCoords."});
    model = good;
    model.extraFrameBytes = 8320;
    cases.push_back({"frame over 8,320 bytes", buildMD2(model), "MD2 Loader: Wrong file header"});
    model = good;
    model.triangles[1] = 3;
    cases.push_back({"vertex index", buildMD2(model), "MD2 Loader: Error reading triangles."});
    model = good;
    model.triangles[5] = 9;
    cases.push_back({"texture index", buildMD2(model), "MD2 Loader: Error reading triangles."});
    Bytes huge = buildMD2(good);
    set32(huge, 4 * 10, 0x7FFFFFF0);
    cases.push_back({"frame count", huge, "MD2 Loader: Wrong file header"});
    Bytes truncated = buildMD2(good);
    truncated.resize(60);
    cases.push_back({"truncated header", truncated, "MD2 Loader: Wrong file header"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLogCapture log;
        EXPECT_EQ(load(c.bytes, "bad.md2"), nullptr);
        ASSERT_FALSE(log.Texts.empty());
        EXPECT_EQ(log.Texts[0], std::string(c.message) + ": bad.md2");
    }
}

TEST_F(ModelFileTest, MD2ShortFramesAndBadNormalsStillLoad)
{
    MD2Model model = triangleMD2({"a"}, {0});
    model.frames[0].vertices[3] = 200;
    Bytes bytes = buildMD2(model);
    bytes.resize(bytes.size() - 6);
    scene::IAnimatedMesh* mesh = load(bytes, "short.md2");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0u)->getNormal(0), core::vector3df(0, 1, 0));
}

TEST_F(ModelFileTest, MD2WithoutFramesDrawsNothing)
{
    MD2Model model = triangleMD2({}, {});
    model.vertexCount = 3;
    scene::CAnimatedMeshMD2* mesh = new scene::CAnimatedMeshMD2;
    const Bytes bytes = buildMD2(model);
    io::IReadFile* file = FileSystem->createMemoryReadFile(const_cast<u8*>(bytes.data()),
                                                           static_cast<s32>(bytes.size()), "empty.md2", false);
    EXPECT_TRUE(mesh->loadFile(file));
    file->drop();
    EXPECT_EQ(mesh->getFrameCount(), 0u);
    // The triangle names vertices that no frame holds: the buffer has no indices either.
    const scene::IMeshBuffer* buffer = mesh->getMesh(5)->getMeshBuffer(0u);
    EXPECT_EQ(buffer->getVertexCount(), 0u);
    EXPECT_EQ(buffer->getIndexCount(), 0u);
    mesh->drop();
}

TEST_F(ModelFileTest, MD3LoadsAndInterpolates)
{
    auto* mesh = static_cast<scene::CAnimatedMeshMD3*>(load(buildMD3(twoFrameMD3()), "head.MD3"));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_MD3);
    EXPECT_EQ(mesh->getFrameCount(), 2u);
    EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
    EXPECT_EQ(mesh->getFileMesh()->Name, "head.MD3");

    scene::IMesh* frame = mesh->getMesh(1, 255, 0, -1);
    ASSERT_EQ(frame->getMeshBufferCount(), 1u);
    const scene::IMeshBuffer* buffer = frame->getMeshBuffer(0u);
    EXPECT_EQ(buffer->getPosition(0), core::vector3df(8, 0, 0));
    // Y and Z are swapped: file (1, 0, 0)+(0, 2, 1) in 1/64 units.
    EXPECT_EQ(buffer->getPosition(2), core::vector3df(8, 1, 2));
    EXPECT_EQ(buffer->getTCoords(1), core::vector2df(1, 0));

    mesh->setFrameShift(2, false);
    EXPECT_EQ(mesh->getFrameCount(), 8u);
    scene::SMD3QuaterionTagList* tags = mesh->getTags(4, 255, 0, -1);
    ASSERT_EQ(tags->size(), 1u);
    EXPECT_EQ((*tags)[0].Name, "hand");
    // Frame 4 with shift 2: f = 2, frame 0, weight 0.5.
    EXPECT_FLOAT_EQ((*tags)[0].position.X, 4.0f);
    EXPECT_EQ((*tags)[0].position.Y, 2.0f);
    // Frame 7: f = 5, frame 1, weight 0.25; frame 1 is the last, so both frames are 1.
    EXPECT_FLOAT_EQ(mesh->getTags(7, 255, 0, -1)->Container[0].position.X, 8.0f);
}

// Tags turn as their axes say, whatever length the axes have and with any twist about the
// up axis; unit axes tilted without twist keep the rotation of the up axis alone.
TEST_F(ModelFileTest, MD3TagRotationsFollowTheWholeAxisMatrix)
{
    const f32 tilt = 0.6f;
    const f32 twist = 78.5f * core::DEGTORAD;
    const f32 r2 = std::sqrt(2.0f), r3 = std::sqrt(3.0f), r6 = std::sqrt(6.0f);
    struct Case
    {
        core::vector3df X, Y, Z;
        f32 ScaleX, ScaleY, ScaleZ;
    };
    const Case cases[] = {
        {{std::cos(tilt), 0, -std::sin(tilt)}, {0, 1, 0}, {std::sin(tilt), 0, std::cos(tilt)}, 1, 1, 1},
        {{std::cos(twist), std::sin(twist), 0}, {-std::sin(twist), std::cos(twist), 0}, {0, 0, 1}, 0.85f, 0.85f, 0.85f},
        {{1 / r2, 1 / r2, 0}, {-1 / r3, 1 / r3, 1 / r3}, {1 / r6, -1 / r6, 2 / r6}, 0.85f, 2.0f, 8.1f},
    };
    MD3Model model = twoFrameMD3();
    model.tags.clear();
    model.tagCount = 3;
    for (int frame = 0; frame < 2; ++frame) {
        for (const Case& c : cases) {
            MD3Tag tag{"tag", {0, 0, 0}, {}};
            const core::vector3df scaled[] = {c.X * c.ScaleX, c.Y * c.ScaleY, c.Z * c.ScaleZ};
            for (int a = 0; a < 3; ++a) {
                tag.axis[3 * a] = scaled[a].X;
                tag.axis[3 * a + 1] = scaled[a].Y;
                tag.axis[3 * a + 2] = scaled[a].Z;
            }
            model.tags.push_back(tag);
        }
    }
    auto* mesh = static_cast<scene::CAnimatedMeshMD3*>(load(buildMD3(model), "tags.md3"));
    ASSERT_NE(mesh, nullptr);
    const scene::SMD3QuaterionTagList* tags = mesh->getTags(0, 255, 0, -1);
    ASSERT_EQ(tags->size(), 3u);

    const auto engineAxis = [](const core::vector3df& v) { return core::vector3df(v.X, v.Z, v.Y); };
    for (u32 i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        const core::matrix4 turn = tags->Container[i].rotation.getMatrix();
        // The engine's X, Y and Z axes turn into the tag's X, Z and Y axes.
        const core::vector3df expected[] = {engineAxis(c.X), engineAxis(c.Z), engineAxis(c.Y)};
        for (u32 column = 0; column < 3; ++column) {
            const core::vector3df turned(turn[column], turn[4 + column], turn[8 + column]);
            EXPECT_NEAR(turned.X, expected[column].X, 1e-5f) << "tag " << i << " axis " << column;
            EXPECT_NEAR(turned.Y, expected[column].Y, 1e-5f) << "tag " << i << " axis " << column;
            EXPECT_NEAR(turned.Z, expected[column].Z, 1e-5f) << "tag " << i << " axis " << column;
        }
    }
    // The rotation of the up axis alone: (m7, 0, -m6, 1 + m8), normalised.
    core::quaternion upOnly(cases[0].Z.Y, 0.0f, -cases[0].Z.X, 1.0f + cases[0].Z.Z);
    upOnly.normalize();
    const core::quaternion& tilted = tags->Container[0].rotation;
    EXPECT_NEAR(tilted.X, upOnly.X, 1e-6f);
    EXPECT_NEAR(tilted.Y, upOnly.Y, 1e-6f);
    EXPECT_NEAR(tilted.Z, upOnly.Z, 1e-6f);
    EXPECT_NEAR(tilted.W, upOnly.W, 1e-6f);
}

// The mesh cache finds MD2 and MD3 meshes by their frame mesh without posing the buffers
// their nodes draw back at frame 0.
TEST_F(ModelFileTest, CacheLookupsLeaveSharedModelBuffersPosed)
{
    struct Case
    {
        scene::IAnimatedMesh* Mesh;
        const char* Name;
        s32 Frame;
    };
    const Case cases[] = {
        {load(buildMD2(triangleMD2({"a", "a"}, {0, 8})), "pose.md2"), "pose.md2", 4},
        {load(buildMD3(twoFrameMD3()), "pose.md3"), "pose.md3", 1},
    };
    scene::IMeshCache* cache = Manager->getMeshCache();
    scene::SMesh* unknown = new scene::SMesh;
    for (const Case& c : cases) {
        ASSERT_NE(c.Mesh, nullptr) << c.Name;
        const scene::IMesh* posed = c.Mesh->getMesh(c.Frame, 255, 0, -1);
        const core::vector3df pose = posed->getMeshBuffer(0u)->getPosition(0);
        ASSERT_NE(pose, core::vector3df(0, 0, 0)) << c.Name;

        EXPECT_EQ(cache->getMeshName(unknown), nullptr);
        EXPECT_EQ(cache->indexOfMesh(unknown), -1);
        cache->removeMesh(unknown);
        EXPECT_STREQ(cache->getMeshName(posed), c.Name);
        EXPECT_EQ(cache->indexOfMesh(posed), cache->indexOfMesh(c.Mesh));
        EXPECT_EQ(posed->getMeshBuffer(0u)->getPosition(0), pose) << c.Name;
    }
    unknown->drop();
    cache->removeMesh(cases[1].Mesh->getMesh(0));
    EXPECT_EQ(cache->indexOfMesh(cases[1].Mesh), -1);
}

TEST_F(ModelFileTest, MD3RequestCacheAndLoopMode)
{
    auto* mesh = static_cast<scene::CAnimatedMeshMD3*>(load(buildMD3(twoFrameMD3()), "loop.md3"));
    ASSERT_NE(mesh, nullptr);
    scene::IMeshBuffer* buffer = mesh->getMesh(0, 255, 0, -1)->getMeshBuffer(0u);
    buffer->getPosition(0).X = 99;
    mesh->getMesh(0, 255, 0, -1);
    EXPECT_EQ(buffer->getPosition(0).X, 99.0f) << "the same request is not recomputed";
    mesh->setFrameShift(0, true);
    mesh->getMesh(0, 255, 0, -1);
    EXPECT_EQ(buffer->getPosition(0).X, 99.0f) << "nor after the shift changed";

    // Loop mode: halfway after the last stored frame of loop 0..1 blends towards its start.
    mesh->setFrameShift(1, true);
    mesh->getMesh(4, 255, 0, 3);
    EXPECT_FLOAT_EQ(buffer->getPosition(0).X, 4.0f);
    // Far beyond the stored frames, loop mode stays inside them.
    mesh->getMesh(4000, 255, 0, 4001);
    EXPECT_LE(buffer->getPosition(0).X, 8.0f);
}

TEST_F(ModelFileTest, DamagedMD3FilesAreRefused)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    MD3Model model = twoFrameMD3();
    model.magic = "IDP2";
    cases.push_back({"magic", buildMD3(model)});
    model = twoFrameMD3();
    model.surfaces[0].triangles[2] = 3;
    cases.push_back({"vertex index", buildMD3(model)});
    model = twoFrameMD3();
    model.surfaces[0].triangles[2] = -1;
    cases.push_back({"negative index", buildMD3(model)});
    Bytes huge = buildMD3(twoFrameMD3());
    set32(huge, 108 + 2 * 112 + 68 + 12, 70000);
    cases.push_back({"vertex count beyond 16 bits", huge});
    Bytes truncated = buildMD3(twoFrameMD3());
    truncated.resize(truncated.size() - 20);
    cases.push_back({"truncated", truncated});
    Bytes frames = buildMD3(twoFrameMD3());
    set32(frames, 76, 0x40000000);
    cases.push_back({"frame count", frames});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(load(c.bytes, "bad.md3"), nullptr);
    }
    CLogCapture log;
    load(cases[0].bytes, "again.md3");
    ASSERT_FALSE(log.Texts.empty());
    EXPECT_EQ(log.Texts[0], "MD3 Loader: invalid header");
}

TEST_F(ModelFileTest, MD3WithoutFramesDrawsNothing)
{
    MD3Model model = twoFrameMD3();
    model.frameCount = 0;
    model.tags.clear();
    model.surfaces[0].vertices.clear();
    scene::IAnimatedMesh* mesh = load(buildMD3(model), "still.md3");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMesh(3)->getMeshBuffer(0u)->getVertexCount(), 0u);
    EXPECT_EQ(mesh->getMesh(3)->getMeshBuffer(0u)->getIndexCount(), 0u);
}

} // namespace
