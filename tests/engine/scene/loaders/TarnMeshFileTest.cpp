// The engine XML mesh loader and writer.
#include <gtest/gtest.h>

#include "engine/scene/loaders/CTarnMeshFileLoader.h"
#include "engine/video/EMaterialTypes.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/sceneTestHelpers.h"

using namespace meshfiletest;
using scenetest::expectValidIndices;
using scenetest::expectVectorNear;
using scenetest::indicesOf;

namespace {

const char* const WhiteVertex = "0 0 0 0 0 1 ffffffff 0 0\n";

std::string vertexLines(u32 count, const char* line = WhiteVertex)
{
    std::string text;
    for (u32 i = 0; i < count; ++i)
        text += line;
    return text;
}

std::string bufferXML(const std::string& vertices, u32 vertexCount, const std::string& indices, u32 indexCount,
                      const std::string& type = "standard")
{
    return "<buffer><vertices type=\"" + type + "\" vertexCount=\"" + std::to_string(vertexCount) + "\">" + vertices
           + "</vertices><indices indexCount=\"" + std::to_string(indexCount) + "\">" + indices + "</indices></buffer>";
}

std::string meshXML(const std::string& buffers)
{
    return "<?xml version=\"1.0\"?><mesh version=\"1.0\">" + buffers + "</mesh>";
}

// The written UTF-16 text as one byte per character, without the signature.
std::string narrowed(const Bytes& utf16)
{
    std::string text;
    for (size_t i = 2; i + 1 < utf16.size(); i += 2)
        text.push_back(static_cast<char>(utf16[i]));
    return text;
}

class TarnMeshFileTest : public ::testing::Test
{
protected:
    TarnMeshFileTest() : Loader(Scene.Manager, Scene.FileSystem) {}

    ~TarnMeshFileTest() override
    {
        for (scene::IAnimatedMesh* mesh : Loaded)
            mesh->drop();
    }

    scene::IAnimatedMesh* load(const Bytes& bytes)
    {
        scene::IAnimatedMesh* mesh = Scene.loadWith(&Loader, bytes, "mesh.tarnmesh");
        if (mesh)
            Loaded.push_back(mesh);
        return mesh;
    }

    scene::IAnimatedMesh* load(const std::string& text) { return load(bytesOf(text)); }

    SSceneFixture Scene;
    scene::CTarnMeshFileLoader Loader;
    std::vector<scene::IAnimatedMesh*> Loaded;
};

void expectSameVertex(const video::S3DVertex& a, const video::S3DVertex& b)
{
    EXPECT_EQ(a.Pos, b.Pos);
    EXPECT_EQ(a.Normal, b.Normal);
    EXPECT_EQ(a.Color.color, b.Color.color);
    EXPECT_EQ(a.TCoords, b.TCoords);
}

void expectSameVertex(const video::S3DVertex2TCoords& a, const video::S3DVertex2TCoords& b)
{
    expectSameVertex(static_cast<const video::S3DVertex&>(a), b);
    EXPECT_EQ(a.TCoords2, b.TCoords2);
}

void expectSameVertex(const video::S3DVertexTangents& a, const video::S3DVertexTangents& b)
{
    expectSameVertex(static_cast<const video::S3DVertex&>(a), b);
    EXPECT_EQ(a.Tangent, b.Tangent);
    EXPECT_EQ(a.Binormal, b.Binormal);
}

template <class T>
void expectSameVertices(const scene::IMeshBuffer* loaded, const scene::IMeshBuffer* source)
{
    ASSERT_EQ(loaded->getVertexCount(), source->getVertexCount());
    for (u32 i = 0; i < loaded->getVertexCount(); ++i)
        expectSameVertex(static_cast<const T*>(loaded->getVertices())[i], static_cast<const T*>(source->getVertices())[i]);
}

TEST_F(TarnMeshFileTest, AcceptsXMLAndTarnMeshNames)
{
    EXPECT_TRUE(Loader.acceptsFileName("a.tarnmesh"));
    EXPECT_TRUE(Loader.acceptsFileName("model.xml"));
    EXPECT_FALSE(Loader.acceptsFileName("model.XML"));
}

TEST_F(TarnMeshFileTest, RoundTripKeepsBuffersVertexTypesVerticesIndicesAndMaterials)
{
    scene::SMesh* mesh = new scene::SMesh();
    scene::IMeshBuffer* buffers[] = {sampleQuadBuffer<video::S3DVertex>(),
                                     sampleQuadBuffer<video::S3DVertex2TCoords>(),
                                     sampleQuadBuffer<video::S3DVertexTangents>()};
    for (u32 i = 0; i < 4; ++i) {
        static_cast<video::S3DVertex2TCoords*>(buffers[1]->getVertices())[i].TCoords2 = core::vector2df(0.5f, -2.f * i);
        auto& tangents = static_cast<video::S3DVertexTangents*>(buffers[2]->getVertices())[i];
        tangents.Tangent.set(1, 0, 0.125f * i);
        tangents.Binormal.set(0, -1, 0.5f);
    }
    buffers[1]->getMaterial().MaterialType = video::EMT_LIGHTMAP;
    buffers[1]->getMaterial().Shininess = 20.f;
    buffers[1]->getMaterial().DiffuseColor.set(255, 0, 128, 255);
    buffers[2]->getMaterial().Wireframe = true;
    for (scene::IMeshBuffer* buffer : buffers) {
        mesh->addMeshBuffer(buffer);
        buffer->drop();
    }
    mesh->recalculateBoundingBox();

    scene::IAnimatedMesh* loaded = load(Scene.write(scene::EMWT_TARN_MESH, mesh));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getMeshType(), scene::EAMT_UNKNOWN);
    ASSERT_EQ(loaded->getMeshBufferCount(), 3u);
    for (u32 b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        const scene::IMeshBuffer* read = loaded->getMeshBuffer(b);
        ASSERT_EQ(read->getVertexType(), buffers[b]->getVertexType());
        EXPECT_EQ(indicesOf(read), indicesOf(buffers[b]));
        EXPECT_EQ(read->getMaterial(), buffers[b]->getMaterial());
    }
    // The sample values are exact at six decimals.
    expectSameVertices<video::S3DVertex>(loaded->getMeshBuffer(0u), buffers[0]);
    expectSameVertices<video::S3DVertex2TCoords>(loaded->getMeshBuffer(1u), buffers[1]);
    expectSameVertices<video::S3DVertexTangents>(loaded->getMeshBuffer(2u), buffers[2]);
    expectVectorNear(loaded->getBoundingBox().MaxEdge, mesh->getBoundingBox().MaxEdge);
    mesh->drop();
}

TEST_F(TarnMeshFileTest, DocumentStructure)
{
    const std::string triangle = bufferXML(vertexLines(3), 3, "0 1 2", 3);
    struct SCase
    {
        const char* What;
        std::string Text;
        int Buffers; // -1: no mesh
    };
    const SCase cases[] = {
        {"no mesh element", "<?xml version=\"1.0\"?><scene><node/></scene>", -1},
        {"mesh nested in another element", "<scene><mesh>" + triangle + "</mesh></scene>", -1},
        {"mesh after other top-level elements", "<a><b/></a><c/>" + meshXML(triangle), 1},
        {"empty mesh element", "<mesh/>", 0},
        {"empty, unknown-type and vertex-less buffers", meshXML("<buffer/>" + bufferXML("", 0, "", 0, "quads")
                                                                + "<buffer><indices indexCount=\"3\">0 1 2</indices></buffer>"),
         0},
        {"unknown elements are passed over", meshXML("<extra><buffer/></extra>" + triangle), 1},
        {"cut inside the vertices keeps what was read", meshXML(triangle).substr(0, 120), 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        scene::IAnimatedMesh* mesh = load(c.Text);
        if (c.Buffers < 0) {
            EXPECT_FALSE(mesh);
            continue;
        }
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->getFrameCount(), 1u);
        EXPECT_EQ(mesh->getMeshBufferCount(), static_cast<u32>(c.Buffers));
        if (c.Buffers == 0) {
            expectVectorNear(mesh->getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
            expectVectorNear(mesh->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
        }
    }
}

TEST_F(TarnMeshFileTest, VertexAndIndexTexts)
{
    struct SCase
    {
        const char* What;
        std::string Vertices;
        u32 VertexCount;
        std::string Indices;
        u32 IndexCount;
        u32 ExpectedVertices;
        std::vector<u16> ExpectedIndices;
    };
    const SCase cases[] = {
        {"fewer vertices than announced", vertexLines(3), 5, "0 1 2", 3, 3, {0, 1, 2}},
        {"a huge announced count reserves nothing for it", vertexLines(3), 2000000000u, "0 1 2", 2000000000u, 3, {0, 1, 2}},
        {"fewer indices read than written", vertexLines(3), 3, "0 1 2 2 1 0", 3, 3, {0, 1, 2}},
        {"an index at the vertex count drops its triangle", vertexLines(3), 3, "0 1 2 1 2 3", 6, 3, {0, 1, 2}},
        {"indices are truncated and cut to 16 bits before the check", vertexLines(4465), 4465, "3.9 70000 0 -1 0 1", 6,
         4465, {3, 4464, 0}},
        {"text that is no number ends the list", vertexLines(3), 3, "0 1 2 x 1 0", 6, 3, {0, 1, 2}},
        {"a vertex that is no number ends the vertices", vertexLines(2) + "0 0 zero", 3, "0 1 0", 3, 2, {0, 1, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        scene::IAnimatedMesh* mesh = load(meshXML(bufferXML(c.Vertices, c.VertexCount, c.Indices, c.IndexCount)));
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
        EXPECT_EQ(mesh->getMeshBuffer(0u)->getVertexCount(), c.ExpectedVertices);
        EXPECT_EQ(indicesOf(mesh->getMeshBuffer(0u)), c.ExpectedIndices);
        expectValidIndices(mesh);
    }
}

TEST_F(TarnMeshFileTest, ColourFieldsBoxesAndLateMaterial)
{
    const std::string vertices = "1 2 3 0 1 0 ff00ff00 0.5 0.25\n-1 0 0 0 0 1 11223344aa 0.75 1\n";
    const std::string text = meshXML("<buffer><boundingBox minEdge=\"9 9 9\" maxEdge=\"10 10 10\"/>"
                                     "<vertices type=\"standard\" vertexCount=\"2\">"
                                     + vertices
                                     + "</vertices><material><float name=\"Shininess\" value=\"5\"/></material>"
                                       "<indices indexCount=\"0\"></indices></buffer>");
    scene::IAnimatedMesh* mesh = load(text);
    ASSERT_TRUE(mesh);
    const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0u);
    ASSERT_EQ(buffer->getVertexCount(), 2u);
    const auto* v = static_cast<const video::S3DVertex*>(buffer->getVertices());
    EXPECT_EQ(v[0].Color.color, 0xFF00FF00u);
    EXPECT_EQ(v[1].Color.color, 0x11223344u);
    EXPECT_FLOAT_EQ(v[1].TCoords.X, 0.75f);
    EXPECT_EQ(buffer->getMaterial(), video::SMaterial()) << "a material after the vertices is not applied";
    expectVectorNear(buffer->getBoundingBox().MinEdge, core::vector3df(-1, 0, 0));
    expectVectorNear(buffer->getBoundingBox().MaxEdge, core::vector3df(1, 2, 3));
}

TEST_F(TarnMeshFileTest, WriterTexts)
{
    scene::SMesh* empty = new scene::SMesh();
    const std::string emptyText = narrowed(Scene.write(scene::EMWT_TARN_MESH, empty));
    EXPECT_EQ(emptyText.substr(0, 23), "<?xml version=\"1.0\"?>\r\n");
    EXPECT_NE(emptyText.find("<mesh xmlns=\"http://tarnwick.example.org/TARNMESH_09_2007\" version=\"1.0\">\r\n"),
              std::string::npos);
    EXPECT_NE(emptyText.find("<!-- This file contains a static mesh in the Tarnwick Engine format with 0 materials.-->\r\n"),
              std::string::npos);
    EXPECT_EQ(emptyText.substr(emptyText.size() - 7), "</mesh>");
    empty->drop();

    for (u32 count : {0u, 25u, 26u}) {
        SCOPED_TRACE(count);
        scene::SMeshBuffer* buffer = scenetest::bufferOf({{0, 1, 0}}, {});
        buffer->Vertices[0].TCoords = core::vector2df(0.5f, 1.f);
        buffer->Vertices[0].Normal.set(0, 0, 1);
        for (u32 i = 0; i < count; ++i)
            buffer->Indices.push_back(0);
        scene::SMesh* mesh = scenetest::meshOf(buffer);
        const std::string text = narrowed(Scene.write(scene::EMWT_TARN_MESH, mesh));
        EXPECT_NE(text.find("0.000000 1.000000 0.000000 0.000000 0.000000 1.000000 ffffffff 0.500000 1.000000\r\n"),
                  std::string::npos);
        std::string indexText = "<indices indexCount=\"" + std::to_string(count) + "\">\r\n";
        for (u32 i = 0; i < count; ++i)
            indexText += i % 25 == 24 ? "0\r\n" : "0 ";
        if (count % 25 != 0 || count == 0)
            indexText += "\r\n";
        EXPECT_NE(text.find(indexText), std::string::npos) << text;
        mesh->drop();
    }
}

} // namespace
