// OCT levels built byte by byte for the loader tests and the fuzz seeds.
#ifndef TARN_TESTS_SCENE_LOADERS_OCT_FILE_BUILDER_H
#define TARN_TESTS_SCENE_LOADERS_OCT_FILE_BUILDER_H

#include <string>
#include <vector>

#include "tests/engine/scene/modelFileBuilders.h"

namespace scenetest {

struct OCTVertex
{
    f32 texture[2];
    f32 lightmap[2];
    f32 position[3];
};

struct OCTFace
{
    u32 firstVertex;
    u32 vertexCount;
    s32 texture;
    s32 lightmap;
};

struct OCTTexture
{
    u32 id;
    std::string name;
};

struct OCTLightmap
{
    u32 id;
    // Blue, green, red of every texel.
    u8 fill[3];
    // One texel (x, y) set to white on top of the fill, when marked.
    bool marked = false;
    u32 markX = 0;
    u32 markY = 0;
};

struct OCTLevel
{
    std::vector<OCTVertex> vertices;
    std::vector<OCTFace> faces;
    std::vector<OCTTexture> textures;
    std::vector<OCTLightmap> lightmaps;
    u32 lightCount = 0;
};

// Header, vertices, faces, textures, lightmaps (texel (x, y) at (x * 128 + y) * 3), lights.
inline Bytes buildOCT(const OCTLevel& level)
{
    Bytes out;
    for (size_t count : {level.vertices.size(), level.faces.size(), level.textures.size(), level.lightmaps.size(),
                         size_t(level.lightCount)})
        put32(out, static_cast<u32>(count));
    for (const OCTVertex& v : level.vertices)
        for (f32 value : {v.texture[0], v.texture[1], v.lightmap[0], v.lightmap[1], v.position[0], v.position[1],
                          v.position[2]})
            putFloat(out, value);
    for (const OCTFace& f : level.faces) {
        for (u32 value : {f.firstVertex, f.vertexCount, static_cast<u32>(f.texture), static_cast<u32>(f.lightmap)})
            put32(out, value);
        for (f32 plane : {0.f, 0.f, 1.f, 0.f})
            putFloat(out, plane);
    }
    for (const OCTTexture& t : level.textures) {
        put32(out, t.id);
        putName(out, t.name, 64);
    }
    for (const OCTLightmap& l : level.lightmaps) {
        put32(out, l.id);
        const size_t texels = out.size();
        for (u32 i = 0; i < 128 * 128; ++i)
            out.insert(out.end(), l.fill, l.fill + 3);
        if (l.marked)
            std::fill_n(out.begin() + texels + (l.markX * 128 + l.markY) * 3, 3, u8(255));
    }
    out.insert(out.end(), size_t(level.lightCount) * 28, 0);
    return out;
}

// A unit quad at z = 0 (vertices 0..3) with texture coordinates u = x and lightmap
// coordinates u = x / 2, as one face with the given texture and lightmap ids.
inline OCTLevel quadOCT(s32 texture, s32 lightmap)
{
    OCTLevel level;
    const f32 corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners)
        level.vertices.push_back(OCTVertex{{c[0], c[1]}, {c[0] / 2, c[1] / 2}, {c[0], c[1], 0}});
    level.faces.push_back(OCTFace{0, 4, texture, lightmap});
    return level;
}

} // namespace scenetest

#endif // TARN_TESTS_SCENE_LOADERS_OCT_FILE_BUILDER_H
