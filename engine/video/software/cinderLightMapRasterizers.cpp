// The Cinder rasterizers that combine two textures: a surface texture on stage 0 with a
// lightmap or a detail texture on stage 1.
#include "engine/video/software/CCinderRasterizer.h"
#include "engine/video/software/cinderRasterizerFactories.h"
#include "engine/video/software/cinderTexels.h"

namespace tarn {
namespace video {

namespace {

const u32 TWO_TEXTURES = CINDER_Q | CINDER_TEX0 | CINDER_TEX1;
const u32 TWO_TEXTURES_COLOUR = CINDER_Q | CINDER_COLOR | CINDER_TEX0 | CINDER_TEX1;

// Both stages sampled at a pixel, bilinear or nearest.
template <class Layout, bool Bilinear = true>
struct STwoSamples
{
    STwoSamples(const SCinderTextureStage* stage, const f32* attr) : F(512.f / attr[Layout::Q])
    {
        T0 = sample(stage[0], attr + Layout::Tex0);
        T1 = sample(stage[1], attr + Layout::Tex1);
    }

    SCinderSum sample(const SCinderTextureStage& stage, const f32* uv) const
    {
        const u32 tx = cinderFixed(uv[0] * F);
        const u32 ty = cinderFixed(uv[1] * F);
        return Bilinear ? cinderBilinear(stage, tx, ty) : cinderNearestSum(stage, tx, ty);
    }

    f32 F;
    SCinderSum T0;
    SCinderSum T1;
};

// Texture times lightmap, scaled by 1 << (13 - Shift).
template <u32 Shift, bool Bilinear>
struct SModulatePixel : SCinderPixel
{
    bool operator()(u32* dst, const f32* attr) const
    {
        const STwoSamples<SCinderAttributes<TWO_TEXTURES>, Bilinear> s(Stage, attr);
        *dst = cinderPackEach([&](u32 c) { return cinderSaturate(((s.T0.C[c] >> 2) * (s.T1.C[c] >> 2)) >> Shift); });
        return true;
    }
};

// Texture times vertex colour times lightmap times 4.
struct SColourModulatePixel : SCinderPixel
{
    using Layout = SCinderAttributes<TWO_TEXTURES_COLOUR>;
    bool operator()(u32* dst, const f32* attr) const
    {
        const STwoSamples<Layout> s(Stage, attr);
        *dst = cinderPackEach([&](u32 c) {
            const s32 k = (s32)cinderFixed(attr[Layout::Color + c] * s.F);
            const u32 lit = (u32)(((s32)s.T0.C[c] * k) >> 9);
            return cinderSaturate(((lit >> 2) * (s.T1.C[c] >> 2)) >> 11);
        });
        return true;
    }
};

// Texture plus lightmap.
struct SLightMapAddPixel : SCinderPixel
{
    bool operator()(u32* dst, const f32* attr) const
    {
        const STwoSamples<SCinderAttributes<TWO_TEXTURES>> s(Stage, attr);
        *dst = cinderPackEach([&](u32 c) { return cinderSaturate(s.T0.C[c] + s.T1.C[c]); });
        return true;
    }
};

// Texture plus detail around mid-grey (65280 is 127.5 in the 512 scale), clamped at both
// ends; the colour is interpolated but not used.
struct SDetailPixel : SCinderPixel
{
    bool operator()(u32* dst, const f32* attr) const
    {
        const STwoSamples<SCinderAttributes<TWO_TEXTURES_COLOUR>> s(Stage, attr);
        *dst = cinderPackEach([&](u32 c) {
            const s32 sum = (s32)(s.T0.C[c] + s.T1.C[c]) - 65280;
            return (u32)core::clamp(sum, 0, (s32)CINDER_CHANNEL_MAX) >> 9;
        });
        return true;
    }
};

template <u32 Shift>
using CModulateRasterizer =
    CCinderPixelRasterizer<TWO_TEXTURES, CINDER_DEPTH_TEST_WRITE, SModulatePixel<Shift, true>, true>;

class CTRTextureLightMap2_M1 : public CModulateRasterizer<13>
{
public:
    using CCinderPixelRasterizer::CCinderPixelRasterizer;
};

class CTRTextureLightMap2_M2 : public CModulateRasterizer<12>
{
public:
    using CCinderPixelRasterizer::CCinderPixelRasterizer;
};

// Takes single texels once stage 0's level of detail is above 2.
class CTRTextureLightMap2_M4 : public CCinderRasterizer<TWO_TEXTURES, CINDER_DEPTH_TEST_WRITE, true>
{
public:
    using CCinderRasterizer::CCinderRasterizer;

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        if (Stage[0].LodLevel > 2)
            drawTriangleWith<false>(a, b, c);
        else
            drawTriangleWith<true>(a, b, c);
    }

private:
    template <bool Bilinear>
    void drawTriangleWith(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c)
    {
        SModulatePixel<11, Bilinear> pixel;
        pixel.Stage = Stage;
        rasterize(a, b, c, pixel);
    }
};

class CTRGTextureLightMap2_M4
    : public CCinderPixelRasterizer<TWO_TEXTURES_COLOUR, CINDER_DEPTH_TEST_WRITE, SColourModulatePixel>
{
public:
    using CCinderPixelRasterizer::CCinderPixelRasterizer;
};

class CTRTextureLightMap2_Add : public CCinderPixelRasterizer<TWO_TEXTURES, CINDER_DEPTH_TEST_WRITE, SLightMapAddPixel>
{
public:
    using CCinderPixelRasterizer::CCinderPixelRasterizer;
};

class CTRTextureDetailMap2 : public CCinderPixelRasterizer<TWO_TEXTURES_COLOUR, CINDER_DEPTH_TEST_WRITE, SDetailPixel>
{
public:
    using CCinderPixelRasterizer::CCinderPixelRasterizer;
};

} // namespace

ICinderShader* createTRTextureLightMap2_M1(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRTextureLightMap2_M1>(depthBuffer);
}

ICinderShader* createTRTextureLightMap2_M2(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRTextureLightMap2_M2>(depthBuffer);
}

ICinderShader* createTRTextureLightMap2_M4(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRTextureLightMap2_M4>(depthBuffer);
}

ICinderShader* createTRGTextureLightMap2_M4(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRGTextureLightMap2_M4>(depthBuffer);
}

ICinderShader* createTRTextureLightMap2_Add(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRTextureLightMap2_Add>(depthBuffer);
}

ICinderShader* createTRTextureDetailMap2(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRTextureDetailMap2>(depthBuffer);
}

} // namespace video
} // namespace tarn
