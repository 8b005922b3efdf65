#include "engine/video/software/ICinderShader.h"

#include <cstring>

namespace tarn {
namespace video {

namespace {

// The exponent of value as a float: log2 for powers of two.
s32 floatExponent(f32 value)
{
    u32 bits;
    std::memcpy(&bits, &value, 4);
    return (s32)((bits >> 23) & 0xFF) - 127;
}

} // namespace

ICinderShader::ICinderShader(IDepthBuffer* depthBuffer)
    : RenderTarget(nullptr), DepthBuffer(depthBuffer), LockedDepthBuffer(nullptr), LockedSurface(nullptr)
{
    if (DepthBuffer)
        DepthBuffer->grab();
    std::memset(Stage, 0, sizeof(Stage));
}

ICinderShader::~ICinderShader()
{
    if (RenderTarget)
        RenderTarget->drop();
    if (DepthBuffer)
        DepthBuffer->drop();
    for (SCinderTextureStage& stage : Stage)
        if (stage.Texture)
            stage.Texture->drop();
}

void ICinderShader::setRenderTarget(IImage* target, const core::rect<s32>& /*viewPort*/)
{
    if (target)
        target->grab();
    if (RenderTarget)
        RenderTarget->drop();
    RenderTarget = target;
}

void ICinderShader::setTexture(u32 stage, CSoftwareTexture2* texture, s32 lodLevel)
{
    SCinderTextureStage& s = Stage[stage & 1];
    if (texture)
        texture->grab();
    if (s.Texture)
        s.Texture->drop();
    s.Texture = texture;
    if (!texture)
        return;

    s.LodLevel = lodLevel;
    texture->setCurrentMipMapLOD(lodLevel - 1 < 0 ? 0 : (lodLevel - 1 > 7 ? 7 : lodLevel - 1));
    s.PitchLog2 = floatExponent((f32)texture->getPitch());
    const core::dimension2d<s32>& size = texture->getSize();
    s.XMask = ((u32)(size.Width - 1) & 0x3FFFFF) << 9;
    s.YMask = ((u32)(size.Height - 1) & 0x3FFFFF) << 9;
    s.TexData = static_cast<u32*>(texture->lock());
}

} // namespace video
} // namespace tarn
