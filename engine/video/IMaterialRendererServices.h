// What a material renderer may use of the driver while its material is set.
#ifndef TARN_VIDEO_I_MATERIAL_RENDERER_SERVICES_H
#define TARN_VIDEO_I_MATERIAL_RENDERER_SERVICES_H

#include "engine/video/SMaterial.h"

namespace tarn {
namespace video {

class IVideoDriver;

class IMaterialRendererServices
{
public:
    virtual ~IMaterialRendererServices() {}

    // Applies the fixed-function states of material; with resetAllRenderstates every state,
    // otherwise only those that differ from lastMaterial.
    virtual void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                                      bool resetAllRenderstates) = 0;
    // constantAmount counts 4-float registers.
    virtual void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) = 0;
    // By uniform name, for high-level shaders; false when the name is unknown.
    virtual bool setVertexShaderConstant(const c8* name, const f32* floats, s32 count) = 0;
    virtual void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) = 0;
    virtual bool setPixelShaderConstant(const c8* name, const f32* floats, s32 count) = 0;
    virtual IVideoDriver* getVideoDriver() = 0;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_I_MATERIAL_RENDERER_SERVICES_H
