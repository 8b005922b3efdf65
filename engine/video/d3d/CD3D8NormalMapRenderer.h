// The normal-map material types on the Direct3D 8 driver: registered without programs (there
// is no Direct3D 8 assembler), they draw with their base types' fixed-function states.
#ifndef TARN_VIDEO_D3D_C_D3D8_NORMAL_MAP_RENDERER_H
#define TARN_VIDEO_D3D_C_D3D8_NORMAL_MAP_RENDERER_H

#include "engine/video/d3d/CD3D8ShaderMaterialRenderer.h"

namespace tarn {
namespace video {

class CD3D8NormalMapRenderer : public CD3D8ShaderMaterialRenderer, public IShaderConstantSetCallBack
{
public:
    // Registers itself; later ones of the kind share the first one's (absent) programs.
    CD3D8NormalMapRenderer(IDirect3DDevice8* device, IVideoDriver* driver, s32& outMaterialTypeNr,
                           IMaterialRenderer* baseMaterial);
    ~CD3D8NormalMapRenderer() override;

    bool OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType) override;
    // 0 with the needed shader versions, else 1.
    s32 getRenderCapability() const override;

    void OnSetConstants(IMaterialRendererServices* services, s32 userData) override;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D8_NORMAL_MAP_RENDERER_H
