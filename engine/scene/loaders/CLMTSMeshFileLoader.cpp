#include "engine/scene/loaders/CLMTSMeshFileLoader.h"

#include <cstring>

#include "engine/core/CAllocationOwner.h"
#include "engine/core/tarnLog.h"
#include "engine/core/vector2d.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/loaders/CByteCursor.h"
#include "engine/scene/loaders/loadedMeshes.h"
#include "engine/scene/meshes/meshFileReading.h"

namespace tarn {
namespace scene {

namespace {

const u32 HEADER_MAGIC = 0x53544D4C;
const u32 TEXTURE_MAGIC = 0x54584554;
const u32 SUBSET_MAGIC = 0x53425553;
const u32 TRIANGLE_MAGIC = 0x53495254;
const u32 HEADER_SIZE = 24;
const u32 TEXTURE_RECORD_SIZE = 258;
const u32 TEXTURE_NAME_SIZE = 256;
const u32 SUBSET_RECORD_SIZE = 12;
const u32 VERTEX_RECORD_SIZE = 28;

struct SHeader
{
    u32 Magic;
    u32 Version;
    u32 HeaderSize;
    u16 TextureCount;
    u16 SubsetCount;
    u32 TriangleCount;
    u16 SubsetSize;
    u16 VertexSize;
};

// The header, in the file's byte order, which its magic tells.
SHeader readHeader(CByteCursor& bytes)
{
    SHeader header;
    header.Magic = bytes.readU32();
    if (header.Magic == byteSwap32(HEADER_MAGIC)) {
        bytes.setByteSwap(true);
        header.Magic = HEADER_MAGIC;
    }
    header.Version = bytes.readU32();
    header.HeaderSize = bytes.readU32();
    header.TextureCount = bytes.readU16();
    header.SubsetCount = bytes.readU16();
    header.TriangleCount = bytes.readU32();
    header.SubsetSize = bytes.readU16();
    header.VertexSize = bytes.readU16();
    return header;
}

// The id, or false after logging message.
bool expectBlock(CByteCursor& bytes, u32 id, const c8* message)
{
    if (bytes.readU32() == id)
        return true;
    logText(message, LOG_ERROR);
    return false;
}

u32 recordSize(u16 declared, u32 read)
{
    return declared > read ? declared : read;
}

SMeshBufferLightMap* addSubsetBuffer(SMesh* mesh, core::array<u32>& subsetOfBuffer, u32 subset)
{
    SMeshBufferLightMap* buffer = new SMeshBufferLightMap();
    buffer->Material.MaterialType = video::EMT_LIGHTMAP;
    buffer->Material.Wireframe = false;
    buffer->Material.Lighting = false;
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    subsetOfBuffer.push_back(subset);
    return buffer;
}

} // namespace

CLMTSMeshFileLoader::CLMTSMeshFileLoader(io::IFileSystem* fileSystem, video::IVideoDriver* driver,
                                         io::IAttributes* parameters)
    : FileSystem(fileSystem), Driver(driver), Parameters(parameters)
{
    if (FileSystem)
        FileSystem->grab();
    if (Driver)
        Driver->grab();
}

CLMTSMeshFileLoader::~CLMTSMeshFileLoader()
{
    if (FileSystem)
        FileSystem->drop();
    if (Driver)
        Driver->drop();
}

bool CLMTSMeshFileLoader::acceptsFileName(const c8* fileName) const
{
    return std::strstr(fileName, ".lmts") != nullptr;
}

IAnimatedMesh* CLMTSMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file || !roomForWholeFile(file))
        return nullptr;
    CByteCursor bytes(file);
    const SHeader header = readHeader(bytes);
    if (header.Magic != HEADER_MAGIC) {
        logText("LMTS ERROR: wrong header magic id!", LOG_ERROR);
        return nullptr;
    }
    if (header.HeaderSize > HEADER_SIZE)
        bytes.skip(header.HeaderSize - HEADER_SIZE);

    SFileData data;
    if (!expectBlock(bytes, TEXTURE_MAGIC, "LMTS ERROR: wrong texture magic id!"))
        return nullptr;
    if (!bytes.holds(header.TextureCount, TEXTURE_RECORD_SIZE))
        return nullptr;
    data.Textures.set_used(header.TextureCount);
    for (u32 t = 0; t < data.Textures.size(); ++t) {
        data.Textures[t].Name = bytes.readFixedText(TEXTURE_NAME_SIZE);
        data.Textures[t].Flags = bytes.readU16();
    }

    if (!expectBlock(bytes, SUBSET_MAGIC, "LMTS ERROR: wrong subset magic id!"))
        return nullptr;
    const u32 subsetSize = recordSize(header.SubsetSize, SUBSET_RECORD_SIZE);
    if (!bytes.holds(header.SubsetCount, subsetSize))
        return nullptr;
    data.Subsets.set_used(header.SubsetCount);
    // Ranges are clamped to the triangles the file has; subsets sharing triangles may not
    // place more vertices than the file's size allows.
    u64 placedTriangles = 0;
    for (u32 s = 0; s < data.Subsets.size(); ++s) {
        SSubset& subset = data.Subsets[s];
        const u32 first = bytes.readU32();
        const u32 count = bytes.readU32();
        subset.FirstTriangle = first < header.TriangleCount ? first : header.TriangleCount;
        const u32 room = header.TriangleCount - subset.FirstTriangle;
        subset.TriangleCount = count < room ? count : room;
        placedTriangles += subset.TriangleCount;
        subset.Texture = bytes.readU16();
        subset.Lightmap = bytes.readU16();
        bytes.skip(subsetSize - SUBSET_RECORD_SIZE);
    }
    if (placedTriangles * 3 > sharedRecordBudget(bytes.size()))
        return nullptr;

    if (!expectBlock(bytes, TRIANGLE_MAGIC, "LMTS ERROR: wrong triangle magic id!"))
        return nullptr;
    const u32 vertexSize = recordSize(header.VertexSize, VERTEX_RECORD_SIZE);
    if (!bytes.holds(s64(header.TriangleCount) * 3, vertexSize)
        || !core::CAllocationOwner::allows(u64(header.TriangleCount) * 3 * sizeof(SVertex)
                                           + placedTriangles * 3 * (sizeof(video::S3DVertex2TCoords) + sizeof(u16))))
        return nullptr;
    data.Vertices.set_used(header.TriangleCount * 3);
    for (u32 v = 0; v < data.Vertices.size(); ++v) {
        SVertex& vertex = data.Vertices[v];
        vertex.Position.X = bytes.readFloat();
        vertex.Position.Y = bytes.readFloat();
        vertex.Position.Z = bytes.readFloat();
        vertex.TCoords.X = bytes.readFloat();
        vertex.TCoords.Y = bytes.readFloat();
        vertex.LightmapCoords.X = bytes.readFloat();
        vertex.LightmapCoords.Y = bytes.readFloat();
        bytes.skip(vertexSize - VERTEX_RECORD_SIZE);
    }

    SMesh* mesh = new SMesh();
    buildLMTSMesh(mesh, data);
    loadLMTSTextures(mesh, data);
    return wrapAsAnimatedMesh(mesh, EAMT_LMTS);
}

// One buffer per subset; a subset past 16-bit indices continues in further buffers.
void CLMTSMeshFileLoader::buildLMTSMesh(SMesh* mesh, SFileData& data) const
{
    for (u32 s = 0; s < data.Subsets.size(); ++s) {
        const SSubset& subset = data.Subsets[s];
        SMeshBufferLightMap* buffer = addSubsetBuffer(mesh, data.SubsetOfBuffer, s);
        const u32 end = subset.FirstTriangle + subset.TriangleCount;
        for (u32 t = subset.FirstTriangle; t < end; ++t) {
            if (buffer->Vertices.size() + 3 > MAX_16BIT_INDEX)
                buffer = addSubsetBuffer(mesh, data.SubsetOfBuffer, s);
            appendTriangle(buffer, &data.Vertices[t * 3]);
        }
    }
}

void CLMTSMeshFileLoader::appendTriangle(SMeshBufferLightMap* buffer, const SVertex* corners)
{
    core::vector3df normal = (corners[1].Position - corners[0].Position).crossProduct(corners[2].Position - corners[0].Position);
    normal.normalize();
    const u32 base = buffer->Vertices.size();
    for (u32 c = 0; c < 3; ++c) {
        video::S3DVertex2TCoords vertex;
        vertex.Pos = corners[c].Position;
        vertex.Normal = normal;
        vertex.Color = video::SColor(0xFFFFFFFF);
        vertex.TCoords = corners[c].TCoords;
        vertex.TCoords2 = corners[c].LightmapCoords;
        buffer->Vertices.push_back(vertex);
        buffer->Indices.push_back(static_cast<u16>(base + c));
    }
}

// Textures and lightmaps are counted in separate lists; a subset's indices name records,
// and the record's place in its own list picks from the texture or the lightmap list.
void CLMTSMeshFileLoader::loadLMTSTextures(SMesh* mesh, const SFileData& data) const
{
    if (!Driver || !FileSystem)
        return;
    const core::stringc path = Parameters ? Parameters->getAttributeAsString("LMTS_TexturePath") : core::stringc();
    core::array<video::ITexture*> textures;
    core::array<video::ITexture*> lightmaps;
    core::array<u32> listPosition;
    for (u32 t = 0; t < data.Textures.size(); ++t) {
        const core::stringc name = path + data.Textures[t].Name;
        video::ITexture* texture = nullptr;
        if (FileSystem->existFile(name))
            texture = Driver->getTexture(name);
        else
            logTextWithHint("LMTS WARNING: Texture does not exist", name.c_str(), LOG_WARNING);
        core::array<video::ITexture*>& list = (data.Textures[t].Flags & 1) ? lightmaps : textures;
        listPosition.push_back(list.size());
        list.push_back(texture);
    }
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const SSubset& subset = data.Subsets[data.SubsetOfBuffer[b]];
        video::SMaterial& material = mesh->getMeshBuffer(b)->getMaterial();
        if (subset.Texture < listPosition.size() && listPosition[subset.Texture] < textures.size())
            material.setTexture(0, textures[listPosition[subset.Texture]]);
        if (subset.Lightmap < listPosition.size() && listPosition[subset.Lightmap] < lightmaps.size())
            material.setTexture(1, lightmaps[listPosition[subset.Lightmap]]);
        if (!material.getTexture(1))
            material.MaterialType = video::EMT_SOLID;
    }
}

} // namespace scene
} // namespace tarn
