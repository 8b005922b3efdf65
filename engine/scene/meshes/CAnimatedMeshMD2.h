// A model read from an MD2 file ("IDP2", version 8): the stored frames as unindexed vertex
// lists and one buffer interpolated between two of them for any animation frame; every
// stored frame counts as four animation frames.
#ifndef TARN_SCENE_C_ANIMATED_MESH_MD2_H
#define TARN_SCENE_C_ANIMATED_MESH_MD2_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/IAnimatedMeshMD2.h"

namespace tarn {
namespace scene {

class CAnimatedMeshMD2 : public IAnimatedMeshMD2
{
public:
    // A named frame range of the file, in stored frames.
    struct SFrameData
    {
        core::stringc name;
        s32 begin;
        s32 end;
        s32 fps;
    };

    CAnimatedMeshMD2();
    ~CAnimatedMeshMD2() override;

    // False, with the format's message, for a file that cannot be read as a model.
    bool loadFile(io::IReadFile* file);

    u32 getMeshBufferCount() const override { return 1; }
    IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
    IMeshBuffer* getMeshBuffer(u32) const override { return InterpolationBuffer; }
    const core::aabbox3df& getBoundingBox() const override { return InterpolationBuffer->BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { InterpolationBuffer->BoundingBox = box; }
    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value) override;
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    u32 getFrameCount() const override { return FrameCount * 4; }
    // The mesh interpolated for the frame; a mesh without frames stays empty.
    IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
    E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_MD2; }

    void getFrameRange(E_MD2_ANIMATION_TYPE animation, s32& begin, s32& end, s32& fps) const override;
    bool getFrameRange(const c8* name, s32& begin, s32& end, s32& fps) const override;
    s32 getAnimationCount() const override { return static_cast<s32>(FrameData.size()); }
    const c8* getAnimationName(s32 index) const override;

    // The box of the default frame (stored frame 1 when there are several, else 0).
    void calculateBoundingBox();

private:
    struct SHeader;
    bool readHeader(io::IReadFile* file, SHeader& header);
    bool headerFitsFile(const SHeader& header, s64 fileSize) const;
    bool readTextureCoordinates(io::IReadFile* file, const SHeader& header, core::array<core::vector2df>& out);
    bool readTriangles(io::IReadFile* file, const SHeader& header, core::array<u16>& out);
    void readFrames(io::IReadFile* file, const SHeader& header, const core::array<core::vector2df>& texCoords,
                    const core::array<u16>& triangles);
    void setUpInterpolationBuffer();
    void addFrameName(const c8* field, s32 frame);
    void interpolate(s32 frame, s32 startFrameLoop, s32 endFrameLoop);

    SMeshBuffer* InterpolationBuffer;
    core::array<core::array<video::S3DVertex>> FrameList;
    core::array<core::aabbox3df> BoxList;
    core::array<SFrameData> FrameData;
    u32 FrameCount;
    s32 TriangleCount;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_ANIMATED_MESH_MD2_H
