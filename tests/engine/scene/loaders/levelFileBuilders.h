// CSM, LMTS and MY3D level files built byte by byte, and DMF map texts, for the loader
// tests and the fuzz seeds.
#ifndef TARN_TESTS_SCENE_LOADERS_LEVEL_FILE_BUILDERS_H
#define TARN_TESTS_SCENE_LOADERS_LEVEL_FILE_BUILDERS_H

#include <array>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/vector3d.h"
#include "tests/engine/scene/modelFileBuilders.h"

namespace leveltest {

using namespace tarn;
using scenetest::Bytes;
using scenetest::put16;
using scenetest::put32;
using scenetest::putFloat;
using scenetest::putName;

inline void putText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

inline void putVector(Bytes& out, const core::vector3df& v)
{
    putFloat(out, v.X);
    putFloat(out, v.Y);
    putFloat(out, v.Z);
}

// CSM ---------------------------------------------------------------------------------

struct CSMVertex
{
    core::vector3df position;
    core::vector3df normal{0, 1, 0};
    s32 rgb[3] = {255, 255, 255};
    core::vector3df texture;
    core::vector3df lightmap;
};

struct CSMSurface
{
    std::string texture = "wall.bmp";
    s32 lightmapIndex = 1;
    std::vector<CSMVertex> vertices;
    std::vector<std::array<s32, 3>> triangles;
    s32 lineCount = 0;
};

struct CSMLightmap
{
    s32 width = 2;
    s32 height = 2;
    // width x height pixels unless set otherwise.
    std::vector<u32> pixels;
};

struct CSMLevel
{
    s32 version = 4;
    s32 groupCount = 1;
    s32 visGroupCount = 1;
    std::vector<CSMLightmap> lightmaps;
    // Each mesh is a list of surfaces.
    std::vector<std::vector<CSMSurface>> meshes;
    s32 entityCount = 1;
};

inline CSMVertex csmVertex(f32 x, f32 y, f32 z)
{
    CSMVertex v;
    v.position = core::vector3df(x, y, z);
    v.texture = core::vector3df(x, y, 0.5f);
    v.lightmap = core::vector3df(y, x, 0.5f);
    return v;
}

// A level of one mesh with one triangle surface, lit by one 2 x 2 lightmap.
inline CSMLevel triangleCSM()
{
    CSMLevel level;
    level.lightmaps.push_back(CSMLightmap());
    CSMSurface surface;
    surface.vertices = {csmVertex(0, 0, 0), csmVertex(1, 0, 0), csmVertex(0, 1, 0)};
    surface.triangles = {{0, 1, 2}};
    surface.lineCount = 1;
    level.meshes = {{surface}};
    return level;
}

inline Bytes buildCSM(const CSMLevel& level)
{
    Bytes out;
    put32(out, static_cast<u32>(level.version));
    put32(out, static_cast<u32>(level.groupCount));
    for (s32 g = 0; g < level.groupCount; ++g) {
        put32(out, 1);
        put32(out, static_cast<u32>(-1));
        putText(out, "group");
        for (u32 c : {1u, 2u, 3u})
            put32(out, c);
    }
    if (level.version == 5) {
        put32(out, static_cast<u32>(level.visGroupCount));
        for (s32 g = 0; g < level.visGroupCount; ++g) {
            putText(out, "visible");
            put32(out, 0);
            for (u32 c : {4u, 5u, 6u})
                put32(out, c);
        }
    }
    put32(out, static_cast<u32>(level.lightmaps.size()));
    for (const CSMLightmap& lightmap : level.lightmaps) {
        put32(out, static_cast<u32>(lightmap.width));
        put32(out, static_cast<u32>(lightmap.height));
        std::vector<u32> pixels = lightmap.pixels;
        const s64 pixelCount = s64(lightmap.width) * lightmap.height;
        if (pixels.empty() && lightmap.width > 0 && lightmap.height > 0 && pixelCount < 4096)
            pixels.assign(static_cast<size_t>(pixelCount), 0xFF806040u);
        for (u32 pixel : pixels)
            put32(out, pixel);
    }
    put32(out, static_cast<u32>(level.meshes.size()));
    for (const std::vector<CSMSurface>& surfaces : level.meshes) {
        put32(out, 0);
        put32(out, 0);
        putText(out, "mesh");
        for (u32 c : {7u, 8u, 9u})
            put32(out, c);
        putVector(out, core::vector3df(1, 2, 3));
        if (level.version == 5)
            put32(out, 0);
        put32(out, static_cast<u32>(surfaces.size()));
        for (const CSMSurface& surface : surfaces) {
            put32(out, 0);
            putText(out, surface.texture);
            put32(out, static_cast<u32>(surface.lightmapIndex));
            for (int i = 0; i < 5; ++i)
                putFloat(out, 0.5f);
            put32(out, static_cast<u32>(surface.vertices.size()));
            put32(out, static_cast<u32>(surface.triangles.size()));
            put32(out, static_cast<u32>(surface.lineCount));
            for (const CSMVertex& v : surface.vertices) {
                putVector(out, v.position);
                putVector(out, v.normal);
                for (s32 c : v.rgb)
                    put32(out, static_cast<u32>(c));
                putVector(out, v.texture);
                putVector(out, v.lightmap);
            }
            for (const std::array<s32, 3>& t : surface.triangles)
                for (s32 corner : t)
                    put32(out, static_cast<u32>(corner));
            for (s32 l = 0; l < surface.lineCount; ++l) {
                put32(out, 0);
                put32(out, 1);
            }
        }
    }
    put32(out, static_cast<u32>(level.entityCount));
    for (s32 e = 0; e < level.entityCount; ++e) {
        put32(out, 1);
        put32(out, 2);
        putText(out, "light");
        putVector(out, core::vector3df(4, 5, 6));
    }
    putVector(out, core::vector3df(0, 10, 0));
    putFloat(out, 0.f);
    putFloat(out, 90.f);
    return out;
}

// LMTS --------------------------------------------------------------------------------

struct LMTSSubset
{
    u32 firstTriangle;
    u32 triangleCount;
    u16 texture;
    u16 lightmap;
};

struct LMTSFile
{
    u32 headerSize = 24;
    u16 subsetSize = 12;
    u16 vertexSize = 28;
    // Name and flags (bit 0: a lightmap).
    std::vector<std::pair<std::string, u16>> textures = {{"wall.bmp", 0}, {"lm.bmp", 1}};
    std::vector<LMTSSubset> subsets = {{0, 1, 0, 1}, {1, 1, 0, 0}};
    // x, y, z, u1, v1, u2, v2 of three vertices per triangle.
    std::vector<std::array<f32, 7>> vertices = {{0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 1, 0, 0.5f, 0}, {0, 1, 0, 0, 1, 0, 0.5f},
                                                {0, 0, 1, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 0, 0}, {1, 0, 1, 0, 1, 0, 0}};
    std::array<u32, 4> ids = {0x53544D4C, 0x54584554, 0x53425553, 0x53495254};
    bool byteSwapped = false;
};

inline Bytes buildLMTS(const LMTSFile& file)
{
    Bytes out;
    auto put = [&](u64 value, int size) {
        for (int i = 0; i < size; ++i)
            out.push_back(static_cast<u8>(value >> (8 * (file.byteSwapped ? size - 1 - i : i))));
    };
    auto putF = [&](f32 value) {
        u32 bits;
        std::memcpy(&bits, &value, 4);
        put(bits, 4);
    };
    put(file.ids[0], 4);
    put(1, 4);
    put(file.headerSize, 4);
    put(file.textures.size(), 2);
    put(file.subsets.size(), 2);
    put(file.vertices.size() / 3, 4);
    put(file.subsetSize, 2);
    put(file.vertexSize, 2);
    out.resize(out.size() + (file.headerSize > 24 ? file.headerSize - 24 : 0), 0xAB);
    put(file.ids[1], 4);
    for (const auto& texture : file.textures) {
        putName(out, texture.first, 256);
        put(texture.second, 2);
    }
    put(file.ids[2], 4);
    for (const LMTSSubset& subset : file.subsets) {
        put(subset.firstTriangle, 4);
        put(subset.triangleCount, 4);
        put(subset.texture, 2);
        put(subset.lightmap, 2);
        out.resize(out.size() + (file.subsetSize > 12 ? file.subsetSize - 12 : 0), 0xCD);
    }
    put(file.ids[3], 4);
    for (const auto& vertex : file.vertices) {
        for (f32 value : vertex)
            putF(value);
        out.resize(out.size() + (file.vertexSize > 28 ? file.vertexSize - 28 : 0), 0xEF);
    }
    return out;
}

// MY3D --------------------------------------------------------------------------------

const u32 MY3DNone = 0x4E4F4E45;
const u32 MY3DRLE = 0x20524C45;
const u32 MY3DRuns = 0x53494D50;
const u32 MY3DPixels24 = 0x5F32345F;
const u32 MY3DPixels16 = 0x5F31365F;

// A texture name, or an embedded image when data is given.
struct MY3DTexture
{
    std::string name;
    bool embedded = false;
    u32 compression = MY3DNone;
    u32 format = MY3DPixels24;
    u32 width = 1;
    u32 height = 1;
    // What follows the image header: pixels, runs, or the run-length block.
    Bytes data;
};

inline MY3DTexture my3dNamed(const std::string& name)
{
    MY3DTexture texture;
    texture.name = name;
    return texture;
}

// A run-length block: its id, the two counts and the encoded bytes.
inline Bytes my3dRLEBlock(const Bytes& encoded, u32 decodedSize)
{
    Bytes out;
    put16(out, 0x2502);
    put32(out, static_cast<u32>(encoded.size()));
    put32(out, decodedSize);
    out.insert(out.end(), encoded.begin(), encoded.end());
    return out;
}

inline MY3DTexture my3dEmbedded(u32 compression, u32 format, u32 width, u32 height, const Bytes& data)
{
    MY3DTexture texture;
    texture.embedded = true;
    texture.compression = compression;
    texture.format = format;
    texture.width = width;
    texture.height = height;
    texture.data = data;
    return texture;
}

struct MY3DMaterial
{
    std::string name = "stone";
    u32 index = 0;
    // Ambient, diffuse, emissive, specular as red, green, blue, alpha.
    std::array<std::array<s32, 4>, 4> colors = {{{10, 20, 30, 255}, {200, 100, 50, 255}, {1, 2, 3, 4}, {5, 6, 7, 8}}};
    f32 transparency = 0;
    std::vector<MY3DTexture> textures;
};

struct MY3DChannel
{
    std::vector<std::array<f32, 2>> coords;
    std::vector<std::array<u32, 3>> faces;
};

struct MY3DMesh
{
    u32 materialIndex = 0;
    std::vector<core::vector3df> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<core::vector3df> normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    std::vector<std::array<u32, 3>> faces = {{0, 1, 2}};
    std::vector<MY3DChannel> channels = {{{{0, 0}, {1, 0}, {0, 1}}, {{0, 1, 2}}}};
};

struct MY3DFile
{
    u16 version = 3;
    std::vector<MY3DMaterial> materials = {MY3DMaterial()};
    std::vector<MY3DMesh> meshes = {MY3DMesh()};
    // The chunk ids in file order, which a test may change: scene header, material list,
    // material header, mesh list, mesh header, vertices, faces, texture vertices, texture
    // faces, end.
    std::array<u16, 10> ids = {0x1000, 0x2000, 0x2100, 0x3000, 0x3100, 0x3101, 0x3102, 0x3103, 0x3104, 0xFFFF};
};

inline Bytes buildMY3D(const MY3DFile& file)
{
    Bytes out;
    put32(out, 0x4D593344);
    put16(out, file.version);
    put16(out, file.ids[0]);
    putName(out, "scene", 32);
    put32(out, static_cast<u32>(file.materials.size()));
    put32(out, static_cast<u32>(file.meshes.size()));
    put16(out, file.ids[1]);
    for (const MY3DMaterial& material : file.materials) {
        put16(out, file.ids[2]);
        putName(out, material.name, 256);
        put32(out, material.index);
        for (const auto& color : material.colors)
            for (s32 channel : color)
                put32(out, static_cast<u32>(channel));
        put32(out, 0);
        putFloat(out, material.transparency);
        put32(out, static_cast<u32>(material.textures.size()));
        for (const MY3DTexture& texture : material.textures) {
            if (!texture.embedded) {
                put16(out, 0x2101);
                putName(out, texture.name, 256);
                continue;
            }
            put16(out, 0x2102);
            put16(out, 0x2501);
            putName(out, "embedded", 256);
            for (u32 value : {texture.compression, texture.format, texture.width, texture.height})
                put32(out, value);
            out.insert(out.end(), texture.data.begin(), texture.data.end());
        }
    }
    put16(out, file.ids[3]);
    for (const MY3DMesh& mesh : file.meshes) {
        put16(out, file.ids[4]);
        putName(out, "mesh", 256);
        put32(out, mesh.materialIndex);
        put32(out, static_cast<u32>(mesh.channels.size()));
        put16(out, file.ids[5]);
        put32(out, static_cast<u32>(mesh.positions.size()));
        for (size_t v = 0; v < mesh.positions.size(); ++v) {
            putVector(out, mesh.positions[v]);
            putName(out, "", 16);
            putVector(out, mesh.normals[v]);
        }
        put16(out, file.ids[6]);
        put32(out, static_cast<u32>(mesh.faces.size()));
        for (const auto& face : mesh.faces)
            for (u32 corner : face)
                put32(out, corner);
        for (const MY3DChannel& channel : mesh.channels) {
            put16(out, file.ids[7]);
            put32(out, static_cast<u32>(channel.coords.size()));
            for (const auto& uv : channel.coords) {
                putFloat(out, uv[0]);
                putFloat(out, uv[1]);
            }
            put16(out, file.ids[8]);
            put32(out, static_cast<u32>(channel.faces.size()));
            for (const auto& face : channel.faces)
                for (u32 corner : face)
                    put32(out, corner);
        }
    }
    put16(out, file.ids[9]);
    return out;
}

// DMF ---------------------------------------------------------------------------------

struct DMFObject
{
    std::string name = "box";
    std::string flag = "1";
    std::vector<std::string> vertices = {"0;0;0", "1;0;0", "0;1;0"};
    // Corner count; material; corner indices; texture u, v per corner; lightmap u, v per corner.
    std::vector<std::string> faces = {"3;0;0;1;2;0;0;1;0;0;1;0.5;0.5;1;0.5;0.5;1"};
};

struct DMFMap
{
    std::string firstLine = "DeleD Map File";
    std::string version = "0.91";
    std::string ambient = "ff204060";
    std::string shadow = "40";
    // Field 5 is "flag,texture,blend"; a ninth field is "flag,lightmap".
    std::vector<std::string> materials = {"0;wall;x;1;x;0,wall.bmp,0;x;x;0,light\\lm.bmp"};
    std::vector<DMFObject> objects = {DMFObject()};
    std::string lineEnd = "\r\n";
};

inline std::string buildDMF(const DMFMap& map)
{
    std::string text;
    auto line = [&](const std::string& content) { text += content + map.lineEnd; };
    line(map.firstLine);
    line("Version " + map.version + ";");
    line("map;" + map.ambient + ";" + map.shadow);
    line(std::to_string(map.materials.size()));
    for (const std::string& material : map.materials)
        line(material);
    line(std::to_string(map.objects.size()));
    for (const DMFObject& object : map.objects) {
        line(object.name + ";x;" + object.flag);
        line(std::to_string(object.vertices.size()));
        for (const std::string& vertex : object.vertices)
            line(vertex);
        line(std::to_string(object.faces.size()));
        for (const std::string& face : object.faces)
            line(face);
    }
    line("1");
    line("1;x;x;x;x;x;x;x;x;x;x;x;x;x;x;x;x;x;dynamic_1");
    return text;
}

} // namespace leveltest

#endif // TARN_TESTS_SCENE_LOADERS_LEVEL_FILE_BUILDERS_H
