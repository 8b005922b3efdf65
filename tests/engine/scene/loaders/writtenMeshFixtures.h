// Meshes whose stored data differs from what is drawn, for the mesh writer tests: a quad
// with a 32-bit index list, and a skinned-mesh quad placed in mesh space by its buffer's
// transformation, built directly or by a .x file's frame.
#ifndef TARN_TESTS_SCENE_LOADERS_WRITTEN_MESH_FIXTURES_H
#define TARN_TESTS_SCENE_LOADERS_WRITTEN_MESH_FIXTURES_H

#include <vector>

#include "engine/scene/meshes/CDynamicMeshBuffer.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/meshes/SSkinMeshBuffer.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"

namespace meshfiletest {

using namespace tarn;

// A corner of a drawn triangle.
struct SCorner
{
    core::vector3df Pos;
    core::vector3df Normal;
};

// The unit quad in the plane x = 0, facing +X: triangles 0 1 2 and 0 2 3.
inline std::vector<video::S3DVertex> quadVertices()
{
    std::vector<video::S3DVertex> vertices;
    const f32 corners[4][3] = {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}};
    for (const auto& p : corners)
        vertices.push_back(video::S3DVertex(p[0], p[1], p[2], 1, 0, 0, video::SColor(0xFFFFFFFF), 0, 0));
    return vertices;
}

const u32 QUAD_INDICES[] = {0, 1, 2, 0, 2, 3};

inline scene::SMesh* wideIndexQuad()
{
    auto* buffer = new scene::CDynamicMeshBuffer(video::EVT_STANDARD, video::EIT_32BIT);
    for (const video::S3DVertex& vertex : quadVertices())
        buffer->getVertexBuffer().push_back(vertex);
    for (u32 index : QUAD_INDICES)
        buffer->getIndexBuffer().push_back(index);
    buffer->recalculateBoundingBox();
    return meshOfBuffers({buffer});
}

// The corners the wide quad is drawn with.
inline std::vector<SCorner> wideIndexQuadCorners()
{
    const core::vector3df n(1, 0, 0);
    return {{{0, 0, 0}, n}, {{0, 1, 0}, n}, {{0, 1, 1}, n}, {{0, 0, 0}, n}, {{0, 1, 1}, n}, {{0, 0, 1}, n}};
}

// The quad in a skinned mesh, its buffer placed by x' = 5 - 8y, y' = 16x, z' = 4z: a
// quarter turn with an uneven scale and a shift, as a joint of a loaded file places it.
inline scene::CSkinnedMesh* placedSkinnedQuad()
{
    scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh();
    scene::SSkinMeshBuffer* buffer = mesh->createSkinBuffer();
    for (const video::S3DVertex& vertex : quadVertices())
        buffer->Vertices_Standard.push_back(vertex);
    for (u32 index : QUAD_INDICES)
        buffer->Indices.push_back(static_cast<u16>(index));
    buffer->recalculateBoundingBox();
    core::matrix4& placement = buffer->Transformation;
    placement.makeIdentity();
    placement[0] = 0;
    placement[1] = 16;
    placement[4] = -8;
    placement[5] = 0;
    placement[10] = 4;
    placement.setTranslation(core::vector3df(5, 0, 0));
    mesh->finishSetup();
    return mesh;
}

// The corners the placed quad is drawn with: its normals turn to +Y and stay unit long.
inline std::vector<SCorner> placedSkinnedQuadCorners()
{
    const core::vector3df n(0, 1, 0);
    return {{{5, 0, 0}, n}, {{-3, 0, 0}, n}, {{-3, 0, 4}, n}, {{5, 0, 0}, n}, {{-3, 0, 4}, n}, {{5, 0, 4}, n}};
}

// The quad in a .x file, inside a frame of the same placement as above.
const char* const FramedQuadX = "xof 0303txt 0032\n"
                                "Frame Root {\n"
                                " FrameTransformMatrix {\n  0,16,0,0, -8,0,0,0, 0,0,4,0, 5,0,0,1;;\n }\n"
                                " Mesh quad {\n"
                                "  4;\n  0;0;0;,\n  0;1;0;,\n  0;1;1;,\n  0;0;1;;\n"
                                "  2;\n  3;0,1,2;,\n  3;0,2,3;;\n"
                                "  MeshNormals {\n   1;\n   1;0;0;;\n   2;\n   3;0,0,0;,\n   3;0,0,0;;\n  }\n"
                                " }\n"
                                "}\n";

} // namespace meshfiletest

#endif // TARN_TESTS_SCENE_LOADERS_WRITTEN_MESH_FIXTURES_H
