// The normal-map material types: per-pixel lighting by two dynamic lights from a colour
// map (layer 0) and a tangent-space normal map (layer 1) on meshes with tangents.
#ifndef TARN_VIDEO_D3D_C_D3D9_NORMAL_MAP_RENDERER_H
#define TARN_VIDEO_D3D_C_D3D9_NORMAL_MAP_RENDERER_H

#include "engine/video/d3d/CD3D9ShaderMaterialRenderer.h"

namespace tarn {
namespace video {

class CD3D9NormalMapRenderer : public CD3D9ShaderMaterialRenderer, public IShaderConstantSetCallBack
{
public:
    // Registers itself; the first of the kind assembles the programs the others share.
    CD3D9NormalMapRenderer(IDirect3DDevice9* device, CD3D9Driver* driver, s32& outMaterialTypeNr,
                           IMaterialRenderer* baseMaterial);
    ~CD3D9NormalMapRenderer() override;

    bool OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType) override;
    // 0 with the needed shader versions, else 1: the base type's fixed-function states only.
    s32 getRenderCapability() const override;

    void OnSetConstants(IMaterialRendererServices* services, s32 userData) override;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D9_NORMAL_MAP_RENDERER_H
