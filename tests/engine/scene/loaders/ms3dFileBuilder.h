// MS3D models built byte by byte for the loader tests and the fuzz seeds.
#ifndef TARN_TESTS_SCENE_LOADERS_MS3D_FILE_BUILDER_H
#define TARN_TESTS_SCENE_LOADERS_MS3D_FILE_BUILDER_H

#include <string>
#include <vector>

#include "tests/engine/scene/modelFileBuilders.h"

namespace scenetest {

struct MS3DVertex
{
    f32 position[3];
    s8 bone = -1;
};

struct MS3DTriangle
{
    u16 vertices[3];
    // x, y, z of each corner.
    f32 normals[9];
    f32 s[3];
    f32 t[3];
    u8 group = 0;
};

struct MS3DGroup
{
    std::vector<u16> triangles;
    u8 material = 0xFF;
};

struct MS3DMaterial
{
    f32 diffuse[4];
    std::string texture;
};

struct MS3DKey
{
    f32 time;
    f32 values[3];
};

struct MS3DJoint
{
    std::string name;
    std::string parent;
    f32 rotation[3];
    f32 position[3];
    std::vector<MS3DKey> rotationKeys;
    std::vector<MS3DKey> positionKeys;
};

// A version 4 vertex's further bones and weights in percent.
struct MS3DWeights
{
    s8 bones[3];
    u8 weights[3];
};

struct MS3DModel
{
    std::string magic = "MS3D000000";
    s32 version = 4;
    std::vector<MS3DVertex> vertices;
    std::vector<MS3DTriangle> triangles;
    std::vector<MS3DGroup> groups;
    std::vector<MS3DMaterial> materials;
    f32 framesPerSecond = 24;
    std::vector<MS3DJoint> joints;
    // The version 4 extension: one group comment, the weights (when any) and the joint
    // extras.
    bool extension = false;
    s32 weightSubVersion = 2;
    std::vector<MS3DWeights> weights;
};

inline Bytes buildMS3D(const MS3DModel& model)
{
    Bytes out;
    putName(out, model.magic, 10);
    put32(out, static_cast<u32>(model.version));
    put16(out, static_cast<u16>(model.vertices.size()));
    for (const MS3DVertex& v : model.vertices) {
        out.push_back(0);
        for (f32 value : v.position)
            putFloat(out, value);
        out.push_back(static_cast<u8>(v.bone));
        out.push_back(1);
    }
    put16(out, static_cast<u16>(model.triangles.size()));
    for (const MS3DTriangle& t : model.triangles) {
        put16(out, 0);
        for (u16 index : t.vertices)
            put16(out, index);
        for (f32 value : t.normals)
            putFloat(out, value);
        for (f32 value : t.s)
            putFloat(out, value);
        for (f32 value : t.t)
            putFloat(out, value);
        out.push_back(1);
        out.push_back(t.group);
    }
    put16(out, static_cast<u16>(model.groups.size()));
    for (const MS3DGroup& g : model.groups) {
        out.push_back(0);
        putName(out, "group", 32);
        put16(out, static_cast<u16>(g.triangles.size()));
        for (u16 index : g.triangles)
            put16(out, index);
        out.push_back(g.material);
    }
    put16(out, static_cast<u16>(model.materials.size()));
    for (const MS3DMaterial& m : model.materials) {
        putName(out, "material", 32);
        for (f32 value : {0.1f, 0.1f, 0.1f, 1.f, m.diffuse[0], m.diffuse[1], m.diffuse[2], m.diffuse[3], 0.f, 0.f,
                          0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 8.f, 1.f})
            putFloat(out, value);
        out.push_back(0);
        putName(out, m.texture, 128);
        putName(out, "", 128);
    }
    putFloat(out, model.framesPerSecond);
    putFloat(out, 0);
    put32(out, 100);
    put16(out, static_cast<u16>(model.joints.size()));
    for (const MS3DJoint& j : model.joints) {
        out.push_back(0);
        putName(out, j.name, 32);
        putName(out, j.parent, 32);
        for (f32 value : {j.rotation[0], j.rotation[1], j.rotation[2], j.position[0], j.position[1], j.position[2]})
            putFloat(out, value);
        put16(out, static_cast<u16>(j.rotationKeys.size()));
        put16(out, static_cast<u16>(j.positionKeys.size()));
        for (const std::vector<MS3DKey>* keys : {&j.rotationKeys, &j.positionKeys})
            for (const MS3DKey& key : *keys)
                for (f32 value : {key.time, key.values[0], key.values[1], key.values[2]})
                    putFloat(out, value);
    }
    if (!model.extension)
        return out;
    put32(out, 1);
    // One group comment of three bytes, then empty material, joint and model sections.
    for (u32 value : {1u, 0u, 3u})
        put32(out, value);
    out.insert(out.end(), {'h', 'i', '!'});
    for (int section = 0; section < 3; ++section)
        put32(out, 0);
    if (model.weights.empty())
        return out;
    put32(out, static_cast<u32>(model.weightSubVersion));
    for (const MS3DWeights& w : model.weights) {
        out.insert(out.end(), {static_cast<u8>(w.bones[0]), static_cast<u8>(w.bones[1]), static_cast<u8>(w.bones[2]),
                               w.weights[0], w.weights[1], w.weights[2]});
        if (model.weightSubVersion != 1)
            put32(out, 0);
    }
    put32(out, 1);
    out.insert(out.end(), model.joints.size() * 12, 0);
    return out;
}

// Three vertices and one triangle in group 0, normals +Z, texture coordinates (s, t) =
// (x, y); no materials.
inline MS3DModel triangleMS3D()
{
    MS3DModel model;
    model.vertices = {MS3DVertex{{0, 0, 1}}, MS3DVertex{{1, 0, 1}}, MS3DVertex{{0, 1, 1}}};
    model.triangles = {MS3DTriangle{{0, 1, 2}, {0, 0, 1, 0, 0, 1, 0, 0, 1}, {0, 1, 0}, {0, 0, 1}}};
    model.groups = {MS3DGroup{{0}}};
    return model;
}

} // namespace scenetest

#endif // TARN_TESTS_SCENE_LOADERS_MS3D_FILE_BUILDER_H
