// MD2 and MD3 files built in memory for the tests and the fuzz seeds.
#ifndef TARN_TESTS_SCENE_MODEL_FILE_BUILDERS_H
#define TARN_TESTS_SCENE_MODEL_FILE_BUILDERS_H

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/tarnTypes.h"

namespace scenetest {

using namespace tarn;

typedef std::vector<u8> Bytes;

inline void put32(Bytes& out, u32 value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<u8>(value >> (8 * i)));
}

inline void put16(Bytes& out, u16 value)
{
    out.push_back(static_cast<u8>(value));
    out.push_back(static_cast<u8>(value >> 8));
}

inline void putFloat(Bytes& out, f32 value)
{
    u32 bits;
    std::memcpy(&bits, &value, 4);
    put32(out, bits);
}

inline void putName(Bytes& out, const std::string& name, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        out.push_back(i < name.size() ? static_cast<u8>(name[i]) : 0);
}

inline void set32(Bytes& out, size_t at, u32 value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<u8>(value >> (8 * i));
}

struct MD2Frame
{
    std::string name;
    f32 scale[3];
    f32 translate[3];
    // X, Y, Z bytes and the normal index of each vertex.
    std::vector<u8> vertices;
};

struct MD2Model
{
    std::string magic = "IDP2";
    s32 version = 8;
    s32 skinWidth = 2;
    s32 skinHeight = 2;
    std::vector<s16> texCoords;
    // Three vertex indices, then three texture coordinate indices, per triangle.
    std::vector<u16> triangles;
    std::vector<MD2Frame> frames;
    s32 extraFrameBytes = 0;
    // The vertex count of the header; -1 takes that of the first frame.
    s32 vertexCount = -1;
};

// Header, texture coordinates, triangles, frames.
inline Bytes buildMD2(const MD2Model& model)
{
    u32 vertexCount = model.frames.empty() ? 0 : static_cast<u32>(model.frames[0].vertices.size() / 4);
    if (model.vertexCount >= 0)
        vertexCount = static_cast<u32>(model.vertexCount);
    const u32 frameSize = 40 + 4 * vertexCount + model.extraFrameBytes;
    const u32 texOffset = 68;
    const u32 triOffset = texOffset + static_cast<u32>(model.texCoords.size()) * 2;
    const u32 frameOffset = triOffset + static_cast<u32>(model.triangles.size()) * 2;
    const u32 end = frameOffset + frameSize * static_cast<u32>(model.frames.size());

    Bytes out;
    putName(out, model.magic, 4);
    const u32 fields[] = {static_cast<u32>(model.version), static_cast<u32>(model.skinWidth),
                          static_cast<u32>(model.skinHeight), frameSize, 0, vertexCount,
                          static_cast<u32>(model.texCoords.size() / 2), static_cast<u32>(model.triangles.size() / 6),
                          0, static_cast<u32>(model.frames.size()), 0, texOffset, triOffset, frameOffset, end, end};
    for (u32 field : fields)
        put32(out, field);
    for (s16 value : model.texCoords)
        put16(out, static_cast<u16>(value));
    for (u16 value : model.triangles)
        put16(out, value);
    for (const MD2Frame& frame : model.frames) {
        for (f32 value : frame.scale)
            putFloat(out, value);
        for (f32 value : frame.translate)
            putFloat(out, value);
        putName(out, frame.name, 16);
        out.insert(out.end(), frame.vertices.begin(), frame.vertices.end());
        out.insert(out.end(), model.extraFrameBytes, 0);
    }
    return out;
}

// One triangle of three vertices whose frames put it at x = 0..1 shifted by each frame's
// X translation.
inline MD2Model triangleMD2(const std::vector<std::string>& frameNames, const std::vector<f32>& shifts)
{
    MD2Model model;
    model.texCoords = {0, 0, 1, 0, 0, 1};
    model.triangles = {0, 1, 2, 0, 1, 2};
    for (size_t f = 0; f < frameNames.size(); ++f) {
        MD2Frame frame{frameNames[f], {1, 1, 1}, {shifts[f], 0, 0}, {0, 0, 0, 5, 1, 0, 0, 5, 0, 0, 1, 5}};
        model.frames.push_back(frame);
    }
    return model;
}

struct MD3Tag
{
    std::string name;
    f32 position[3];
    f32 axis[9];
};

struct MD3Surface
{
    std::string name = "surface";
    std::vector<f32> texCoords;
    // Per frame and vertex: X, Y, Z in 1/64 units, then the two normal bytes (as s16 slots).
    std::vector<s16> vertices;
    std::vector<s32> triangles;
    s32 vertexCount = 0;
};

struct MD3Model
{
    std::string magic = "IDP3";
    s32 frameCount = 1;
    s32 tagCount = 0;
    // frameCount x tagCount tags, frame 0 first.
    std::vector<MD3Tag> tags;
    std::vector<MD3Surface> surfaces;
};

// Header, tags, then each surface: header, triangles, texture coordinates, vertices.
inline Bytes buildMD3(const MD3Model& model)
{
    Bytes out;
    putName(out, model.magic, 4);
    put32(out, 15);
    putName(out, "model", 64);
    const u32 tagStart = 108;
    const u32 surfaceStart = tagStart + 112 * static_cast<u32>(model.tags.size());
    const u32 fields[] = {0, static_cast<u32>(model.frameCount), static_cast<u32>(model.tagCount),
                          static_cast<u32>(model.surfaces.size()), 0, 108, tagStart, surfaceStart, 0};
    for (u32 field : fields)
        put32(out, field);
    for (const MD3Tag& tag : model.tags) {
        putName(out, tag.name, 64);
        for (f32 value : tag.position)
            putFloat(out, value);
        for (f32 value : tag.axis)
            putFloat(out, value);
    }
    for (const MD3Surface& surface : model.surfaces) {
        const u32 triangles = 108;
        const u32 texCoords = triangles + 4 * static_cast<u32>(surface.triangles.size());
        const u32 vertices = texCoords + 4 * static_cast<u32>(surface.texCoords.size());
        const u32 end = vertices + 2 * static_cast<u32>(surface.vertices.size());
        putName(out, "IDP3", 4);
        putName(out, surface.name, 64);
        const u32 header[] = {0, static_cast<u32>(model.frameCount), 0, static_cast<u32>(surface.vertexCount),
                              static_cast<u32>(surface.triangles.size() / 3), triangles, triangles, texCoords,
                              vertices, end};
        for (u32 field : header)
            put32(out, field);
        for (s32 index : surface.triangles)
            put32(out, static_cast<u32>(index));
        for (f32 value : surface.texCoords)
            putFloat(out, value);
        for (size_t i = 0; i < surface.vertices.size(); i += 4) {
            for (int c = 0; c < 3; ++c)
                put16(out, static_cast<u16>(surface.vertices[i + c]));
            put16(out, static_cast<u16>(surface.vertices[i + 3]));
        }
    }
    return out;
}

// Two frames of one triangle; tag "hand" moves from x 0 to x 8.
inline MD3Model twoFrameMD3()
{
    MD3Model model;
    model.frameCount = 2;
    model.tagCount = 1;
    const f32 identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (f32 x : {0.0f, 8.0f}) {
        MD3Tag tag{"hand", {x, 1, 2}, {}};
        std::copy(identity, identity + 9, tag.axis);
        model.tags.push_back(tag);
    }
    MD3Surface surface;
    surface.vertexCount = 3;
    surface.texCoords = {0, 0, 1, 0, 0, 1};
    surface.triangles = {0, 1, 2};
    for (s16 shift : {0, 512})
        surface.vertices.insert(surface.vertices.end(), {s16(shift), 0, 0, 0, s16(shift + 64), 0, 0, 0,
                                                        s16(shift), 128, 64, 0});
    model.surfaces.push_back(surface);
    return model;
}

// Two frames of one triangle, far from the origin's unit box: 300 units ahead (z) in frame 0,
// 300 behind in frame 1.
inline MD3Model farTriangleMD3()
{
    MD3Model model;
    model.frameCount = 2;
    MD3Surface surface;
    surface.vertexCount = 3;
    surface.texCoords = {0, 0, 1, 0, 0, 1};
    surface.triangles = {0, 1, 2};
    // The file's second coordinate is the mesh's Z.
    for (s16 z : {s16(300 * 64), s16(-300 * 64)})
        surface.vertices.insert(surface.vertices.end(), {0, z, 0, 0, 64, z, 0, 0, 0, z, 64, 0});
    model.surfaces.push_back(surface);
    return model;
}

} // namespace scenetest

#endif // TARN_TESTS_SCENE_MODEL_FILE_BUILDERS_H
