#include "player/tools/demoAssets.h"

#include "engine/core/CMatrix4.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/video/S3DVertex.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EDocumentChunk.h"
#include "player/tools/CByteWriteFile.h"

#include <cmath>
#include <cstring>
#include <string>

using namespace tarn;

namespace {

const s32 GRADIENT_WIDTH = 4;
const s32 GRADIENT_HEIGHT = 64;
const u32 SAMPLE_RATE = 22050;
const f32 FULL_TURN = 6.2831853f;

std::vector<u8> ppmHeader(s32 width, s32 height)
{
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    return std::vector<u8>(header.begin(), header.end());
}

void appendPixel(std::vector<u8>& bytes, video::SColor colour)
{
    bytes.push_back(static_cast<u8>(colour.getRed()));
    bytes.push_back(static_cast<u8>(colour.getGreen()));
    bytes.push_back(static_cast<u8>(colour.getBlue()));
}

void appendLittleEndian(std::vector<u8>& bytes, u32 value, u32 size)
{
    for (u32 i = 0; i < size; ++i)
        bytes.push_back(static_cast<u8>(value >> (8 * i)));
}

void appendText(std::vector<u8>& bytes, const char* text)
{
    bytes.insert(bytes.end(), text, text + std::strlen(text));
}

// A fixed sequence in -1 to 1: the same noise on every run.
f32 nextNoise(u32& state)
{
    state = state * 1664525u + 1013904223u;
    return static_cast<f32>(state >> 8) / static_cast<f32>(1u << 23) - 1.f;
}

video::S3DVertex vertex(const core::vector3df& position, const core::vector3df& normal, video::SColor colour,
                        const core::vector2df& texture)
{
    return video::S3DVertex(position.X, position.Y, position.Z, normal.X, normal.Y, normal.Z, colour, texture.X,
                            texture.Y);
}

// --- the windmill ---

const video::SColor BLADE_COLOUR(0xFFF4F0E6);
const video::SColor BLADE_TIP_COLOUR(0xFFC83C32);
const f32 BLADE_LENGTH = 12.f;
const f32 BLADE_HALF_WIDTH = 1.5f;
const s32 TURN_FRAMES = 40;
// One turn in eight seconds. The animated mesh node takes its speed in frames per millisecond.
const f32 TURN_FRAMES_PER_MS = 0.005f;
// The node plays up to the frame before the mesh's last key, so the keys run one frame past
// the turn: frame 40 shows the pose of frame 0 and the loop goes round without a jump.
const s32 KEYED_FRAMES = TURN_FRAMES + 1;

// Four blades, each a quad from the hub outwards, white at the hub and red at the tip.
void writeRotorBuffer(CQueltSerializer& writer)
{
    std::vector<video::S3DVertex> vertices;
    std::vector<u16> indices;
    for (u32 blade = 0; blade < 4; ++blade) {
        const f32 angle = FULL_TURN * static_cast<f32>(blade) / 4.f;
        const core::vector3df along(std::cos(angle), std::sin(angle), 0);
        const core::vector3df across(-along.Y, along.X, 0);
        const u16 first = static_cast<u16>(vertices.size());
        const core::vector3df corners[4] = {across * BLADE_HALF_WIDTH, along * BLADE_LENGTH + across * BLADE_HALF_WIDTH,
                                            along * BLADE_LENGTH - across * BLADE_HALF_WIDTH,
                                            across * -BLADE_HALF_WIDTH};
        for (u32 i = 0; i < 4; ++i)
            vertices.push_back(vertex(corners[i], core::vector3df(0, 0, -1),
                                      i == 1 || i == 2 ? BLADE_TIP_COLOUR : BLADE_COLOUR, core::vector2df(0, 0)));
        for (u16 index : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<u16>(first + index));
    }
    writer.openChunk(EDC_MESH_BUFFER);
    writer.writeBox3df(core::aabbox3df(-BLADE_LENGTH, -BLADE_LENGTH, 0, BLADE_LENGTH, BLADE_LENGTH, 0));
    writer.openChunk(EDC_INDICES);
    writer.writeBytes(indices.data(), static_cast<u32>(indices.size() * sizeof(u16)));
    writer.closeChunk(EDC_INDICES);
    writer.openChunk(EDC_VERTICES_STANDARD);
    writer.writeBytes(vertices.data(), static_cast<u32>(vertices.size() * sizeof(video::S3DVertex)));
    writer.closeChunk(EDC_VERTICES_STANDARD);
    writer.closeChunk(EDC_MESH_BUFFER);
}

void writeMatrix(CQueltSerializer& writer, const core::matrix4& matrix)
{
    for (u32 i = 0; i < 16; ++i)
        writer.writeF32(matrix[i]);
}

// A rotation about Z by the part of a turn the frame has reached.
void writeTurnKey(CQueltSerializer& writer, s32 frame)
{
    const f32 halfAngle = FULL_TURN * static_cast<f32>(frame) / static_cast<f32>(2 * TURN_FRAMES);
    writer.writeF32(static_cast<f32>(frame));
    writer.writeF32(std::cos(halfAngle));
    writer.writeF32(0);
    writer.writeF32(0);
    writer.writeF32(std::sin(halfAngle));
}

// The joint "hub": no parent, no attached buffers, no position or scale keys; a rotation key
// every quarter turn and one a frame past the turn, and every blade vertex weighted to it in
// full.
void writeHubJoint(CQueltSerializer& writer, u32 vertexCount)
{
    writer.openChunk(EDC_SKIN_JOINT);
    writer.writeString("hub");
    writeMatrix(writer, core::matrix4());
    writeMatrix(writer, core::matrix4());
    writer.writeS32(-1);
    writer.writeS32(0);
    writer.writeS32(0);
    writer.writeS32(0);
    writer.writeS32(6);
    for (s32 quarter = 0; quarter <= 4; ++quarter)
        writeTurnKey(writer, quarter * TURN_FRAMES / 4);
    writeTurnKey(writer, KEYED_FRAMES);
    writer.writeS32(static_cast<s32>(vertexCount));
    for (u32 vertex = 0; vertex < vertexCount; ++vertex) {
        writer.writeU16(0);
        writer.writeS32(static_cast<s32>(vertex));
        writer.writeF32(1.f);
    }
    writer.closeChunk(EDC_SKIN_JOINT);
}

// --- boxes ---

struct SBoxFace
{
    core::vector3df Normal, Right, Up;
};

const SBoxFace BOX_FACES[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

f32 extentAlong(const core::vector3df& halfSize, const core::vector3df& axis)
{
    return std::fabs(axis.X) * halfSize.X + std::fabs(axis.Y) * halfSize.Y + std::fabs(axis.Z) * halfSize.Z;
}

} // namespace

std::vector<u8> makeCheckerImage(video::SColor light, video::SColor dark, s32 side, s32 checker)
{
    std::vector<u8> bytes = ppmHeader(side, side);
    for (s32 y = 0; y < side; ++y)
        for (s32 x = 0; x < side; ++x)
            appendPixel(bytes, (x / checker + y / checker) % 2 ? dark : light);
    return bytes;
}

std::vector<u8> makeGradientImage(video::SColor top, video::SColor bottom)
{
    std::vector<u8> bytes = ppmHeader(GRADIENT_WIDTH, GRADIENT_HEIGHT);
    for (s32 y = 0; y < GRADIENT_HEIGHT; ++y) {
        const f32 towardsTop = 1.f - static_cast<f32>(y) / static_cast<f32>(GRADIENT_HEIGHT - 1);
        for (s32 x = 0; x < GRADIENT_WIDTH; ++x)
            appendPixel(bytes, top.getInterpolated(bottom, towardsTop));
    }
    return bytes;
}

std::vector<u8> makeToneWave(const SToneSettings& tone)
{
    const u32 samples = static_cast<u32>(tone.Seconds * SAMPLE_RATE);
    std::vector<u8> bytes;
    appendText(bytes, "RIFF");
    appendLittleEndian(bytes, 36 + samples * 2, 4);
    appendText(bytes, "WAVEfmt ");
    appendLittleEndian(bytes, 16, 4);
    appendLittleEndian(bytes, 1, 2);
    appendLittleEndian(bytes, 1, 2);
    appendLittleEndian(bytes, SAMPLE_RATE, 4);
    appendLittleEndian(bytes, SAMPLE_RATE * 2, 4);
    appendLittleEndian(bytes, 2, 2);
    appendLittleEndian(bytes, 16, 2);
    appendText(bytes, "data");
    appendLittleEndian(bytes, samples * 2, 4);
    u32 noiseState = 1;
    for (u32 i = 0; i < samples; ++i) {
        const f32 time = static_cast<f32>(i) / SAMPLE_RATE;
        f32 value = std::sin(FULL_TURN * tone.Frequency * time) * (tone.WithNoise ? 0.2f : 0.5f);
        if (tone.WithNoise)
            value += nextNoise(noiseState) * 0.25f;
        if (tone.FadeOut)
            value *= 1.f - static_cast<f32>(i) / static_cast<f32>(samples);
        appendLittleEndian(bytes, static_cast<u32>(static_cast<s32>(value * 32767.f)) & 0xFFFF, 2);
    }
    return bytes;
}

std::vector<u8> makeWindmillMeshBytes()
{
    CByteWriteFile* file = new CByteWriteFile();
    {
        CQueltSerializer writer(file);
        writer.writeS32(0);
        writer.writeF32(TURN_FRAMES_PER_MS);
        writeRotorBuffer(writer);
        writeHubJoint(writer, 16);
        writer.openChunk(EDC_SKIN_ANIMATION);
        writer.writeString("turn");
        writer.writeF32(0);
        writer.writeF32(static_cast<f32>(TURN_FRAMES));
        writer.writeF32(TURN_FRAMES_PER_MS);
        writer.closeChunk(EDC_SKIN_ANIMATION);
        writer.openChunk(EDC_CLOSING_VALUE);
        writer.writeS32(0);
        writer.closeChunk(EDC_CLOSING_VALUE);
    }
    std::vector<u8> bytes = file->getBytes();
    file->drop();
    return bytes;
}

scene::SMesh* createBoxMesh(const core::vector3df& halfSize, f32 textureUnitsPerRepeat)
{
    scene::SMesh* mesh = new scene::SMesh();
    for (const SBoxFace& face : BOX_FACES) {
        scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
        const f32 right = extentAlong(halfSize, face.Right);
        const f32 up = extentAlong(halfSize, face.Up);
        const core::vector3df centre = face.Normal * extentAlong(halfSize, face.Normal);
        const f32 corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& corner : corners) {
            const core::vector3df position = centre + face.Right * (right * corner[0]) + face.Up * (up * corner[1]);
            const core::vector2df texture((corner[0] + 1) * right / textureUnitsPerRepeat,
                                          (1 - corner[1]) * up / textureUnitsPerRepeat);
            buffer->Vertices.push_back(vertex(position, face.Normal, video::SColor(0xFFFFFFFF), texture));
        }
        for (u16 index : {0, 1, 2, 0, 2, 3})
            buffer->Indices.push_back(index);
        buffer->recalculateBoundingBox();
        mesh->addMeshBuffer(buffer);
        buffer->drop();
    }
    mesh->recalculateBoundingBox();
    return mesh;
}
