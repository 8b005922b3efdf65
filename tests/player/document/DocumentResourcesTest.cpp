// File references, materials, mesh buffers and meshes: stored bytes pinned by hand, write-
// read round trips, and what the readers do with hostile chunks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SAnimatedMesh.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/ITexture.h"
#include "player/document/EDocumentChunk.h"
#include "tests/player/document/documentDevice.h"
#include "tests/player/document/documentTestSupport.h"

using namespace tarn;
using namespace doctest;

namespace {

template <class T>
T vertexOf(f32 seed)
{
    T vertex;
    vertex.Pos.set(seed, seed + 1, seed + 2);
    vertex.Normal.set(0, 1, 0);
    vertex.Color = video::SColor(0xFF102030u + static_cast<u32>(seed));
    vertex.TCoords = core::vector2df(seed / 10, 1 - seed / 10);
    return vertex;
}

template <class T>
scene::CMeshBuffer<T>* bufferOf(u32 vertexCount, std::initializer_list<u16> indices)
{
    scene::CMeshBuffer<T>* buffer = new scene::CMeshBuffer<T>;
    for (u32 i = 0; i < vertexCount; ++i)
        buffer->Vertices.push_back(vertexOf<T>(static_cast<f32>(i)));
    for (u16 index : indices)
        buffer->Indices.push_back(index);
    buffer->recalculateBoundingBox();
    return buffer;
}

Bytes vertexBytes(const scene::IMeshBuffer* buffer)
{
    const u8* data = static_cast<const u8*>(buffer->getVertices());
    return Bytes(data, data + buffer->getVertexCount() * scene::vertexStride(buffer->getVertexType()));
}

std::vector<u16> indicesOf(const scene::IMeshBuffer* buffer)
{
    return std::vector<u16>(buffer->getIndices(), buffer->getIndices() + buffer->getIndexCount());
}

// A mesh buffer chunk's content from its children.
ByteBuilder bufferContent(const ByteBuilder& children)
{
    ByteBuilder content;
    content.f32le(0).f32le(0).f32le(0).f32le(1).f32le(1).f32le(1).bytes(children.Data);
    return content;
}

ByteBuilder standardVertices(u32 count)
{
    ByteBuilder vertices;
    for (u32 i = 0; i < count; ++i) {
        const video::S3DVertex vertex = vertexOf<video::S3DVertex>(static_cast<f32>(i));
        Bytes raw(sizeof(vertex));
        std::memcpy(raw.data(), &vertex, sizeof(vertex));
        vertices.bytes(raw);
    }
    return vertices;
}

ByteBuilder indexBytes(std::initializer_list<u16> indices)
{
    ByteBuilder bytes;
    for (u16 index : indices)
        bytes.u16le(index);
    return bytes;
}

// Reads the mesh buffer chunk content of bytes; the caller drops the result.
scene::IMeshBuffer* readBuffer(const ByteBuilder& content)
{
    CQueltDeserializer* reader = readerOver(ByteBuilder().chunk(EDC_MESH_BUFFER, content).Data);
    reader->openChunk();
    scene::IMeshBuffer* buffer = reader->readMeshBuffer();
    reader->drop();
    return buffer;
}

} // namespace

TEST(DocumentFileNames, StoredNamesResolveAgainstTheDocumentsFolder)
{
    struct Case
    {
        const char* stored;
        const char* documentFile;
        const char* expected;
    } cases[] = {
        {"tex/a.png", "c:\\docs\\scene.dat", "c:/docs/tex/a.png"},
        {"tex/a.png", "/home/ann/scene.dat", "/home/ann/tex/a.png"},
        {"a.png", "scene.dat", "a.png"},
        {"#internal_lightmap_3", "c:\\docs\\scene.dat", "#internal_lightmap_3"},
        {"#x", "c:\\docs\\scene.dat", "#x"},
        {"#", "c:\\docs\\scene.dat", "c:/docs/#"},
        {"C:/maps/a.png", "c:\\docs\\scene.dat", "C:/maps/a.png"},
        {"", "c:\\docs\\scene.dat", ""},
    };
    for (const Case& c : cases) {
        CQueltDeserializer* reader = readerOver(ByteBuilder().str(c.stored).Data, c.documentFile);
        core::stringc name;
        EXPECT_EQ(reader->readFileName(name), c.expected) << c.stored << " in " << c.documentFile;
        reader->drop();
    }
}

TEST(DocumentFileNames, ReferencesWithoutDeviceReadTheirNameAndGiveNull)
{
    CQueltDeserializer* reader = readerOver(ByteBuilder().str("a.png").str("m.x").s32le(9).Data);
    EXPECT_EQ(reader->readTextureReference(), nullptr);
    EXPECT_EQ(reader->readMeshReference(), nullptr);
    EXPECT_EQ(reader->readS32(), 9);
    reader->drop();
}

class DocumentReferences : public NullDeviceTest
{
};

TEST_F(DocumentReferences, TexturesAreFoundByNameWithTheDoubleSlashRetry)
{
    video::ITexture* known = addTexture("known.png");
    video::ITexture* rooted = addTexture("/tex.png");
    CQueltDeserializer* reader =
        readerOver(ByteBuilder().str("known.png").str("dir//tex.png").str("missing.png").str("").Data,
                   "scene.dat", Device);
    EXPECT_EQ(reader->readTextureReference(), known);
    EXPECT_EQ(reader->readTextureReference(), rooted);
    EXPECT_EQ(reader->readTextureReference(), nullptr);
    EXPECT_EQ(reader->readTextureReference(), nullptr);
    EXPECT_TRUE(reader->isEndOfFile());
    reader->drop();
}

// The player keeps no texture for a picture it cannot load; a reader asked to keep it gives an
// empty texture of the stored name (whole, when the double slash retry fails too), and the
// pictures it can load as before.
TEST_F(DocumentReferences, AnUnloadedPictureIsKeptByItsNameOnlyWhenAsked)
{
    video::ITexture* known = addTexture("known.png");
    const Bytes names = ByteBuilder().str("known.png").str("missing.png").str("dir//gone.png").str("").Data;
    for (const bool keeps : {false, true}) {
        SCOPED_TRACE(keeps ? "kept" : "the player's");
        CQueltDeserializer* reader = readerOver(names, "scene.dat", Device);
        reader->setKeepsUnloadedPictures(keeps);
        EXPECT_EQ(reader->readTextureReference(), known);
        for (const char* name : {"missing.png", "dir//gone.png"}) {
            video::ITexture* texture = reader->readTextureReference();
            EXPECT_EQ(keeps ? name : "", std::string(texture ? texture->getName().c_str() : "")) << name;
        }
        EXPECT_EQ(reader->readTextureReference(), nullptr);
        reader->drop();
    }
}

TEST_F(DocumentReferences, MeshReferencesLookInTheMeshCacheOnly)
{
    scene::SAnimatedMesh* mesh = new scene::SAnimatedMesh;
    Device->getSceneManager()->getMeshCache()->addMesh("hero.x", mesh);
    mesh->drop();
    CQueltDeserializer* reader = readerOver(ByteBuilder().str("hero.x").str("other.x").Data, "scene.dat", Device);
    EXPECT_EQ(reader->readMeshReference(), mesh);
    EXPECT_EQ(reader->readMeshReference(), nullptr);
    reader->drop();
}

TEST(DocumentMaterial, FourEmptyTextureNamesGiveA77ByteChunk)
{
    video::SMaterial material;
    material.MaterialType = 5;
    material.AmbientColor = video::SColor(0x11223344);
    material.Shininess = 2.f;
    material.ZBuffer = 2;
    material.Wireframe = true;
    material.TextureLayer[1].TextureWrap = video::ETC_MIRROR;
    const Bytes bytes = writtenBytes([&](CQueltSerializer& w) {
        w.openChunk(EDC_MATERIAL);
        w.writeMaterial(material);
        w.closeChunk(EDC_MATERIAL);
    });

    ByteBuilder expected;
    expected.u16le(EDC_MATERIAL).s32le(77);
    expected.s32le(5).s32le(0x11223344).s32le(-1).s32le(0).s32le(-1);
    expected.f32le(2).f32le(0).f32le(0);
    expected.u8s({1, 1, 1, 1, 2, 1, 0, 0, 0});
    for (u16 wrap : {0, 4, 0, 0})
        expected.str("").u8s({1, 0, 0}).u16le(wrap);
    EXPECT_EQ(bytes, expected.Data);
}

TEST(DocumentMaterial, ReadsEveryFieldAndWidensTheWrapWithItsSign)
{
    ByteBuilder content;
    content.s32le(3).s32le(1).s32le(2).s32le(3).s32le(4).f32le(0.5f).f32le(0.25f).f32le(0.125f);
    content.u8s({2, 0, 0, 0, 7, 0, 1, 1, 1});
    content.str("").u8s({0, 1, 1}).u16le(0xFFFF);
    for (int layer = 1; layer < 4; ++layer)
        content.str("").u8s({1, 0, 0}).u16le(2);
    CQueltDeserializer* reader = readerOver(content.Data);
    video::SMaterial material;
    material.Thickness = 9.f;
    reader->readMaterial(material);
    EXPECT_EQ(material.MaterialType, 3u);
    EXPECT_EQ(material.SpecularColor.color, 4u);
    EXPECT_EQ(material.MaterialTypeParam2, 0.125f);
    EXPECT_TRUE(material.Wireframe) << "byte 2 is true";
    EXPECT_FALSE(material.Lighting);
    EXPECT_EQ(material.ZBuffer, 7) << "kept as stored";
    EXPECT_TRUE(material.NormalizeNormals);
    EXPECT_EQ(material.Thickness, 1.f) << "not stored: the default";
    EXPECT_FALSE(material.TextureLayer[0].BilinearFilter);
    EXPECT_TRUE(material.TextureLayer[0].AnisotropicFilter);
    EXPECT_EQ(material.TextureLayer[0].TextureWrap, 0xFFFFFFFFu);
    EXPECT_EQ(material.TextureLayer[3].TextureWrap, 2u);
    EXPECT_TRUE(reader->isEndOfFile());
    reader->drop();
}

TEST_F(DocumentReferences, MaterialRoundTripKeepsTexturesAndFlags)
{
    video::ITexture* texture = addTexture("c:/data/wall.png");
    video::SMaterial material;
    material.MaterialType = 2;
    material.DiffuseColor = video::SColor(0x80FF0000);
    material.MaterialTypeParam = 0.75f;
    material.FogEnable = true;
    material.BackfaceCulling = false;
    material.setTexture(0, texture);
    material.setTexture(2, texture);
    material.TextureLayer[2].TrilinearFilter = true;
    material.TextureLayer[3].TextureWrap = video::ETC_CLAMP_TO_BORDER;

    const Bytes bytes = writtenBytes([&](CQueltSerializer& w) { w.writeMaterial(material); });
    CQueltDeserializer* reader = readerOver(bytes, "c:\\data\\scene.dat", Device);
    video::SMaterial read;
    reader->readMaterial(read);
    EXPECT_TRUE(read == material);
    EXPECT_EQ(read.getTexture(0), texture);
    reader->drop();
}

// Vertex chunks are read straight into the vertex arrays, so the records must lie in
// memory exactly as the file stores them: field after field, little-endian, no padding.
TEST(DocumentMeshBuffer, VertexRecordsHaveTheStoredLayout)
{
    video::S3DVertexTangents vertex;
    vertex.Pos.set(1, 2, 3);
    vertex.Normal.set(4, 5, 6);
    vertex.Color = video::SColor(0x11223344);
    vertex.TCoords = core::vector2df(7, 8);
    vertex.Tangent.set(9, 10, 11);
    vertex.Binormal.set(12, 13, 14);
    ByteBuilder stored;
    stored.f32le(1).f32le(2).f32le(3).f32le(4).f32le(5).f32le(6).s32le(0x11223344).f32le(7).f32le(8);
    stored.f32le(9).f32le(10).f32le(11).f32le(12).f32le(13).f32le(14);
    Bytes memory(sizeof(vertex));
    std::memcpy(memory.data(), &vertex, sizeof(vertex));
    EXPECT_EQ(memory, stored.Data);

    video::S3DVertex2TCoords twoCoords;
    twoCoords.TCoords2 = core::vector2df(1, 2);
    const u8* base = reinterpret_cast<const u8*>(&twoCoords);
    EXPECT_EQ(reinterpret_cast<const u8*>(&twoCoords.TCoords2) - base, 36);
}

TEST(DocumentMeshBuffer, FourStandardVerticesAndSixIndicesGive12And144ByteChunks)
{
    scene::SMeshBuffer* buffer = bufferOf<video::S3DVertex>(4, {0, 1, 2, 0, 2, 3});
    const Bytes bytes = writtenBytes([&](CQueltSerializer& w) { w.writeMeshBuffer(buffer, false); });

    ByteBuilder expected;
    expected.f32le(0).f32le(1).f32le(2).f32le(3).f32le(4).f32le(5);
    expected.chunk(EDC_INDICES, indexBytes({0, 1, 2, 0, 2, 3}));
    expected.chunk(EDC_VERTICES_STANDARD, standardVertices(4));
    EXPECT_EQ(bytes, expected.Data);
    EXPECT_EQ(bytes[24 + 2], 12);
    EXPECT_EQ(bytes[24 + 6 + 12 + 2], 144);
    buffer->drop();
}

TEST(DocumentMeshBuffer, IndexAndVertexChunksAreReadByWholeElements)
{
    // 7 index bytes are 3 indices; a vertex chunk with 5 extra bytes holds 3 vertices.
    ByteBuilder children;
    children.chunk(EDC_INDICES, indexBytes({2, 1, 0}).u8s({9}));
    children.chunk(EDC_VERTICES_STANDARD, standardVertices(3).u8s({1, 2, 3, 4, 5}));
    children.chunk(EDC_CLOSING_VALUE, ByteBuilder().s32le(0));
    scene::IMeshBuffer* buffer = readBuffer(bufferContent(children));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(indicesOf(buffer), (std::vector<u16>{2, 1, 0}));
    EXPECT_EQ(buffer->getVertexCount(), 3u);
    EXPECT_EQ(buffer->getBoundingBox().MaxEdge, core::vector3df(1, 1, 1)) << "the stored box, not recalculated";
    buffer->drop();
}

TEST(DocumentMeshBuffer, StandardVerticesWinOverTangents)
{
    ByteBuilder tangents;
    tangents.bytes(Bytes(2 * sizeof(video::S3DVertexTangents), 0));
    ByteBuilder children;
    children.chunk(EDC_VERTICES_TANGENTS, tangents);
    children.chunk(EDC_INDICES, indexBytes({0, 1, 2}));
    children.chunk(EDC_VERTICES_STANDARD, standardVertices(3));
    scene::IMeshBuffer* buffer = readBuffer(bufferContent(children));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->getVertexType(), video::EVT_STANDARD);
    EXPECT_EQ(indicesOf(buffer), (std::vector<u16>{0, 1, 2}));
    buffer->drop();
}

TEST(DocumentMeshBuffer, WithoutVerticesThereIsNoBuffer)
{
    ByteBuilder children;
    children.chunk(EDC_INDICES, indexBytes({0, 1, 2}));
    EXPECT_EQ(readBuffer(bufferContent(children)), nullptr);
}

TEST(DocumentMeshBuffer, TrianglesNamingMissingVerticesAreDropped)
{
    ByteBuilder children;
    children.chunk(EDC_VERTICES_STANDARD, standardVertices(3));
    children.chunk(EDC_INDICES, indexBytes({0, 1, 2, 0, 3, 1, 2, 1, 0, 2}));
    scene::IMeshBuffer* buffer = readBuffer(bufferContent(children));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(indicesOf(buffer), (std::vector<u16>{0, 1, 2, 2, 1, 0, 2}));
    buffer->drop();
}

TEST(DocumentMesh, AllThreeVertexLayoutsRoundTrip)
{
    scene::SMesh* mesh = new scene::SMesh;
    scene::IMeshBuffer* buffers[] = {bufferOf<video::S3DVertex>(4, {0, 1, 2, 2, 3, 0}),
                                     bufferOf<video::S3DVertex2TCoords>(3, {0, 1, 2}),
                                     bufferOf<video::S3DVertexTangents>(3, {2, 1, 0})};
    static_cast<scene::SMeshBufferLightMap*>(buffers[1])->Vertices[2].TCoords2 = core::vector2df(7, 8);
    static_cast<scene::SMeshBufferTangents*>(buffers[2])->Vertices[1].Binormal.set(0, 0, 9);
    buffers[1]->getMaterial().MaterialType = 4;
    for (scene::IMeshBuffer* buffer : buffers) {
        mesh->addMeshBuffer(buffer);
        buffer->drop();
    }
    mesh->recalculateBoundingBox();

    const Bytes bytes = writtenBytes([&](CQueltSerializer& w) {
        w.openChunk(EDC_MESH);
        w.writeMesh(mesh);
        w.closeChunk(EDC_MESH);
    });
    CQueltDeserializer* reader = readerOver(bytes);
    ASSERT_EQ(reader->openChunk(), EDC_MESH);
    scene::SMesh* read = reader->readMesh();
    EXPECT_TRUE(reader->isEndOfFile());
    reader->drop();

    ASSERT_EQ(read->getMeshBufferCount(), 3u);
    EXPECT_EQ(read->getBoundingBox().MinEdge, mesh->getBoundingBox().MinEdge);
    EXPECT_EQ(read->getBoundingBox().MaxEdge, mesh->getBoundingBox().MaxEdge);
    for (u32 i = 0; i < 3; ++i) {
        const scene::IMeshBuffer* original = mesh->getMeshBuffer(i);
        const scene::IMeshBuffer* copy = read->getMeshBuffer(i);
        EXPECT_EQ(copy->getVertexType(), original->getVertexType()) << i;
        EXPECT_EQ(vertexBytes(copy), vertexBytes(original)) << i;
        EXPECT_EQ(indicesOf(copy), indicesOf(original)) << i;
        EXPECT_TRUE(copy->getMaterial() == original->getMaterial()) << i;
        EXPECT_EQ(copy->getBoundingBox().MaxEdge, original->getBoundingBox().MaxEdge) << i;
    }
    read->drop();
    mesh->drop();
}

TEST(DocumentMesh, BuffersWithoutVerticesAndUnknownChildrenAreLeftOut)
{
    ByteBuilder content;
    content.f32le(-2).f32le(-2).f32le(-2).f32le(2).f32le(2).f32le(2);
    content.chunk(EDC_MESH_BUFFER, bufferContent(ByteBuilder().chunk(EDC_INDICES, indexBytes({0, 1, 2}))));
    content.chunk(EDC_MATERIAL, ByteBuilder().s32le(1));
    content.chunk(EDC_MESH_BUFFER, bufferContent(ByteBuilder().chunk(EDC_VERTICES_STANDARD, standardVertices(3))));
    CQueltDeserializer* reader = readerOver(ByteBuilder().chunk(EDC_MESH, content).Data);
    reader->openChunk();
    scene::SMesh* mesh = reader->readMesh();
    EXPECT_EQ(mesh->getMeshBufferCount(), 1u);
    EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(-2, -2, -2));
    EXPECT_TRUE(reader->isEndOfFile());
    mesh->drop();
    reader->drop();
}

TEST(DocumentMesh, TruncatedAndOversizedMeshesFailCleanly)
{
    scene::SMesh* mesh = new scene::SMesh;
    scene::SMeshBuffer* buffer = bufferOf<video::S3DVertex>(4, {0, 1, 2, 2, 3, 0});
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    const Bytes bytes = writtenBytes([&](CQueltSerializer& w) {
        w.openChunk(EDC_MESH);
        w.writeMesh(mesh);
        w.closeChunk(EDC_MESH);
    });
    mesh->drop();

    // Every cut reads without fault; buffers keep only whole vertices and valid triangles.
    for (size_t length = 0; length < bytes.size(); ++length) {
        CQueltDeserializer* reader = readerOver(Bytes(bytes.begin(), bytes.begin() + length));
        reader->openChunk();
        scene::SMesh* read = reader->readMesh();
        for (u32 i = 0; i < read->getMeshBufferCount(); ++i)
            for (u16 index : indicesOf(read->getMeshBuffer(i)))
                EXPECT_LT(index, read->getMeshBuffer(i)->getVertexCount()) << length;
        read->drop();
        reader->drop();
    }

    // A vertex chunk claiming 2^31 - 1 bytes holds what the file holds.
    ByteBuilder oversized;
    oversized.u16le(EDC_VERTICES_STANDARD).s32le(INT32_MAX).bytes(standardVertices(2).Data);
    scene::IMeshBuffer* read = readBuffer(bufferContent(oversized));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getVertexCount(), 2u);
    read->drop();
}
