// Small skinned meshes built in code for the skinned mesh, bone and animated mesh tests.
#ifndef TARN_TESTS_SCENE_SKINNED_MESH_TEST_SUPPORT_H
#define TARN_TESTS_SCENE_SKINNED_MESH_TEST_SUPPORT_H

#include <initializer_list>

#include "engine/scene/meshes/CSkinnedMesh.h"

namespace scenetest {

using namespace tarn;

// Appends a standard vertex at p with normal n to the buffer.
inline void addSkinVertex(scene::SSkinMeshBuffer* buffer, const core::vector3df& p,
                          const core::vector3df& n = core::vector3df(0, 1, 0))
{
    buffer->Vertices_Standard.push_back(video::S3DVertex(p.X, p.Y, p.Z, n.X, n.Y, n.Z, 0xFFFFFFFF, 0, 0));
}

// A buffer of the mesh holding the given vertex positions and indices.
inline scene::SSkinMeshBuffer* addSkinBuffer(scene::CSkinnedMesh* mesh, std::initializer_list<core::vector3df> positions,
                                             std::initializer_list<u16> indices = {})
{
    scene::SSkinMeshBuffer* buffer = mesh->createSkinBuffer();
    for (const core::vector3df& p : positions)
        addSkinVertex(buffer, p);
    for (u16 index : indices)
        buffer->Indices.push_back(index);
    return buffer;
}

inline void addWeight(scene::CSkinnedMesh* mesh, scene::ISkinnedMesh::SJoint* joint, u16 bufferId, u32 vertexId,
                      f32 strength)
{
    scene::ISkinnedMesh::SWeight* weight = mesh->createWeight(joint);
    weight->buffer_id = bufferId;
    weight->vertex_id = vertexId;
    weight->strength = strength;
}

inline void addPositionKey(scene::CSkinnedMesh* mesh, scene::ISkinnedMesh::SJoint* joint, f32 frame,
                           const core::vector3df& position)
{
    scene::ISkinnedMesh::SPositionKey* key = mesh->createPositionKey(joint);
    key->frame = frame;
    key->position = position;
}

// One triangle moved by one joint over frames 0 to 20, with the named range "Walk" from
// 5.7 to 12.2 at 30 frames per second; the caller owns it.
inline scene::CSkinnedMesh* walkingMesh()
{
    scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh;
    addSkinBuffer(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    scene::ISkinnedMesh::SJoint* joint = mesh->createJoint();
    addPositionKey(mesh, joint, 0, core::vector3df(0, 0, 0));
    addPositionKey(mesh, joint, 20, core::vector3df(3, 0, 0));
    addWeight(mesh, joint, 0, 0, 1.f);
    mesh->finishSetup();
    mesh->addNamedAnimation("Walk", 5.7f, 12.2f)->FramesPerSecond = 30.f;
    return mesh;
}

} // namespace scenetest

#endif // TARN_TESTS_SCENE_SKINNED_MESH_TEST_SUPPORT_H
