// The parallax-map material types: normal-map lighting with texture coordinates shifted
// towards the eye by the height in the normal map's alpha, scaled by the type parameter.
#ifndef TARN_VIDEO_D3D_C_D3D9_PARALLAX_MAP_RENDERER_H
#define TARN_VIDEO_D3D_C_D3D9_PARALLAX_MAP_RENDERER_H

#include "engine/video/d3d/CD3D9ShaderMaterialRenderer.h"

namespace tarn {
namespace video {

class CD3D9ParallaxMapRenderer : public CD3D9ShaderMaterialRenderer, public IShaderConstantSetCallBack
{
public:
    // Registers itself; the first of the kind assembles the programs the others share.
    CD3D9ParallaxMapRenderer(IDirect3DDevice9* device, CD3D9Driver* driver, s32& outMaterialTypeNr,
                             IMaterialRenderer* baseMaterial);
    ~CD3D9ParallaxMapRenderer() override;

    // Also takes the height scale from the type parameter.
    void OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    bool OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType) override;
    // 0 with the needed shader versions, else 1: the base type's fixed-function states only.
    s32 getRenderCapability() const override;

    void OnSetConstants(IMaterialRendererServices* services, s32 userData) override;

private:
    f32 CurrentScale;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D9_PARALLAX_MAP_RENDERER_H
