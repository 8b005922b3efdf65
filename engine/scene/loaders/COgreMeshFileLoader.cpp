// The Ogre mesh file: header, chunk tree, static mesh buffers and material assignment.
#include "engine/scene/loaders/COgreMeshFileLoader.h"

#include <cstring>
#include <type_traits>

#include "engine/core/tarnLog.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/meshes/SAnimatedMesh.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/meshes/meshFileReading.h"
#include "engine/video/ITexture.h"

namespace tarn {
namespace scene {

namespace {

const u16 COGRE_HEADER = 0x1000;
const u16 COGRE_HEADER_SWAPPED = 0x0010;
const u16 COGRE_MESH = 0x3000;
const u16 COGRE_SUBMESH = 0x4000;
const u16 COGRE_SUBMESH_OPERATION = 0x4010;
const u16 COGRE_SUBMESH_BONE_ASSIGNMENT = 0x4100;
const u16 COGRE_SUBMESH_TEXTURE_ALIAS = 0x4200;
const u16 COGRE_GEOMETRY = 0x5000;
const u16 COGRE_GEOMETRY_VERTEX_DECLARATION = 0x5100;
const u16 COGRE_GEOMETRY_VERTEX_ELEMENT = 0x5110;
const u16 COGRE_GEOMETRY_VERTEX_BUFFER = 0x5200;
const u16 COGRE_GEOMETRY_VERTEX_BUFFER_DATA = 0x5210;
const u16 COGRE_MESH_SKELETON_LINK = 0x6000;
const u16 COGRE_MESH_BONE_ASSIGNMENT = 0x7000;
const u16 COGRE_MESH_BOUNDS = 0x9000;

const u32 CHUNK_HEADER_SIZE = 6;
const u16 OPERATION_TRIANGLE_LIST = 4;
const u16 SEMANTIC_POSITION = 1;
const u16 SEMANTIC_NORMAL = 4;
const u16 SEMANTIC_TEXCOORD = 7;
const s32 OGRE_MAX_BUFFER_VERTICES = 65535;
// The vertices all buffers of one file may copy, per byte of the file.
const u64 VERTICES_PER_FILE_BYTE = 4;

std::vector<u8> readWholeFile(io::IReadFile* file)
{
    const s32 size = file->getSize();
    std::vector<u8> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (!bytes.empty()) {
        file->seek(0);
        const s32 read = file->read(bytes.data(), static_cast<u32>(bytes.size()));
        bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    }
    return bytes;
}

} // namespace

// The version line as found, cut short should it be no version line at all.
void COgreMeshFileLoader::logUnsupportedVersion(const c8* message, const core::stringc& version, E_LOG_LEVEL level)
{
    const u32 shownLength = 64;
    logTextWithHint(message, version.subString(0, shownLength).c_str(), level);
}

// The declared count when a buffer holds its data; none for a count without data or beyond
// what 16-bit indices reach.
u32 COgreMeshFileLoader::usableVertexCount(const OgreVertexData& geometry)
{
    if (geometry.VertexCount <= 0 || geometry.VertexCount > OGRE_MAX_BUFFER_VERTICES)
        return 0;
    const u32 count = static_cast<u32>(geometry.VertexCount);
    for (u32 b = 0; b < geometry.Buffers.size(); ++b) {
        const OgreVertexBuffer& buffer = geometry.Buffers[b];
        if (buffer.VertexSize > 0 && buffer.Data.size() >= count * buffer.VertexSize)
            return count;
    }
    return 0;
}

// The usable vertex count while the load's budget holds it and the allocation owner has room
// for the copy, else none: submeshes sharing one vertex list each copy it, so a few bytes per
// submesh could otherwise copy a large list without end.
u32 COgreMeshFileLoader::takeVertices(const OgreVertexData& geometry)
{
    const u32 count = usableVertexCount(geometry);
    if (count > VertexBudget || !core::CAllocationOwner::allows(count * u64(sizeof(video::S3DVertex))))
        return 0;
    VertexBudget -= count;
    return count;
}

// The complete triangles whose corners all exist, as 16-bit indices, in file order or with
// each triangle's corners reversed.
void COgreMeshFileLoader::appendTriangles(const core::array<s32>& indices, u32 vertexCount, core::array<u16>& out,
                                          bool reversed)
{
    out.reallocate(indices.size() - indices.size() % 3);
    for (u32 i = 0; i + 2 < indices.size(); i += 3) {
        bool inside = true;
        for (u32 j = 0; j < 3; ++j)
            inside = inside && indices[i + j] >= 0 && static_cast<u32>(indices[i + j]) < vertexCount;
        if (!inside)
            continue;
        for (u32 j = 0; j < 3; ++j)
            out.push_back(static_cast<u16>(indices[reversed ? i + 2 - j : i + j]));
    }
}

namespace {

// The floats of a buffer for one element of one vertex, or null when they are not all there.
const f32* elementFloats(const COgreMeshFileLoader::OgreVertexBuffer& buffer, u16 offset, u32 vertex, u32 count)
{
    const u64 start = offset + static_cast<u64>(vertex) * buffer.VertexSize;
    return start + count <= buffer.Data.size() ? buffer.Data.const_pointer() + start : nullptr;
}

} // namespace

// ---- reader -----------------------------------------------------------------------------

void COgreMeshFileLoader::CReader::skip(s64 offset)
{
    const s64 target = static_cast<s64>(Position) + offset;
    Position = target < 0 ? 0 : static_cast<std::size_t>(target) > Bytes.size() ? Bytes.size() : static_cast<std::size_t>(target);
}

void COgreMeshFileLoader::CReader::readBytes(u8* out, u32 count)
{
    const u32 available = count < bytesLeft() ? count : bytesLeft();
    if (available)
        std::memcpy(out, Bytes.data() + Position, available);
    std::memset(out + available, 0, count - available);
    Position += available;
}

u16 COgreMeshFileLoader::CReader::readU16()
{
    u8 b[2];
    readBytes(b, 2);
    return Swap ? static_cast<u16>(b[0] << 8 | b[1]) : static_cast<u16>(b[1] << 8 | b[0]);
}

u32 COgreMeshFileLoader::CReader::readU32()
{
    u8 b[4];
    readBytes(b, 4);
    if (Swap)
        return static_cast<u32>(b[0]) << 24 | static_cast<u32>(b[1]) << 16 | static_cast<u32>(b[2]) << 8 | b[3];
    return static_cast<u32>(b[3]) << 24 | static_cast<u32>(b[2]) << 16 | static_cast<u32>(b[1]) << 8 | b[0];
}

f32 COgreMeshFileLoader::CReader::readFloat()
{
    const u32 bits = readU32();
    f32 value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

bool COgreMeshFileLoader::CReader::readBool()
{
    u8 value;
    readBytes(&value, 1);
    return value != 0;
}

core::stringc COgreMeshFileLoader::CReader::readLine(u32& read)
{
    const std::size_t start = Position;
    while (Position < Bytes.size() && Bytes[Position] != '\n')
        ++Position;
    const core::stringc line(reinterpret_cast<const c8*>(Bytes.data()) + start, static_cast<u32>(Position - start));
    if (Position < Bytes.size())
        ++Position;
    read += static_cast<u32>(Position - start);
    return line;
}

core::vector3df COgreMeshFileLoader::CReader::readVector()
{
    core::vector3df v;
    v.X = readFloat();
    v.Y = readFloat();
    v.Z = readFloat();
    return v;
}

core::vector3df COgreMeshFileLoader::CReader::readFlippedVector()
{
    core::vector3df v = readVector();
    v.X = -v.X;
    return v;
}

core::quaternion COgreMeshFileLoader::CReader::readFlippedQuaternion()
{
    const f32 x = readFloat();
    const f32 y = readFloat();
    const f32 z = readFloat();
    const f32 w = readFloat();
    return core::quaternion(-x, y, z, w);
}

// ---- loader -----------------------------------------------------------------------------

COgreMeshFileLoader::COgreMeshFileLoader(io::IFileSystem* fileSystem, video::IVideoDriver* driver)
    : FileSystem(fileSystem), Driver(driver), SwapEndian(false), StaticMesh(nullptr), SkinnedMesh(nullptr), NumUV(0),
      VertexBudget(0)
{
    if (FileSystem)
        FileSystem->grab();
    if (Driver)
        Driver->grab();
}

COgreMeshFileLoader::~COgreMeshFileLoader()
{
    releaseResult();
    if (FileSystem)
        FileSystem->drop();
    if (Driver)
        Driver->drop();
}

bool COgreMeshFileLoader::acceptsFileName(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".mesh");
}

void COgreMeshFileLoader::releaseResult()
{
    if (StaticMesh)
        StaticMesh->drop();
    if (SkinnedMesh)
        SkinnedMesh->drop();
    StaticMesh = nullptr;
    SkinnedMesh = nullptr;
}

// A load that its allocation owner refused anything (a file's copy, a vertex list) fails.
IAnimatedMesh* COgreMeshFileLoader::createMesh(io::IReadFile* file)
{
    const CRefusalWatch refusals;
    IAnimatedMesh* mesh = file && roomForWholeFile(file) ? loadMesh(file) : nullptr;
    if (mesh && refusals.refused()) {
        mesh->drop();
        return nullptr;
    }
    return mesh;
}

IAnimatedMesh* COgreMeshFileLoader::loadMesh(io::IReadFile* file)
{
    std::vector<u8> bytes = readWholeFile(file);
    if (bytes.size() < 2)
        return nullptr;
    const u16 header = static_cast<u16>(bytes[0] | bytes[1] << 8);
    if (header != COGRE_HEADER && header != COGRE_HEADER_SWAPPED)
        return nullptr;
    SwapEndian = header == COGRE_HEADER_SWAPPED;
    VertexBudget = static_cast<u64>(bytes.size()) * VERTICES_PER_FILE_BYTE;
    CReader reader(std::move(bytes), SwapEndian);
    reader.skip(2);
    u32 read = 0;
    Version = reader.readLine(read);
    if (Version != "[MeshSerializer_v1.30]" && Version != "[MeshSerializer_v1.40]" && Version != "[MeshSerializer_v1.41]") {
        logUnsupportedVersion("Unsupported Ogre mesh version", Version, LOG_ERROR);
        return nullptr;
    }

    Meshes.clear();
    Bones.clear();
    Animations.clear();
    SkeletonNames.clear();
    releaseResult();
    NumUV = 0;
    const core::stringc name = file->getFileName();
    s32 separator = name.findLast('/');
    if (separator < 0)
        separator = name.findLast('\\');
    CurrentlyLoadingFromPath = separator < 0 ? name : name.subString(0, separator);
    readMaterialScript(file);

    while (!reader.atEnd()) {
        ChunkData data;
        readChunkHeader(reader, data);
        if (data.Header != COGRE_MESH)
            break;
        Meshes.push_back(OgreMesh());
        readObjectChunk(reader, data, Meshes.getLast(), file);
    }
    // The result holds every mesh chunk, built once they are all read.
    if (!Meshes.empty()) {
        if (!Bones.empty()) {
            SkinnedMesh = new CSkinnedMesh();
            buildSkinnedMesh(SkinnedMesh);
        } else {
            StaticMesh = new SMesh();
            buildStaticMesh(StaticMesh);
        }
    }
    Meshes.clear();
    SkeletonNames.clear();

    if (SkinnedMesh) {
        SkinnedMesh->updateBoundingBox();
        Bones.clear();
        Animations.clear();
        IAnimatedMesh* result = SkinnedMesh;
        SkinnedMesh = nullptr;
        return result;
    }
    // A file without a mesh chunk has nothing to show.
    if (!StaticMesh)
        return nullptr;
    for (u32 i = 0; i < StaticMesh->getMeshBufferCount(); ++i)
        StaticMesh->getMeshBuffer(i)->recalculateBoundingBox();
    StaticMesh->recalculateBoundingBox();
    SAnimatedMesh* result = new SAnimatedMesh(StaticMesh, EAMT_OGRE);
    result->recalculateBoundingBox();
    releaseResult();
    return result;
}

// ---- chunks -----------------------------------------------------------------------------

void COgreMeshFileLoader::readChunkHeader(CReader& file, ChunkData& data)
{
    data.Header = file.readU16();
    data.Length = file.readU32();
    data.Read += CHUNK_HEADER_SIZE;
}

bool COgreMeshFileLoader::skipChunk(CReader& file, ChunkData& data)
{
    if (data.Length < CHUNK_HEADER_SIZE)
        return false;
    file.skip(static_cast<s64>(data.Length) - CHUNK_HEADER_SIZE);
    data.Read = data.Length;
    return true;
}

void COgreMeshFileLoader::readObjectChunk(CReader& file, ChunkData& parent, OgreMesh& mesh, io::IReadFile* meshFile)
{
    mesh.SkeletalAnimation = file.readBool();
    parent.Read += 1;
    bool skeletonLinked = false;
    bool readable = true;
    while (readable && parent.Read < parent.Length && !file.atEnd()) {
        ChunkData data;
        readChunkHeader(file, data);
        switch (data.Header) {
        case COGRE_SUBMESH:
            mesh.SubMeshes.push_back(OgreSubMesh());
            readSubMesh(file, data, mesh.SubMeshes.getLast());
            break;
        case COGRE_GEOMETRY:
            readGeometry(file, data, mesh.Geometry);
            break;
        case COGRE_MESH_SKELETON_LINK:
            loadSkeletonFile(meshFile, file.readLine(data.Read));
            skeletonLinked = true;
            break;
        case COGRE_MESH_BONE_ASSIGNMENT:
            mesh.BoneAssignments.push_back(OgreBoneAssignment());
            readBoneAssignment(file, data, mesh.BoneAssignments.getLast());
            break;
        case COGRE_MESH_BOUNDS:
            mesh.BBoxMinEdge = file.readFlippedVector();
            mesh.BBoxMaxEdge = file.readFlippedVector();
            mesh.BBoxRadius = file.readFloat();
            data.Read += 28;
            break;
        default:
            readable = skipChunk(file, data);
            break;
        }
        parent.Read += data.Read;
    }
    if (!skeletonLinked)
        loadSkeletonFile(meshFile, FileSystem->getFileBasename(meshFile->getFileName(), false));
}

void COgreMeshFileLoader::readSubMesh(CReader& file, ChunkData& parent, OgreSubMesh& subMesh)
{
    subMesh.Material = file.readLine(parent.Read);
    subMesh.SharedVertices = file.readBool();
    const u32 indexCount = file.readU32();
    subMesh.Indices32Bit = file.readBool();
    parent.Read += 6;
    // An index count beyond the file reads the indices that are there.
    const u32 indexSize = subMesh.Indices32Bit ? 4 : 2;
    const u32 count = indexCount < file.bytesLeft() / indexSize ? indexCount : file.bytesLeft() / indexSize;
    subMesh.Indices.set_used(count);
    for (u32 i = 0; i < count; ++i)
        subMesh.Indices[i] = subMesh.Indices32Bit ? static_cast<s32>(file.readU32()) : file.readU16();
    parent.Read += count * indexSize;

    while (parent.Read < parent.Length && !file.atEnd()) {
        ChunkData data;
        readChunkHeader(file, data);
        switch (data.Header) {
        case COGRE_SUBMESH_OPERATION:
            subMesh.Operation = file.readU16();
            data.Read += 2;
            if (subMesh.Operation != OPERATION_TRIANGLE_LIST)
                logText("Primitive type != trilist not yet implemented", LOG_WARNING);
            break;
        case COGRE_SUBMESH_BONE_ASSIGNMENT:
            subMesh.BoneAssignments.push_back(OgreBoneAssignment());
            readBoneAssignment(file, data, subMesh.BoneAssignments.getLast());
            break;
        case COGRE_SUBMESH_TEXTURE_ALIAS:
            subMesh.TextureAliases.push_back(OgreTextureAlias());
            subMesh.TextureAliases.getLast().Alias = file.readLine(data.Read);
            subMesh.TextureAliases.getLast().Texture = file.readLine(data.Read);
            break;
        case COGRE_GEOMETRY:
            readGeometry(file, data, subMesh.Geometry);
            break;
        default:
            // Another chunk ends the submesh: the enclosing reader reads it next.
            file.skip(-static_cast<s64>(CHUNK_HEADER_SIZE));
            parent.Read = parent.Length;
            return;
        }
        parent.Read += data.Read;
    }
}

void COgreMeshFileLoader::readGeometry(CReader& file, ChunkData& parent, OgreVertexData& geometry)
{
    geometry.VertexCount = static_cast<s32>(file.readU32());
    parent.Read += 4;
    bool readable = true;
    while (readable && parent.Read < parent.Length && !file.atEnd()) {
        ChunkData data;
        readChunkHeader(file, data);
        if (data.Header == COGRE_GEOMETRY_VERTEX_DECLARATION)
            readDeclaration(file, data, geometry);
        else if (data.Header == COGRE_GEOMETRY_VERTEX_BUFFER)
            readVertexBuffer(file, data, geometry);
        else
            readable = skipChunk(file, data);
        parent.Read += data.Read;
    }
}

void COgreMeshFileLoader::readDeclaration(CReader& file, ChunkData& parent, OgreVertexData& geometry)
{
    NumUV = 0;
    bool readable = true;
    while (readable && parent.Read < parent.Length && !file.atEnd()) {
        ChunkData data;
        readChunkHeader(file, data);
        if (data.Header == COGRE_GEOMETRY_VERTEX_ELEMENT) {
            OgreVertexElement element;
            element.Source = file.readU16();
            element.Type = file.readU16();
            element.Semantic = file.readU16();
            element.Offset = static_cast<u16>(file.readU16() / 4);
            element.Index = file.readU16();
            data.Read += 10;
            if (element.Semantic == SEMANTIC_TEXCOORD)
                ++NumUV;
            geometry.Elements.push_back(element);
        } else {
            readable = skipChunk(file, data);
        }
        parent.Read += data.Read;
    }
}

// The data is read only when the data chunk holds vertex count x vertex size floats.
void COgreMeshFileLoader::readVertexBuffer(CReader& file, ChunkData& parent, OgreVertexData& geometry)
{
    OgreVertexBuffer buffer;
    buffer.BindIndex = file.readU16();
    buffer.VertexSize = static_cast<u16>(file.readU16() / 4);
    parent.Read += 4;
    ChunkData data;
    readChunkHeader(file, data);
    if (data.Header == COGRE_GEOMETRY_VERTEX_BUFFER_DATA) {
        const u64 floats = static_cast<u64>(geometry.VertexCount > 0 ? geometry.VertexCount : 0) * buffer.VertexSize;
        const u64 chunkBytes = data.Length >= CHUNK_HEADER_SIZE ? data.Length - CHUNK_HEADER_SIZE : 0;
        if (floats * 4 <= chunkBytes && floats * 4 <= file.bytesLeft()) {
            buffer.Data.set_used(static_cast<u32>(floats));
            for (u32 i = 0; i < floats; ++i)
                buffer.Data[i] = file.readFloat();
            data.Read += static_cast<u32>(floats * 4);
        } else {
            skipChunk(file, data);
        }
    }
    parent.Read += data.Read;
    geometry.Buffers.push_back(buffer);
}

void COgreMeshFileLoader::readBoneAssignment(CReader& file, ChunkData& data, OgreBoneAssignment& assignment)
{
    assignment.VertexID = static_cast<s32>(file.readU32());
    assignment.BoneID = file.readU16();
    assignment.Weight = file.readFloat();
    data.Read += 10;
}

// ---- building ---------------------------------------------------------------------------

template <class TVertex>
void COgreMeshFileLoader::fillVertices(const OgreVertexData& geometry, core::array<TVertex>& vertices, u32 count,
                                       bool mirrored)
{
    constexpr bool twoCoords = std::is_same<TVertex, video::S3DVertex2TCoords>::value;
    vertices.set_used(count);
    for (u32 v = 0; v < count; ++v) {
        vertices[v] = TVertex();
        vertices[v].Color = video::SColor(0);
    }
    const f32 sign = mirrored ? -1.0f : 1.0f;
    // The first coordinate set brings the second one with it; later sets are not read.
    bool texCoordsRead = false;
    for (u32 e = 0; e < geometry.Elements.size(); ++e) {
        const OgreVertexElement& element = geometry.Elements[e];
        if (element.Semantic == SEMANTIC_TEXCOORD) {
            if (texCoordsRead)
                continue;
            texCoordsRead = true;
        }
        for (u32 b = 0; b < geometry.Buffers.size(); ++b) {
            const OgreVertexBuffer& buffer = geometry.Buffers[b];
            if (buffer.BindIndex != element.Source)
                continue;
            for (u32 v = 0; v < count; ++v) {
                TVertex& vertex = vertices[v];
                if (element.Semantic == SEMANTIC_POSITION) {
                    if (const f32* f = elementFloats(buffer, element.Offset, v, 3)) {
                        vertex.Pos.set(sign * f[0], f[1], f[2]);
                        vertex.Color = video::SColor(0xFFFFFFFF);
                    }
                } else if (element.Semantic == SEMANTIC_NORMAL) {
                    if (const f32* f = elementFloats(buffer, element.Offset, v, 3))
                        vertex.Normal.set(sign * f[0], f[1], f[2]);
                } else if (element.Semantic == SEMANTIC_TEXCOORD) {
                    if (const f32* f = elementFloats(buffer, element.Offset, v, 2))
                        vertex.TCoords = core::vector2df(f[0], f[1]);
                    if constexpr (twoCoords) {
                        if (const f32* f = elementFloats(buffer, element.Offset, v, 4))
                            vertex.TCoords2 = core::vector2df(f[2], f[3]);
                    }
                }
            }
        }
    }
}

template void COgreMeshFileLoader::fillVertices(const OgreVertexData&, core::array<video::S3DVertex>&, u32, bool);
template void COgreMeshFileLoader::fillVertices(const OgreVertexData&, core::array<video::S3DVertex2TCoords>&, u32,
                                                bool);

template <class TBuffer>
void COgreMeshFileLoader::addStaticBuffer(SMesh* mesh, const OgreVertexData& geometry, const OgreSubMesh& subMesh)
{
    TBuffer* buffer = new TBuffer();
    const u32 count = takeVertices(geometry);
    fillVertices(geometry, buffer->Vertices, count, false);
    appendTriangles(subMesh.Indices, count, buffer->Indices, false);
    setMaterial(buffer->Material, subMesh.Material);
    mesh->addMeshBuffer(buffer);
    buffer->drop();
}

void COgreMeshFileLoader::buildStaticMesh(SMesh* mesh)
{
    for (u32 m = 0; m < Meshes.size(); ++m) {
        for (u32 s = 0; s < Meshes[m].SubMeshes.size(); ++s) {
            const OgreSubMesh& subMesh = Meshes[m].SubMeshes[s];
            const OgreVertexData& geometry = subMesh.SharedVertices ? Meshes[m].Geometry : subMesh.Geometry;
            if (NumUV > 1)
                addStaticBuffer<SMeshBufferLightMap>(mesh, geometry, subMesh);
            else
                addStaticBuffer<SMeshBuffer>(mesh, geometry, subMesh);
        }
    }
}

// The first pass of the first technique of the first material of that name, with its
// texture found by name or beside the mesh.
void COgreMeshFileLoader::setMaterial(video::SMaterial& material, const core::stringc& name) const
{
    for (u32 i = 0; i < Materials.size(); ++i) {
        const OgreMaterial& candidate = Materials[i];
        if (candidate.Name != name || candidate.Techniques.empty() || candidate.Techniques[0].Passes.empty())
            continue;
        const OgrePass& pass = candidate.Techniques[0].Passes[0];
        material = pass.Material;
        const core::stringc& texture = pass.Texture.Filename;
        if (texture.size() && Driver) {
            video::ITexture* found = FileSystem->existFile(texture)
                                         ? Driver->getTexture(texture)
                                         : Driver->getTexture(CurrentlyLoadingFromPath + "/"
                                                              + FileSystem->getFileBasename(texture));
            video::assignTexture(material.TextureLayer[0], found);
        }
        return;
    }
}

} // namespace scene
} // namespace tarn
