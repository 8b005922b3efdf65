// Pieces shared by the selector, collision and collision-response tests: meshes built from
// quads whose winding makes (B-A) x (C-A) point the way asked, and a selector that counts
// the queries it passes on.
#ifndef TARN_TESTS_SCENE_COLLISION_TEST_SUPPORT_H
#define TARN_TESTS_SCENE_COLLISION_TEST_SUPPORT_H

#include <limits>
#include <vector>

#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/ITriangleSelector.h"
#include "tests/engine/scene/sceneTestHelpers.h"

namespace scenetest {

// Appends the quad centre -u -v, +u -v, +u +v, -u +v as two triangles facing u x v.
inline void addQuad(scene::SMeshBuffer* buffer, const core::vector3df& centre, const core::vector3df& u,
                    const core::vector3df& v)
{
    const u16 first = static_cast<u16>(buffer->Vertices.size());
    buffer->Vertices.push_back(vertexAt(centre - u - v));
    buffer->Vertices.push_back(vertexAt(centre + u - v));
    buffer->Vertices.push_back(vertexAt(centre + u + v));
    buffer->Vertices.push_back(vertexAt(centre - u + v));
    const u16 quad[6] = {0, 1, 2, 0, 2, 3};
    for (u16 index : quad)
        buffer->Indices.push_back(static_cast<u16>(first + index));
}

// A box of twelve outward-facing triangles, listed face by face: -X, +X, -Y, +Y, -Z, +Z.
inline scene::SMesh* boxMesh(const core::vector3df& centre, const core::vector3df& half)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
    const core::vector3df x(half.X, 0, 0), y(0, half.Y, 0), z(0, 0, half.Z);
    addQuad(buffer, centre - x, z, y);
    addQuad(buffer, centre + x, y, z);
    addQuad(buffer, centre - y, x, z);
    addQuad(buffer, centre + y, z, x);
    addQuad(buffer, centre - z, y, x);
    addQuad(buffer, centre + z, x, y);
    return meshOf(buffer);
}

// The triangles as a mesh, each corner a vertex of its own, in buffers of at most 21,000.
inline scene::SMesh* meshOfTriangles(const std::vector<core::triangle3df>& triangles)
{
    scene::SMesh* mesh = new scene::SMesh;
    for (size_t first = 0; first < triangles.size(); first += 21000) {
        scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
        for (size_t i = first; i < triangles.size() && i < first + 21000; ++i) {
            for (const core::vector3df* corner : {&triangles[i].pointA, &triangles[i].pointB, &triangles[i].pointC}) {
                buffer->Vertices.push_back(vertexAt(*corner));
                buffer->Indices.push_back(static_cast<u16>(buffer->Indices.size()));
            }
        }
        buffer->recalculateBoundingBox();
        mesh->addMeshBuffer(buffer);
        buffer->drop();
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

// count triangles of every size from a fixed seed, crossing each other in a cube of 40
// units: big ones whose corners lie far beyond hits in small ones ahead of them, some
// listed twice in a row, some without area and some with a corner that is not a number.
inline std::vector<core::triangle3df> triangleSoup(u32 count, u32 seed = 12345)
{
    const auto next = [&seed](f32 low, f32 high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<f32>(seed >> 8) / 16777216.0f;
    };
    std::vector<core::triangle3df> soup;
    for (u32 t = 0; t < count; ++t) {
        const core::vector3df centre(next(-20, 20), next(-20, 20), next(-20, 20));
        const f32 size = t % 10 == 0 ? 40.0f : next(0.5f, 4.0f);
        core::vector3df corners[3];
        for (core::vector3df& corner : corners)
            corner = centre + core::vector3df(next(-1, 1), next(-1, 1), next(-1, 1)) * size;
        if (t % 30 == 11)
            corners[2] = (corners[0] + corners[1]) * 0.5f;
        if (t % 50 == 23)
            corners[t % 3].Y = std::numeric_limits<f32>::quiet_NaN();
        for (int copy = 0; copy < (t % 25 == 7 ? 2 : 1); ++copy)
            soup.push_back(core::triangle3df(corners[0], corners[1], corners[2]));
    }
    return soup;
}

// One quad as a mesh.
inline scene::SMesh* quadMesh(const core::vector3df& centre, const core::vector3df& u, const core::vector3df& v)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
    addQuad(buffer, centre, u, v);
    return meshOf(buffer);
}

// A floor at height y facing up, from -extent to +extent on X and Z.
inline scene::SMesh* floorMesh(f32 y, f32 extent)
{
    return quadMesh(core::vector3df(0, y, 0), core::vector3df(0, 0, extent), core::vector3df(extent, 0, 0));
}

// A floor at y = 0 facing up, made of count x count quads of the given size around the
// origin.
inline scene::SMesh* tessellatedFloorMesh(u32 count, f32 size)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
    const f32 half = size * 0.5f;
    const f32 start = -static_cast<f32>(count) * half + half;
    for (u32 i = 0; i < count; ++i) {
        for (u32 j = 0; j < count; ++j) {
            const core::vector3df centre(start + static_cast<f32>(i) * size, 0, start + static_cast<f32>(j) * size);
            addQuad(buffer, centre, core::vector3df(0, 0, half), core::vector3df(half, 0, 0));
        }
    }
    return meshOf(buffer);
}

// count x count separate small triangles on the plane y = 0, cell by cell.
inline scene::SMesh* triangleGridMesh(u32 count, f32 spacing)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
    for (u32 i = 0; i < count; ++i) {
        for (u32 j = 0; j < count; ++j) {
            const core::vector3df corner(static_cast<f32>(i) * spacing, 0, static_cast<f32>(j) * spacing);
            const u16 first = static_cast<u16>(buffer->Vertices.size());
            buffer->Vertices.push_back(vertexAt(corner));
            buffer->Vertices.push_back(vertexAt(corner + core::vector3df(0, 0, spacing * 0.5f)));
            buffer->Vertices.push_back(vertexAt(corner + core::vector3df(spacing * 0.5f, 0, 0)));
            for (u16 k = 0; k < 3; ++k)
                buffer->Indices.push_back(static_cast<u16>(first + k));
        }
    }
    return meshOf(buffer);
}

// Passes every query on to the wrapped selector and counts the box and line queries.
class CCountingSelector : public scene::ITriangleSelector
{
public:
    explicit CCountingSelector(scene::ITriangleSelector* inner) : Inner(inner) { Inner->grab(); }
    ~CCountingSelector() override { Inner->drop(); }

    s32 getTriangleCount() const override { return Inner->getTriangleCount(); }
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::line3df& line,
                      const core::matrix4* transform) const override
    {
        ++LineQueries;
        Inner->getTriangles(triangles, arraySize, outTriangleCount, line, transform);
    }
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::aabbox3df& box, const core::matrix4* transform) const override
    {
        ++BoxQueries;
        Inner->getTriangles(triangles, arraySize, outTriangleCount, box, transform);
    }
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform) const override
    {
        Inner->getTriangles(triangles, arraySize, outTriangleCount, transform);
    }
    scene::ISceneNode* getSceneNode() const override { return Inner->getSceneNode(); }
    void setIgnoredSceneNode(scene::ISceneNode* node) override { Inner->setIgnoredSceneNode(node); }
    void setSceneNodeDeleted(bool deleted) override { Inner->setSceneNodeDeleted(deleted); }

    mutable int LineQueries = 0;
    mutable int BoxQueries = 0;

private:
    scene::ITriangleSelector* Inner;
};

// All triangles of a selector, world coordinates.
inline std::vector<core::triangle3df> allTriangles(const scene::ITriangleSelector* selector)
{
    std::vector<core::triangle3df> triangles(static_cast<size_t>(selector->getTriangleCount()));
    s32 count = 0;
    selector->getTriangles(triangles.data(), static_cast<s32>(triangles.size()), count);
    triangles.resize(static_cast<size_t>(count));
    return triangles;
}

} // namespace scenetest

#endif // TARN_TESTS_SCENE_COLLISION_TEST_SUPPORT_H
