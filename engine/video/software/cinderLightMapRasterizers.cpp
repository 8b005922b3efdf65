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
struct SModulatePixel : SCinderDepthLessEqual
{
    using Layout = SCinderAttributes<TWO_TEXTURES>;
    const SCinderTextureStage* Stage;
    bool operator()(u32* dst, const f32* attr) const
    {
        const STwoSamples<Layout, Bilinear> s(Stage, attr);
        u32 channel[4];
        for (u32 c = 1; c < 4; ++c)
            channel[c] = cinderSaturate(((s.T0.C[c] >> 2) * (s.T1.C[c] >> 2)) >> Shift);
        *dst = cinderPack(channel[1], channel[2], channel[3]);
        return true;
    }
};

using CModulateBase = CCinderRasterizer<TWO_TEXTURES, CINDER_DEPTH_TEST_WRITE, true>;

} // namespace

class CTRTextureLightMap2_M1 : public CModulateBase
{
public:
    using CModulateBase::CCinderRasterizer;

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        rasterize(a, b, c, SModulatePixel<13, true>{{}, Stage});
    }
};

class CTRTextureLightMap2_M2 : public CModulateBase
{
public:
    using CModulateBase::CCinderRasterizer;

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        rasterize(a, b, c, SModulatePixel<12, true>{{}, Stage});
    }
};

// Takes single texels once stage 0's level of detail is above 2.
class CTRTextureLightMap2_M4 : public CModulateBase
{
public:
    using CModulateBase::CCinderRasterizer;

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        if (Stage[0].LodLevel > 2)
            drawTriangleNearest(a, b, c);
        else
            drawTriangleBilinear(a, b, c);
    }

private:
    void drawTriangleBilinear(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c)
    {
        rasterize(a, b, c, SModulatePixel<11, true>{{}, Stage});
    }

    void drawTriangleNearest(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c)
    {
        rasterize(a, b, c, SModulatePixel<11, false>{{}, Stage});
    }
};

// Texture times vertex colour times lightmap times 4.
class CTRGTextureLightMap2_M4 : public CCinderRasterizer<TWO_TEXTURES_COLOUR, CINDER_DEPTH_TEST_WRITE>
{
public:
    using CCinderRasterizer::CCinderRasterizer;

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        rasterize(a, b, c, SPixel{{}, Stage});
    }

private:
    struct SPixel : SCinderDepthLessEqual
    {
        const SCinderTextureStage* Stage;
        bool operator()(u32* dst, const f32* attr) const
        {
            const STwoSamples<Layout> s(Stage, attr);
            u32 channel[4];
            for (u32 c = 1; c < 4; ++c) {
                const s32 k = (s32)cinderFixed(attr[Layout::Color + c] * s.F);
                const u32 lit = (u32)(((s32)s.T0.C[c] * k) >> 9);
                channel[c] = cinderSaturate(((lit >> 2) * (s.T1.C[c] >> 2)) >> 11);
            }
            *dst = cinderPack(channel[1], channel[2], channel[3]);
            return true;
        }
    };
};

// Texture plus lightmap.
class CTRTextureLightMap2_Add : public CCinderRasterizer<TWO_TEXTURES, CINDER_DEPTH_TEST_WRITE>
{
public:
    using CCinderRasterizer::CCinderRasterizer;

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        rasterize(a, b, c, SPixel{{}, Stage});
    }

private:
    struct SPixel : SCinderDepthLessEqual
    {
        const SCinderTextureStage* Stage;
        bool operator()(u32* dst, const f32* attr) const
        {
            const STwoSamples<Layout> s(Stage, attr);
            u32 channel[4];
            for (u32 c = 1; c < 4; ++c)
                channel[c] = cinderSaturate(s.T0.C[c] + s.T1.C[c]);
            *dst = cinderPack(channel[1], channel[2], channel[3]);
            return true;
        }
    };
};

// Texture plus detail around mid-grey, clamped at both ends; the colour is interpolated
// but not used.
class CTRTextureDetailMap2 : public CCinderRasterizer<TWO_TEXTURES_COLOUR, CINDER_DEPTH_TEST_WRITE>
{
public:
    using CCinderRasterizer::CCinderRasterizer;

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        rasterize(a, b, c, SPixel{{}, Stage});
    }

private:
    struct SPixel : SCinderDepthLessEqual
    {
        const SCinderTextureStage* Stage;
        bool operator()(u32* dst, const f32* attr) const
        {
            const STwoSamples<Layout> s(Stage, attr);
            u32 channel[4];
            for (u32 c = 1; c < 4; ++c) {
                const s32 sum = (s32)(s.T0.C[c] + s.T1.C[c]) - 65280;
                channel[c] = (u32)(sum < 0 ? 0 : (sum > (s32)CINDER_CHANNEL_MAX ? (s32)CINDER_CHANNEL_MAX : sum)) >> 9;
            }
            *dst = cinderPack(channel[1], channel[2], channel[3]);
            return true;
        }
    };
};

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
