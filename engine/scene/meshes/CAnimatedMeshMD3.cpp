#include "engine/scene/meshes/CAnimatedMeshMD3.h"

#include <cmath>
#include <cstring>

#include "engine/core/CAllocationOwner.h"
#include "engine/core/tarnLog.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/meshFileReading.h"

namespace tarn {
namespace scene {

namespace {

const u32 MD3HeaderSize = 108;
const u32 TagSize = 112;
const u32 SurfaceHeaderSize = 108;
const u32 ShaderSize = 68;
const u32 VertexSize = 8;
const u32 TexCoordSize = 8;
const u32 TriangleSize = 12;
const s32 MaxFrameShift = 16;

// The name field of a record: up to the first 0 byte.
core::stringc fixedName(const u8* field, u32 length)
{
    u32 used = 0;
    while (used < length && field[used] != 0)
        ++used;
    return core::stringc(reinterpret_cast<const c8*>(field), used);
}

// Two angle bytes to a unit normal in file axes, computed in double and rounded to float.
core::vector3df decodeNormal(u8 i, u8 j)
{
    const f64 pi = static_cast<f64>(3.1415927f);
    const f64 lng = i * 2.0 * pi / 255.0;
    const f64 lat = j * 2.0 * pi / 255.0;
    return core::vector3df(static_cast<f32>(std::cos(lat) * std::sin(lng)),
                           static_cast<f32>(std::sin(lat) * std::sin(lng)), static_cast<f32>(std::cos(lng)));
}

// The rotation of a tag whose axes X, Y and Z are given in file space, Y and Z swapped into
// engine space. Models store the axes scaled, so each is normalised; the whole matrix keeps
// any twist about the tag's up axis (Z in the file, Y in the engine).
core::quaternion tagRotation(const f32* axis)
{
    core::vector3df axes[3];
    for (u32 a = 0; a < 3; ++a)
        axes[a] = core::vector3df(axis[3 * a], axis[3 * a + 2], axis[3 * a + 1]).normalize();
    // The engine's X, Y and Z axes turn into the file's X, Z and Y axes.
    const core::vector3df* columns[3] = {&axes[0], &axes[2], &axes[1]};
    core::matrix4 m;
    for (u32 c = 0; c < 3; ++c) {
        m[c] = columns[c]->X;
        m[4 + c] = columns[c]->Y;
        m[8 + c] = columns[c]->Z;
    }
    return core::quaternion(m);
}

bool fitsFile(s64 offset, s64 size, s64 fileSize)
{
    return offset >= 0 && size >= 0 && offset + size <= fileSize;
}

} // namespace

CAnimatedMeshMD3::CAnimatedMeshMD3()
    : FrameShift(0), LoopMode(false), LastFrame(-1), LastStartFrame(-1), LastEndFrame(-1), MeshIPol(new SMesh),
      Mesh(new SMD3Mesh), Loaded(false)
{
}

CAnimatedMeshMD3::~CAnimatedMeshMD3()
{
    MeshIPol->drop();
    Mesh->drop();
}

void CAnimatedMeshMD3::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer)
{
    MeshIPol->setHardwareMappingHint(hint, buffer);
}

void CAnimatedMeshMD3::setDirty(E_BUFFER_TYPE buffer)
{
    MeshIPol->setDirty(buffer);
}

u32 CAnimatedMeshMD3::getFrameCount() const
{
    return static_cast<u32>(Mesh->MD3Header.numFrames) << FrameShift;
}

// Shifts beyond what the frame numbers can carry are limited.
void CAnimatedMeshMD3::setFrameShift(s32 shift, bool loop)
{
    FrameShift = core::clamp(shift, 0, MaxFrameShift);
    LoopMode = loop;
}

// ---- reading ----------------------------------------------------------------------------

bool CAnimatedMeshMD3::loadModelFile(u32 /*modelIndex*/, io::IReadFile* file)
{
    if (!file)
        return false;
    if (!readHeader(file)) {
        logText("MD3 Loader: invalid header", LOG_INFORMATION);
        return false;
    }
    Mesh->Name = file->getFileName();
    if (!readTags(file) || !readSurfaces(file))
        return false;

    for (u32 i = 0; i < Mesh->Buffer.size(); ++i)
        buildInterpolationBuffer(Mesh->Buffer[i]);
    const u32 tagCount = static_cast<u32>(Mesh->MD3Header.numTags);
    for (u32 i = 0; i < tagCount && i < Mesh->TagList.size(); ++i)
        TagListIPol.Container.push_back(Mesh->TagList[i]);
    Loaded = true;
    return true;
}

// The magic, and counts the file can hold.
bool CAnimatedMeshMD3::readHeader(io::IReadFile* file)
{
    u8 bytes[MD3HeaderSize];
    if (file->read(bytes, MD3HeaderSize) != static_cast<s32>(MD3HeaderSize) || std::memcmp(bytes, "IDP3", 4) != 0)
        return false;
    SMD3Header& h = Mesh->MD3Header;
    std::memcpy(h.headerID, bytes, 4);
    h.version = readLittleEndian32(bytes + 4);
    std::memcpy(h.fileName, bytes + 8, 64);
    s32* fields[] = {&h.flags, &h.numFrames, &h.numTags, &h.numMeshes, &h.numMaxSkins,
                     &h.frameStart, &h.tagStart, &h.tagEnd, &h.fileSize};
    for (u32 i = 0; i < 9; ++i)
        *fields[i] = readLittleEndian32(bytes + 72 + 4 * i);

    const s64 fileSize = file->getSize();
    return h.numFrames >= 0 && h.numTags >= 0 && h.numMeshes >= 0 && h.numMeshes * s64(SurfaceHeaderSize) <= fileSize
        && s64(h.numFrames) * h.numTags <= fileSize / TagSize && h.numFrames <= fileSize;
}

bool CAnimatedMeshMD3::readTags(io::IReadFile* file)
{
    const SMD3Header& h = Mesh->MD3Header;
    const u32 count = static_cast<u32>(s64(h.numFrames) * h.numTags);
    core::array<u8> bytes;
    readZeroFilled(file, h.tagStart, count * TagSize, bytes);
    for (u32 i = 0; i < count; ++i) {
        const u8* record = &bytes[i * TagSize];
        f32 values[12];
        for (u32 v = 0; v < 12; ++v)
            values[v] = readLittleEndianFloat(record + 64 + 4 * v);
        Mesh->TagList.Container.push_back(SMD3QuaterionTag(
            fixedName(record, 64), core::vector3df(values[0], values[2], values[1]), tagRotation(values + 3)));
    }
    return true;
}

bool CAnimatedMeshMD3::readSurfaces(io::IReadFile* file)
{
    s64 offset = Mesh->MD3Header.tagEnd;
    s64 unclaimed = file->getSize();
    for (s32 i = 0; i < Mesh->MD3Header.numMeshes; ++i) {
        SMD3MeshBuffer* surface = new SMD3MeshBuffer;
        const bool read = readSurface(file, offset, surface, unclaimed);
        if (!read) {
            surface->drop();
            return false;
        }
        Mesh->Buffer.push_back(surface);
        offset += surface->MeshHeader.offset_end;
    }
    return true;
}

// A surface whose parts lie outside the file, whose vertices 16-bit indices cannot reach, or
// whose triangles name a missing vertex refuses the model; so does one whose parts, with
// those of the surfaces before it, take more bytes than the file has: surfaces do not share
// their parts, and one that pointed into another's could make its data many times over.
bool CAnimatedMeshMD3::readSurface(io::IReadFile* file, s64 offset, SMD3MeshBuffer* surface, s64& unclaimed)
{
    const s64 fileSize = file->getSize();
    u8 header[SurfaceHeaderSize];
    if (!fitsFile(offset, SurfaceHeaderSize, fileSize) || readAt(file, offset, header, SurfaceHeaderSize) != SurfaceHeaderSize)
        return false;
    SMD3MeshHeader& h = surface->MeshHeader;
    std::memcpy(h.meshID, header, 4);
    std::memcpy(h.meshName, header + 4, 64);
    s32* fields[] = {&h.flags, &h.numFrames, &h.numShader, &h.numVertices, &h.numTriangles,
                     &h.offset_triangles, &h.offset_shaders, &h.offset_st, &h.vertexStart, &h.offset_end};
    for (u32 i = 0; i < 10; ++i)
        *fields[i] = readLittleEndian32(header + 68 + 4 * i);

    const s64 frames = Mesh->MD3Header.numFrames;
    if (h.numShader < 0 || h.numVertices < 0 || h.numTriangles < 0 || h.numVertices > s64(MAX_16BIT_INDEX) + 1
        || h.offset_end <= 0 || !fitsFile(offset + h.offset_shaders, s64(h.numShader) * ShaderSize, fileSize)
        || !fitsFile(offset + h.offset_st, s64(h.numVertices) * TexCoordSize, fileSize)
        || !fitsFile(offset + h.vertexStart, frames * h.numVertices * VertexSize, fileSize)
        || !fitsFile(offset + h.offset_triangles, s64(h.numTriangles) * TriangleSize, fileSize))
        return false;
    const s64 claimed = SurfaceHeaderSize + s64(h.numShader) * ShaderSize + s64(h.numVertices) * TexCoordSize
                        + frames * h.numVertices * VertexSize + s64(h.numTriangles) * TriangleSize;
    if (claimed > unclaimed)
        return false;
    unclaimed -= claimed;
    const u64 built = u64(frames * h.numVertices) * sizeof(SMD3Vertex)
                      + u64(h.numVertices) * (sizeof(SMD3TexCoord) + sizeof(video::S3DVertex))
                      + u64(h.numTriangles) * 3 * (sizeof(s32) + sizeof(u16));
    if (!core::CAllocationOwner::allows(built))
        return false;

    core::array<u8> bytes;
    readZeroFilled(file, offset + h.offset_shaders, static_cast<u32>(h.numShader) * ShaderSize, bytes);
    for (s32 i = 0; i < h.numShader; ++i)
        surface->Shader.push_back(fixedName(&bytes[i * ShaderSize], 64));

    readZeroFilled(file, offset + h.offset_st, static_cast<u32>(h.numVertices) * TexCoordSize, bytes);
    surface->Tex.set_used(static_cast<u32>(h.numVertices));
    for (u32 i = 0; i < surface->Tex.size(); ++i)
        surface->Tex[i] = SMD3TexCoord{readLittleEndianFloat(&bytes[8 * i]), readLittleEndianFloat(&bytes[8 * i + 4])};

    readZeroFilled(file, offset + h.vertexStart, static_cast<u32>(frames * h.numVertices) * VertexSize, bytes);
    surface->Vertices.set_used(static_cast<u32>(frames * h.numVertices));
    for (u32 i = 0; i < surface->Vertices.size(); ++i) {
        const u8* record = &bytes[i * VertexSize];
        SMD3Vertex& vertex = surface->Vertices[i];
        for (u32 c = 0; c < 3; ++c)
            vertex.position[c] = static_cast<s16>(readLittleEndian16(record + 2 * c));
        vertex.normal[0] = record[6];
        vertex.normal[1] = record[7];
    }

    readZeroFilled(file, offset + h.offset_triangles, static_cast<u32>(h.numTriangles) * TriangleSize, bytes);
    surface->Indices.set_used(static_cast<u32>(h.numTriangles) * 3);
    for (u32 i = 0; i < surface->Indices.size(); ++i) {
        surface->Indices[i] = readLittleEndian32(&bytes[4 * i]);
        if (surface->Indices[i] < 0 || surface->Indices[i] >= h.numVertices)
            return false;
    }
    return true;
}

// A model without frames gets an empty buffer, so it draws nothing.
void CAnimatedMeshMD3::buildInterpolationBuffer(const SMD3MeshBuffer* surface)
{
    SMeshBuffer* buffer = new SMeshBuffer;
    if (Mesh->MD3Header.numFrames > 0) {
        buffer->Vertices.set_used(surface->Tex.size());
        for (u32 i = 0; i < surface->Tex.size(); ++i)
            buffer->Vertices[i] = video::S3DVertex(0, 0, 0, 0, 0, 0, 0xFFFFFFFF, surface->Tex[i].u, surface->Tex[i].v);
        buffer->Indices.set_used(surface->Indices.size());
        for (u32 i = 0; i < surface->Indices.size(); ++i)
            buffer->Indices[i] = static_cast<u16>(surface->Indices[i]);
    }
    MeshIPol->addMeshBuffer(buffer);
    buffer->drop();
}

// ---- frames -----------------------------------------------------------------------------

// The two stored frames around the animation frame and the weight between them, kept inside
// the stored frames.
CAnimatedMeshMD3::SFramePair CAnimatedMeshMD3::framesFor(s32 frame, s32 startFrameLoop, s32 endFrameLoop) const
{
    const s32 step = 1 << FrameShift;
    const s32 startA = core::max_(startFrameLoop >> FrameShift, 0);
    const s32 endA = endFrameLoop < 0 ? Mesh->MD3Header.numFrames - 1 : endFrameLoop >> FrameShift;
    const s64 f = s64(frame) - step / 2;
    s32 frameA = static_cast<s32>(f >> FrameShift);
    s32 frameB;
    const f32 weight = static_cast<f32>(f & (step - 1)) * (1.0f / step);
    if (LoopMode) {
        if (frameA < startA)
            frameA = endA;
        frameB = frameA + 1 > endA ? startA : frameA + 1;
    } else {
        frameA = core::min_(core::max_(frameA, startA), endA);
        frameB = core::min_(frameA + 1, endA);
    }
    const s32 last = Mesh->MD3Header.numFrames - 1;
    return SFramePair{static_cast<u32>(core::clamp(frameA, 0, last)), static_cast<u32>(core::clamp(frameB, 0, last)),
                      weight};
}

IMesh* CAnimatedMeshMD3::getMesh(s32 frame, s32 /*detailLevel*/, s32 startFrameLoop, s32 endFrameLoop)
{
    if (!Loaded)
        return nullptr;
    if (frame == LastFrame && startFrameLoop == LastStartFrame && endFrameLoop == LastEndFrame)
        return MeshIPol;
    if (Mesh->MD3Header.numFrames > 0) {
        const SFramePair frames = framesFor(frame, startFrameLoop, endFrameLoop);
        for (u32 i = 0; i < Mesh->Buffer.size(); ++i)
            interpolateSurface(i, frames);
        MeshIPol->recalculateBoundingBox();
        interpolateTags(frames);
    }
    LastFrame = frame;
    LastStartFrame = startFrameLoop;
    LastEndFrame = endFrameLoop;
    return MeshIPol;
}

void CAnimatedMeshMD3::interpolateSurface(u32 index, const SFramePair& frames)
{
    const SMD3MeshBuffer* surface = Mesh->Buffer[index];
    SMeshBuffer* buffer = static_cast<SMeshBuffer*>(MeshIPol->getMeshBuffer(index));
    const u32 count = buffer->Vertices.size();
    const f32 w = frames.weight;
    for (u32 v = 0; v < count; ++v) {
        const SMD3Vertex& a = surface->Vertices[frames.a * count + v];
        const SMD3Vertex& b = surface->Vertices[frames.b * count + v];
        video::S3DVertex& out = buffer->Vertices[v];
        out.Pos.X = (a.position[0] + (b.position[0] - a.position[0]) * w) / 64.0f;
        out.Pos.Y = (a.position[2] + (b.position[2] - a.position[2]) * w) / 64.0f;
        out.Pos.Z = (a.position[1] + (b.position[1] - a.position[1]) * w) / 64.0f;
        const core::vector3df na = decodeNormal(a.normal[0], a.normal[1]);
        const core::vector3df nb = decodeNormal(b.normal[0], b.normal[1]);
        out.Normal = core::vector3df(na.X + (nb.X - na.X) * w, na.Z + (nb.Z - na.Z) * w, na.Y + (nb.Y - na.Y) * w);
    }
    buffer->recalculateBoundingBox();
}

void CAnimatedMeshMD3::interpolateTags(const SFramePair& frames)
{
    const u32 tagCount = static_cast<u32>(Mesh->MD3Header.numTags);
    for (u32 i = 0; i < TagListIPol.size(); ++i) {
        const SMD3QuaterionTag& a = Mesh->TagList[frames.a * tagCount + i];
        const SMD3QuaterionTag& b = Mesh->TagList[frames.b * tagCount + i];
        SMD3QuaterionTag& out = TagListIPol[i];
        out.rotation.slerp(a.rotation, b.rotation, frames.weight);
        out.position = a.position + (b.position - a.position) * frames.weight;
    }
}

SMD3QuaterionTagList* CAnimatedMeshMD3::getTags(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop)
{
    if (!getMesh(frame, detailLevel, startFrameLoop, endFrameLoop))
        return nullptr;
    return &TagListIPol;
}

} // namespace scene
} // namespace tarn
