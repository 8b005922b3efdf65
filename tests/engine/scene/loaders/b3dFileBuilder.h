// B3D files built chunk by chunk for the loader tests and the fuzz seeds.
#ifndef TARN_TESTS_SCENE_LOADERS_B3D_FILE_BUILDER_H
#define TARN_TESTS_SCENE_LOADERS_B3D_FILE_BUILDER_H

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/engine/scene/modelFileBuilders.h"

namespace scenetest {

inline Bytes joined(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline void putText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

inline void putFloats(Bytes& out, std::initializer_list<f32> values)
{
    for (f32 value : values)
        putFloat(out, value);
}

// Tag, size (the body's unless given), body.
inline Bytes b3dChunk(const char* tag, const Bytes& body, s32 size = -1)
{
    Bytes out(tag, tag + 4);
    put32(out, static_cast<u32>(size < 0 ? static_cast<s32>(body.size()) : size));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes b3dFile(const Bytes& chunks)
{
    Bytes body;
    put32(body, 1);
    body.insert(body.end(), chunks.begin(), chunks.end());
    return b3dChunk("BB3D", body);
}

struct B3DTexture
{
    std::string name;
    s32 flags = 1;
    s32 blend = 2;
    f32 scale[2] = {1, 1};
};

inline Bytes b3dTextures(const std::vector<B3DTexture>& textures)
{
    Bytes body;
    for (const B3DTexture& t : textures) {
        putText(body, t.name);
        put32(body, static_cast<u32>(t.flags));
        put32(body, static_cast<u32>(t.blend));
        putFloats(body, {0, 0, t.scale[0], t.scale[1], 0});
    }
    return b3dChunk("TEXS", body);
}

struct B3DBrush
{
    f32 rgba[4] = {1, 1, 1, 1};
    s32 blend = 1;
    s32 fx = 0;
    // As many as the chunk's texture count.
    std::vector<s32> textures;
};

inline Bytes b3dBrushes(s32 textureCount, const std::vector<B3DBrush>& brushes)
{
    Bytes body;
    put32(body, static_cast<u32>(textureCount));
    for (const B3DBrush& b : brushes) {
        putText(body, "brush");
        putFloats(body, {b.rgba[0], b.rgba[1], b.rgba[2], b.rgba[3], 0.5f});
        put32(body, static_cast<u32>(b.blend));
        put32(body, static_cast<u32>(b.fx));
        for (s32 index : b.textures)
            put32(body, static_cast<u32>(index));
    }
    return b3dChunk("BRUS", body);
}

// Position, scale 1 and no rotation, then the children.
inline Bytes b3dNode(const std::string& name, const f32 (&position)[3], const Bytes& children)
{
    Bytes body;
    putText(body, name);
    putFloats(body, {position[0], position[1], position[2], 1, 1, 1, 1, 0, 0, 0});
    body.insert(body.end(), children.begin(), children.end());
    return b3dChunk("NODE", body);
}

inline Bytes b3dMesh(s32 brush, const Bytes& children)
{
    Bytes body;
    put32(body, static_cast<u32>(brush));
    body.insert(body.end(), children.begin(), children.end());
    return b3dChunk("MESH", body);
}

// The flags and texture coordinate set layout, then the floats of every vertex.
inline Bytes b3dVertices(s32 flags, s32 sets, s32 setSize, const std::vector<f32>& values)
{
    Bytes body;
    for (s32 field : {flags, sets, setSize})
        put32(body, static_cast<u32>(field));
    for (f32 value : values)
        putFloat(body, value);
    return b3dChunk("VRTS", body);
}

inline Bytes b3dTriangles(s32 brush, const std::vector<s32>& indices)
{
    Bytes body;
    put32(body, static_cast<u32>(brush));
    for (s32 index : indices)
        put32(body, static_cast<u32>(index));
    return b3dChunk("TRIS", body);
}

inline Bytes b3dBones(const std::vector<std::pair<u32, f32>>& weights)
{
    Bytes body;
    for (const auto& weight : weights) {
        put32(body, weight.first);
        putFloat(body, weight.second);
    }
    return b3dChunk("BONE", body);
}

// Per key: the frame, then the floats the flags ask for.
inline Bytes b3dKeys(s32 flags, const std::vector<std::pair<s32, std::vector<f32>>>& keys)
{
    Bytes body;
    put32(body, static_cast<u32>(flags));
    for (const auto& key : keys) {
        put32(body, static_cast<u32>(key.first));
        for (f32 value : key.second)
            putFloat(body, value);
    }
    return b3dChunk("KEYS", body);
}

// Three vertices of position and one texture coordinate set of two values: (0,0,0) with
// (0,0), (1,0,0) with (1,0), (0,1,0) with (0,1).
inline Bytes b3dTriangleVertices()
{
    return b3dVertices(0, 1, 2, {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
}

// One node holding a mesh of the three vertices and one triangle chunk with the brush.
inline Bytes b3dTriangleFile(const Bytes& materialChunks, s32 brush)
{
    return b3dFile(joined({materialChunks, b3dNode("root", {0, 0, 0}, b3dMesh(-1, joined({b3dTriangleVertices(),
                                                                                           b3dTriangles(brush, {0, 1, 2})})))}));
}

} // namespace scenetest

#endif // TARN_TESTS_SCENE_LOADERS_B3D_FILE_BUILDER_H
