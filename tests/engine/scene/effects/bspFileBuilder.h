// Quake 3 levels and textures built in memory for the level mesh tests and the fuzz seeds.
#ifndef TARN_TESTS_SCENE_EFFECTS_BSP_FILE_BUILDER_H
#define TARN_TESTS_SCENE_EFFECTS_BSP_FILE_BUILDER_H

#include <array>
#include <string>
#include <vector>

#include "tests/engine/scene/modelFileBuilders.h"

namespace scenetest {

struct BSPVertex
{
    f32 X, Y, Z;
    f32 U = 0, V = 0;
    f32 LightU = 0, LightV = 0;
    f32 NormalX = 0, NormalY = 0, NormalZ = 1;
    std::array<u8, 4> Colour = {255, 255, 255, 255};
};

struct BSPFace
{
    s32 Texture = -1;
    s32 Type = 1;
    s32 FirstVertex = 0;
    s32 VertexCount = 0;
    s32 FirstMeshVertex = 0;
    s32 MeshVertexCount = 0;
    s32 Lightmap = -1;
    s32 PatchWidth = 0;
    s32 PatchHeight = 0;
};

// The lumps of a level; bytes() lays them out behind the header and directory in lump
// order.
struct BSPFile
{
    std::vector<std::string> Textures;
    std::vector<BSPVertex> Vertices;
    std::vector<BSPFace> Faces;
    std::vector<s32> MeshVertices;
    std::vector<std::string> Effects;
    // Each lightmap is one colour.
    std::vector<std::array<u8, 3>> Lightmaps;
    std::string Entities;

    // Adds a vertex grid of width x height points spaced by step, returning the first one.
    s32 addGrid(s32 width, s32 height, f32 step = 8.0f)
    {
        const s32 first = static_cast<s32>(Vertices.size());
        for (s32 row = 0; row < height; ++row)
            for (s32 column = 0; column < width; ++column) {
                BSPVertex v{column * step, row * step, 0.0f};
                v.U = static_cast<f32>(column);
                v.V = static_cast<f32>(row);
                Vertices.push_back(v);
            }
        return first;
    }

    // A quad of two triangles through mesh vertices, in the plane z = height.
    BSPFace addQuad(s32 type, s32 texture, s32 lightmap, f32 size = 16.0f, f32 height = 0.0f)
    {
        BSPFace face;
        face.Type = type;
        face.Texture = texture;
        face.Lightmap = lightmap;
        face.FirstVertex = static_cast<s32>(Vertices.size());
        face.VertexCount = 4;
        const f32 corners[4][2] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
        for (const auto& corner : corners) {
            BSPVertex v{corner[0], corner[1], height};
            v.U = corner[0] / size;
            v.V = corner[1] / size;
            v.LightU = v.U;
            v.LightV = v.V;
            Vertices.push_back(v);
        }
        face.FirstMeshVertex = static_cast<s32>(MeshVertices.size());
        face.MeshVertexCount = 6;
        for (s32 index : {0, 1, 2, 0, 2, 3})
            MeshVertices.push_back(index);
        Faces.push_back(face);
        return face;
    }

    BSPFace addPatch(s32 width, s32 height, s32 texture = -1)
    {
        BSPFace face;
        face.Type = 2;
        face.Texture = texture;
        face.FirstVertex = addGrid(width, height);
        face.VertexCount = width * height;
        face.PatchWidth = width;
        face.PatchHeight = height;
        Faces.push_back(face);
        return face;
    }

    Bytes bytes() const
    {
        std::vector<Bytes> lumps(17);
        for (const std::string& name : Textures) {
            putName(lumps[1], name, 64);
            put32(lumps[1], 0);
            put32(lumps[1], 0);
        }
        for (const BSPVertex& v : Vertices) {
            for (f32 value : {v.X, v.Y, v.Z, v.U, v.V, v.LightU, v.LightV, v.NormalX, v.NormalY, v.NormalZ})
                putFloat(lumps[10], value);
            lumps[10].insert(lumps[10].end(), v.Colour.begin(), v.Colour.end());
        }
        for (s32 index : MeshVertices)
            put32(lumps[11], static_cast<u32>(index));
        for (const std::string& name : Effects) {
            putName(lumps[12], name, 64);
            put32(lumps[12], 0);
            put32(lumps[12], 0);
        }
        for (const BSPFace& f : Faces) {
            for (s32 value : {f.Texture, -1, f.Type, f.FirstVertex, f.VertexCount, f.FirstMeshVertex,
                              f.MeshVertexCount, f.Lightmap})
                put32(lumps[13], static_cast<u32>(value));
            lumps[13].resize(lumps[13].size() + 96 - 32, 0);
            put32(lumps[13], static_cast<u32>(f.PatchWidth));
            put32(lumps[13], static_cast<u32>(f.PatchHeight));
        }
        for (const auto& colour : Lightmaps)
            for (s32 pixel = 0; pixel < 128 * 128; ++pixel)
                lumps[14].insert(lumps[14].end(), colour.begin(), colour.end());
        lumps[0].assign(Entities.begin(), Entities.end());

        Bytes out = {'I', 'B', 'S', 'P'};
        put32(out, 46);
        u32 offset = 8 + 17 * 8;
        for (const Bytes& lump : lumps) {
            put32(out, offset);
            put32(out, static_cast<u32>(lump.size()));
            offset += static_cast<u32>(lump.size());
        }
        for (const Bytes& lump : lumps)
            out.insert(out.end(), lump.begin(), lump.end());
        return out;
    }
};

// An uncompressed 24-bit TGA of one colour.
inline Bytes tgaBytes(u16 width, u16 height, u8 red, u8 green, u8 blue)
{
    Bytes out(18, 0);
    out[2] = 2;
    out[12] = static_cast<u8>(width);
    out[13] = static_cast<u8>(width >> 8);
    out[14] = static_cast<u8>(height);
    out[15] = static_cast<u8>(height >> 8);
    out[16] = 24;
    for (u32 pixel = 0; pixel < static_cast<u32>(width) * height; ++pixel) {
        out.push_back(blue);
        out.push_back(green);
        out.push_back(red);
    }
    return out;
}

} // namespace scenetest

#endif // TARN_TESTS_SCENE_EFFECTS_BSP_FILE_BUILDER_H
