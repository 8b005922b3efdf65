#include "engine/scene/meshes/CAnimatedMeshMD2.h"

#include <cstring>

#include "engine/core/CAllocationOwner.h"
#include "engine/core/tarnLog.h"
#include "engine/scene/meshes/md2Normals.h"
#include "engine/scene/meshes/meshFileReading.h"

namespace tarn {
namespace scene {

namespace {

const u32 HeaderSize = 68;
const u32 FrameHeaderSize = 40;
// Room for the frame header and 2,070 vertices.
const u32 MaxFrameSize = 8320;
// The interpolated buffer's vertices must stay reachable by 16-bit indices.
const s64 MaxTriangles = (MAX_16BIT_INDEX + 1) / 3;
// Stored vertices over all frames, so a small file cannot ask for a huge allocation.
const s64 MaxStoredVertices = s64(1) << 24;
// What a file's frames may build for each of its bytes: a model's triangles are about twice its
// vertices, which build some 54 bytes per byte; only triangles repeating a few vertices build
// far more.
const s64 MaxBuiltBytesPerFileByte = 256;
const s32 FramesPerSecondOfNamedRanges = 7;

struct SStandardAnimation
{
    s32 first;
    s32 last;
    s32 fps;
};

const SStandardAnimation StandardAnimations[EMAT_COUNT] = {
    {0, 39, 9},     {40, 45, 10},   {46, 53, 10},   {54, 57, 7},    {58, 61, 7},    {62, 65, 7},   {66, 71, 7},
    {72, 83, 7},    {84, 94, 7},    {95, 111, 10},  {112, 122, 7},  {123, 134, 6},  {135, 153, 10}, {154, 159, 7},
    {160, 168, 10}, {169, 172, 7},  {173, 177, 5},  {178, 183, 7},  {184, 189, 7},  {190, 197, 7}, {198, 198, 5},
};

} // namespace

struct CAnimatedMeshMD2::SHeader
{
    c8 magic[4];
    s32 version, skinWidth, skinHeight, frameSize, numSkins, numVertices, numTexcoords, numTriangles,
        numGlCommands, numFrames, offsetSkins, offsetTexcoords, offsetTriangles, offsetFrames, offsetGlCommands,
        offsetEnd;
};

CAnimatedMeshMD2::CAnimatedMeshMD2() : InterpolationBuffer(new SMeshBuffer), FrameCount(0), TriangleCount(0)
{
}

CAnimatedMeshMD2::~CAnimatedMeshMD2()
{
    InterpolationBuffer->drop();
}

IMeshBuffer* CAnimatedMeshMD2::getMeshBuffer(const video::SMaterial& material) const
{
    return InterpolationBuffer->Material != material ? nullptr : InterpolationBuffer;
}

void CAnimatedMeshMD2::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value)
{
    InterpolationBuffer->Material.setFlag(flag, value);
}

void CAnimatedMeshMD2::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer)
{
    InterpolationBuffer->setHardwareMappingHint(hint, buffer);
}

void CAnimatedMeshMD2::setDirty(E_BUFFER_TYPE buffer)
{
    InterpolationBuffer->setDirty(buffer);
}

// ---- reading ----------------------------------------------------------------------------

bool CAnimatedMeshMD2::readHeader(io::IReadFile* file, SHeader& header)
{
    u8 bytes[HeaderSize];
    if (file->read(bytes, HeaderSize) != static_cast<s32>(HeaderSize))
        return false;
    std::memcpy(header.magic, bytes, 4);
    s32* fields[] = {&header.version, &header.skinWidth, &header.skinHeight, &header.frameSize,
                     &header.numSkins, &header.numVertices, &header.numTexcoords, &header.numTriangles,
                     &header.numGlCommands, &header.numFrames, &header.offsetSkins, &header.offsetTexcoords,
                     &header.offsetTriangles, &header.offsetFrames, &header.offsetGlCommands, &header.offsetEnd};
    for (u32 i = 0; i < 16; ++i)
        *fields[i] = readLittleEndian32(bytes + 4 + 4 * i);
    return std::memcmp(header.magic, "IDP2", 4) == 0 && header.version == 8;
}

// Counts that the file cannot hold, frames larger than the frame buffer or too small for
// their vertices, and more stored vertices than a model can sensibly have or than the file's
// size can back.
bool CAnimatedMeshMD2::headerFitsFile(const SHeader& h, s64 fileSize) const
{
    if (h.numVertices < 0 || h.numTexcoords < 0 || h.numTriangles < 0 || h.numFrames < 0 || h.frameSize < 0)
        return false;
    if (h.frameSize > static_cast<s32>(MaxFrameSize) || FrameHeaderSize + s64(h.numVertices) * 4 > h.frameSize)
        return false;
    if (s64(h.numFrames) * h.frameSize > fileSize || s64(h.numTexcoords) * 4 > fileSize
        || s64(h.numTriangles) * 12 > fileSize)
        return false;
    const s64 stored = s64(h.numFrames) * h.numTriangles * 3;
    return h.numTriangles <= MaxTriangles && stored <= MaxStoredVertices
        && stored * s64(sizeof(video::S3DVertex)) <= MaxBuiltBytesPerFileByte * fileSize;
}

bool CAnimatedMeshMD2::loadFile(io::IReadFile* file)
{
    if (!file)
        return false;
    SHeader header;
    if (!readHeader(file, header) || !headerFitsFile(header, file->getSize())) {
        logTextWithHint("MD2 Loader: Wrong file header", file->getFileName(), LOG_WARNING);
        return false;
    }
    // The frames' vertices, three for each triangle in every frame, are most of the model.
    if (!core::CAllocationOwner::allows(u64(header.numFrames) * header.numTriangles * 3 * sizeof(video::S3DVertex)))
        return false;
    TriangleCount = header.numTriangles;

    core::array<core::vector2df> texCoords;
    core::array<u16> triangles;
    if (!readTextureCoordinates(file, header, texCoords)) {
        logTextWithHint("MD2 Loader: Error reading TextureCoords.", file->getFileName(), LOG_ERROR);
        return false;
    }
    if (!readTriangles(file, header, triangles)) {
        logTextWithHint("MD2 Loader: Error reading triangles.", file->getFileName(), LOG_ERROR);
        return false;
    }
    readFrames(file, header, texCoords, triangles);
    if (FrameCount > 0)
        setUpInterpolationBuffer();
    calculateBoundingBox();
    return true;
}

// Three indices per triangle in order, and frame 0's vertices with their texture coordinates;
// positions and normals are filled by interpolation. Without frames the buffer stays empty,
// so no index names a missing vertex.
void CAnimatedMeshMD2::setUpInterpolationBuffer()
{
    const core::array<video::S3DVertex>& first = FrameList[0];
    InterpolationBuffer->Vertices.set_used(first.size());
    for (u32 i = 0; i < first.size(); ++i)
        InterpolationBuffer->Vertices[i] =
            video::S3DVertex(0, 0, 0, 0, 0, 0, 0xFFFFFFFF, first[i].TCoords.X, first[i].TCoords.Y);
    InterpolationBuffer->Indices.set_used(static_cast<u32>(TriangleCount) * 3);
    for (u32 i = 0; i < InterpolationBuffer->Indices.size(); ++i)
        InterpolationBuffer->Indices[i] = static_cast<u16>(i);
}

// Texture coordinates scaled to the skin. A short read is accepted; missing entries stay 0.
bool CAnimatedMeshMD2::readTextureCoordinates(io::IReadFile* file, const SHeader& header,
                                              core::array<core::vector2df>& out)
{
    core::array<u8> bytes;
    if (readZeroFilled(file, header.offsetTexcoords, static_cast<u32>(header.numTexcoords) * 4, bytes) == 0)
        return false;

    const f32 uScale = 1.0f / header.skinWidth;
    const f32 vScale = 1.0f / header.skinHeight;
    out.set_used(static_cast<u32>(header.numTexcoords));
    for (u32 i = 0; i < out.size(); ++i) {
        const s16 s = static_cast<s16>(readLittleEndian16(&bytes[4 * i]));
        const s16 t = static_cast<s16>(readLittleEndian16(&bytes[4 * i + 2]));
        out[i] = core::vector2df((s + 0.5f) * uScale, (t + 0.5f) * vScale);
    }
    return true;
}

// Six indices per triangle: three vertex indices, then three texture coordinate indices.
// A short read is accepted; an index naming no vertex or coordinate refuses the file.
bool CAnimatedMeshMD2::readTriangles(io::IReadFile* file, const SHeader& header, core::array<u16>& out)
{
    core::array<u8> bytes;
    if (readZeroFilled(file, header.offsetTriangles, static_cast<u32>(header.numTriangles) * 12, bytes) == 0)
        return false;

    out.set_used(static_cast<u32>(header.numTriangles) * 6);
    for (u32 i = 0; i < out.size(); ++i) {
        out[i] = readLittleEndian16(&bytes[2 * i]);
        const bool isVertex = i % 6 < 3;
        const u32 limit = static_cast<u32>(isVertex ? header.numVertices : header.numTexcoords);
        if (out[i] >= limit)
            return false;
    }
    return true;
}

void CAnimatedMeshMD2::addFrameName(const c8* field, s32 frame)
{
    if (field[0] == 0)
        return;
    u32 length = 0;
    while (length < 16 && field[length] != 0 && !(field[length] >= '0' && field[length] <= '9'))
        ++length;
    const core::stringc name(field, length);
    if (!FrameData.empty() && FrameData.getLast().name == name) {
        ++FrameData.getLast().end;
        return;
    }
    FrameData.push_back(SFrameData{name, frame, frame, FramesPerSecondOfNamedRanges});
}

void CAnimatedMeshMD2::readFrames(io::IReadFile* file, const SHeader& header,
                                  const core::array<core::vector2df>& texCoords, const core::array<u16>& triangles)
{
    FrameCount = static_cast<u32>(header.numFrames);
    FrameList.clear();
    FrameList.set_used(FrameCount);
    BoxList.clear();

    const u32 vertexCount = static_cast<u32>(header.numVertices);
    core::array<core::vector3df> positions;
    core::array<core::vector3df> normals;
    positions.set_used(vertexCount);
    normals.set_used(vertexCount);
    u8 record[MaxFrameSize];

    for (u32 f = 0; f < FrameCount; ++f) {
        std::memset(record, 0, sizeof(record));
        readAt(file, header.offsetFrames + s64(f) * header.frameSize, record, header.frameSize);
        f32 scale[3], translate[3];
        for (u32 i = 0; i < 3; ++i) {
            scale[i] = readLittleEndianFloat(record + 4 * i);
            translate[i] = readLittleEndianFloat(record + 12 + 4 * i);
        }
        addFrameName(reinterpret_cast<const c8*>(record + 24), static_cast<s32>(f));

        for (u32 v = 0; v < vertexCount; ++v) {
            const u8* packed = record + FrameHeaderSize + 4 * v;
            positions[v] = core::vector3df(scale[0] * packed[0] + translate[0], scale[2] * packed[2] + translate[2],
                                           scale[1] * packed[1] + translate[1]);
            normals[v] = md2VertexNormal(packed[3]);
        }
        if (vertexCount > 0) {
            core::aabbox3df box(positions[0], positions[0]);
            for (u32 v = 1; v < vertexCount; ++v)
                box.addInternalPoint(positions[v]);
            BoxList.push_back(box);
        }

        core::array<video::S3DVertex>& vertices = FrameList[f];
        vertices.reallocate(static_cast<u32>(TriangleCount) * 3);
        for (u32 t = 0; t < static_cast<u32>(TriangleCount); ++t) {
            for (u32 corner = 0; corner < 3; ++corner) {
                const u16 vi = triangles[6 * t + corner];
                const core::vector2df& uv = texCoords[triangles[6 * t + 3 + corner]];
                const core::vector3df& p = positions[vi];
                const core::vector3df& n = normals[vi];
                vertices.push_back(video::S3DVertex(p.X, p.Y, p.Z, n.X, n.Y, n.Z, 0xFFFFFFFF, uv.X, uv.Y));
            }
        }
    }
}

// ---- frames -----------------------------------------------------------------------------

void CAnimatedMeshMD2::calculateBoundingBox()
{
    InterpolationBuffer->BoundingBox.reset(0, 0, 0);
    if (FrameCount == 0)
        return;
    const core::array<video::S3DVertex>& frame = FrameList[FrameCount > 1 ? 1 : 0];
    for (u32 i = 0; i < frame.size(); ++i)
        InterpolationBuffer->BoundingBox.addInternalPoint(frame[i].Pos);
}

IMesh* CAnimatedMeshMD2::getMesh(s32 frame, s32, s32 startFrameLoop, s32 endFrameLoop)
{
    const u32 frameCount = getFrameCount();
    if (frameCount == 0)
        return this;
    if (static_cast<u32>(frame) > frameCount)
        frame = static_cast<s32>(static_cast<u32>(frame) % frameCount);
    if (startFrameLoop == -1 && endFrameLoop == -1) {
        startFrameLoop = 0;
        endFrameLoop = static_cast<s32>(frameCount);
    }
    interpolate(frame, startFrameLoop, endFrameLoop);
    return this;
}

// Between the stored frames around frame/4, wrapping to the loop's start after its end.
void CAnimatedMeshMD2::interpolate(s32 frame, s32 startFrameLoop, s32 endFrameLoop)
{
    s32 first = frame >> 2;
    s32 second = first;
    f32 weight = 1.0f;
    if (startFrameLoop != endFrameLoop) {
        second = (endFrameLoop >> 2) < first + 1 ? startFrameLoop >> 2 : first + 1;
        weight = (frame & 3) * 0.25f;
    }
    const s32 last = static_cast<s32>(FrameCount) - 1;
    first = core::clamp(first, 0, last);
    second = core::clamp(second, 0, last);

    const core::array<video::S3DVertex>& a = FrameList[first];
    const core::array<video::S3DVertex>& b = FrameList[second];
    core::array<video::S3DVertex>& target = InterpolationBuffer->Vertices;
    const u32 count = core::min_(target.size(), core::min_(a.size(), b.size()));
    for (u32 i = 0; i < count; ++i) {
        target[i].Pos = a[i].Pos + (b[i].Pos - a[i].Pos) * weight;
        target[i].Normal = a[i].Normal + (b[i].Normal - a[i].Normal) * weight;
    }

    if (static_cast<u32>(core::max_(first, second)) < BoxList.size()) {
        const core::aabbox3df& boxA = BoxList[first];
        const core::aabbox3df& boxB = BoxList[second];
        InterpolationBuffer->BoundingBox.MinEdge = boxB.MinEdge * weight + boxA.MinEdge * (1.0f - weight);
        InterpolationBuffer->BoundingBox.MaxEdge = boxB.MaxEdge * weight + boxA.MaxEdge * (1.0f - weight);
    }
    InterpolationBuffer->setDirty(EBT_VERTEX_AND_INDEX);
}

// ---- ranges -----------------------------------------------------------------------------

void CAnimatedMeshMD2::getFrameRange(E_MD2_ANIMATION_TYPE animation, s32& begin, s32& end, s32& fps) const
{
    if (animation < 0 || animation >= EMAT_COUNT)
        return;
    const SStandardAnimation& range = StandardAnimations[animation];
    begin = range.first * 4;
    end = range.last * 4 + 3;
    fps = range.fps * 4;
}

bool CAnimatedMeshMD2::getFrameRange(const c8* name, s32& begin, s32& end, s32& fps) const
{
    if (!name)
        return false;
    for (u32 i = 0; i < FrameData.size(); ++i) {
        if (FrameData[i].name == name) {
            begin = FrameData[i].begin * 4;
            end = FrameData[i].end * 4 + 3;
            fps = FrameData[i].fps * 4;
            return true;
        }
    }
    return false;
}

const c8* CAnimatedMeshMD2::getAnimationName(s32 index) const
{
    if (index < 0 || static_cast<u32>(index) >= FrameData.size())
        return nullptr;
    return FrameData[index].name.c_str();
}

} // namespace scene
} // namespace tarn
