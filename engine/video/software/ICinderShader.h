// The base of every Cinder rasterizer: the target image, the depth buffer and two texture
// stages prepared for addressing texels with masks and shifts.
#ifndef TARN_VIDEO_SOFTWARE_I_CINDER_SHADER_H
#define TARN_VIDEO_SOFTWARE_I_CINDER_SHADER_H

#include "engine/core/rect.h"
#include "engine/video/IImage.h"
#include "engine/video/SMaterial.h"
#include "engine/video/software/CSoftwareTexture2.h"
#include "engine/video/software/IDepthBuffer.h"
#include "engine/video/software/SCinderVertex.h"

namespace tarn {
namespace video {

// The driver's current material: the material itself and its colours as floats a, r, g, b
// in 0..1.
struct SCinderMaterial
{
    SMaterial org;
    f32 AmbientColor[4];
    f32 DiffuseColor[4];
    f32 SpecularColor[4];
    f32 EmissiveColor[4];
};

// A texture level as the rasterizers address it: coordinates are fixed point with 9
// fraction bits, so one AND with a mask wraps a coordinate into the level.
struct SCinderTextureStage
{
    u32 XMask;
    u32 YMask;
    s32 PitchLog2;
    u32* TexData;
    CSoftwareTexture2* Texture;
    s32 LodLevel;
};

// A colour as floats a, r, g, b in 0..1.
inline void cinderColourToFloats(SColor color, f32* argb)
{
    argb[0] = color.getAlpha() / 255.f;
    argb[1] = color.getRed() / 255.f;
    argb[2] = color.getGreen() / 255.f;
    argb[3] = color.getBlue() / 255.f;
}

class ICinderShader : public virtual IReferenceCounted
{
public:
    // Grabs the depth buffer when not null.
    explicit ICinderShader(IDepthBuffer* depthBuffer);
    ~ICinderShader() override;

    // The viewport is not kept by the base.
    virtual void setRenderTarget(IImage* target, const core::rect<s32>& viewPort);
    // Selects the level lodLevel - 1 (clamped to 0..7) of a mip-mapped texture.
    virtual void setTexture(u32 stage, CSoftwareTexture2* texture, s32 lodLevel);
    virtual void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) = 0;
    virtual void drawLine(const SCinderVertex* /*a*/, const SCinderVertex* /*b*/) {}
    virtual void setParam(u32 /*index*/, f32 /*value*/) {}
    virtual void setDepthCompare(u32 /*func*/) {}
    virtual void setMaterial(const SCinderMaterial& /*material*/) {}

    const SCinderTextureStage& getStage(u32 stage) const { return Stage[stage]; }

protected:
    IImage* RenderTarget;
    IDepthBuffer* DepthBuffer;
    f32* LockedDepthBuffer;
    u32* LockedSurface;
    SCinderTextureStage Stage[2];

private:
    ICinderShader(const ICinderShader&) = delete;
    ICinderShader& operator=(const ICinderShader&) = delete;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_I_CINDER_SHADER_H
