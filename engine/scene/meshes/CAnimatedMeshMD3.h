// A model read from an MD3 file ("IDP3"): its surfaces and tags as stored, and a mesh with
// one buffer per surface plus the tag list, interpolated for any animation frame. A stored
// frame counts as 2^shift animation frames.
#ifndef TARN_SCENE_C_ANIMATED_MESH_MD3_H
#define TARN_SCENE_C_ANIMATED_MESH_MD3_H

#include "engine/io/IReadFile.h"
#include "engine/scene/meshes/IAnimatedMeshMD3.h"
#include "engine/scene/meshes/SMesh.h"

namespace tarn {
namespace scene {

class CAnimatedMeshMD3 : public IAnimatedMeshMD3
{
public:
    CAnimatedMeshMD3();
    ~CAnimatedMeshMD3() override;

    // False for a file that cannot be read as a model ("MD3 Loader: invalid header" when
    // the header is wrong).
    bool loadModelFile(u32 modelIndex, io::IReadFile* file);

    u32 getMeshBufferCount() const override { return 0; }
    IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
    IMeshBuffer* getMeshBuffer(u32) const override { return nullptr; }
    const core::aabbox3df& getBoundingBox() const override { return MeshIPol->BoundingBox; }
    void setBoundingBox(const core::aabbox3df&) override {}
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    u32 getFrameCount() const override;
    // The interpolated mesh; null before a model was loaded.
    IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
    E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_MD3; }
    // The mesh getMesh poses every frame into, left as it is; null before a model was loaded.
    const IMesh* getPosedMesh() const { return Loaded ? MeshIPol : nullptr; }

    void setFrameShift(s32 shift, bool loop) override;
    SMD3QuaterionTagList* getTags(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop) override;
    SMD3Mesh* getFileMesh() override { return Mesh; }

private:
    struct SFramePair
    {
        u32 a;
        u32 b;
        f32 weight;
    };

    bool readHeader(io::IReadFile* file);
    bool readTags(io::IReadFile* file);
    bool readSurfaces(io::IReadFile* file);
    // unclaimed: the file's bytes that no surface read so far claimed for its parts.
    bool readSurface(io::IReadFile* file, s64 offset, SMD3MeshBuffer* surface, s64& unclaimed);
    void buildInterpolationBuffer(const SMD3MeshBuffer* surface);
    SFramePair framesFor(s32 frame, s32 startFrameLoop, s32 endFrameLoop) const;
    void interpolateSurface(u32 index, const SFramePair& frames);
    void interpolateTags(const SFramePair& frames);

    video::SMaterial Material;
    s32 FrameShift;
    bool LoopMode;
    s32 LastFrame;
    s32 LastStartFrame;
    s32 LastEndFrame;
    SMesh* MeshIPol;
    SMD3QuaterionTagList TagListIPol;
    SMD3Mesh* Mesh;
    bool Loaded;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_ANIMATED_MESH_MD3_H
