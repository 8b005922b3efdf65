// The MD3 model: one interpolated buffer per surface and the interpolated attachment tags.
#ifndef TARN_SCENE_I_ANIMATED_MESH_MD3_H
#define TARN_SCENE_I_ANIMATED_MESH_MD3_H

#include "engine/core/quaternion.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/scene/meshes/IAnimatedMesh.h"

namespace tarn {
namespace scene {

// A named attachment point.
struct SMD3QuaterionTag
{
    SMD3QuaterionTag() {}
    SMD3QuaterionTag(const core::stringc& name, const core::vector3df& position, const core::quaternion& rotation)
        : Name(name), position(position), rotation(rotation)
    {
    }

    core::stringc Name;
    core::vector3df position;
    core::quaternion rotation;
};

// Tags found by name: equal characters and length, the first match counts.
struct SMD3QuaterionTagList
{
    SMD3QuaterionTag* get(const c8* name)
    {
        for (u32 i = 0; i < Container.size(); ++i) {
            if (Container[i].Name == name)
                return &Container[i];
        }
        return nullptr;
    }

    u32 size() const { return Container.size(); }
    SMD3QuaterionTag& operator[](u32 index) { return Container[index]; }
    const SMD3QuaterionTag& operator[](u32 index) const { return Container[index]; }

    core::array<SMD3QuaterionTag> Container;
};

// The 108-byte file header.
struct SMD3Header
{
    c8 headerID[4];
    s32 version;
    c8 fileName[64];
    s32 flags;
    s32 numFrames;
    s32 numTags;
    s32 numMeshes;
    s32 numMaxSkins;
    s32 frameStart;
    s32 tagStart;
    s32 tagEnd;
    s32 fileSize;
};

// The 108-byte header of one surface; offsets count from the surface's start.
struct SMD3MeshHeader
{
    c8 meshID[4];
    c8 meshName[64];
    s32 flags;
    s32 numFrames;
    s32 numShader;
    s32 numVertices;
    s32 numTriangles;
    s32 offset_triangles;
    s32 offset_shaders;
    s32 offset_st;
    s32 vertexStart;
    s32 offset_end;
};

// A stored vertex: position in 1/64 units and the normal as two angle bytes.
struct SMD3Vertex
{
    s16 position[3];
    u8 normal[2];
};

struct SMD3TexCoord
{
    f32 u;
    f32 v;
};

// One surface as read: vertices of every frame, frame 0 first.
struct SMD3MeshBuffer : public virtual IReferenceCounted
{
    SMD3MeshHeader MeshHeader = {};
    core::array<core::stringc> Shader;
    core::array<s32> Indices;
    core::array<SMD3Vertex> Vertices;
    core::array<SMD3TexCoord> Tex;
};

// The model as read; the tag list holds every tag of frame 0, then of frame 1, and so on.
struct SMD3Mesh : public virtual IReferenceCounted
{
    ~SMD3Mesh() override
    {
        for (u32 i = 0; i < Buffer.size(); ++i)
            Buffer[i]->drop();
    }

    SMD3Header MD3Header = {};
    core::stringc Name;
    core::array<SMD3MeshBuffer*> Buffer;
    SMD3QuaterionTagList TagList;
};

class IAnimatedMeshMD3 : public IAnimatedMesh
{
public:
    // A stored frame becomes 2^shift animation frames; loop wraps the frame loop.
    virtual void setFrameShift(s32 shift, bool loop) = 0;
    // The tags interpolated for the frame (as getMesh), or null before a model was loaded.
    virtual SMD3QuaterionTagList* getTags(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop) = 0;
    virtual SMD3Mesh* getFileMesh() = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_ANIMATED_MESH_MD3_H
