// The Cinder rasterizers that sample one texture, and the reference rasterizer.
#include <cmath>

#include "engine/video/software/CCinderRasterizer.h"
#include "engine/video/software/cinderRasterizerFactories.h"
#include "engine/video/software/cinderTexels.h"

namespace tarn {
namespace video {

namespace {

const u32 TEXTURE = CINDER_Q | CINDER_TEX0;
const u32 TEXTURE_COLOUR = CINDER_Q | CINDER_COLOR | CINDER_TEX0;

// Stage-0 fixed-point coordinates of a pixel, with f = 512 / q.
template <u32 Set>
struct SStagePoint
{
    using Layout = SCinderAttributes<Set>;

    explicit SStagePoint(const f32* attr)
        : F(512.f / attr[Layout::Q]), X(cinderFixed(attr[Layout::Tex0] * F)), Y(cinderFixed(attr[Layout::Tex0 + 1] * F))
    {
    }

    SCinderSum bilinear(const SCinderTextureStage& stage) const { return cinderBilinear(stage, X, Y); }

    f32 F;
    u32 X;
    u32 Y;
};

// Texture times vertex colour.
struct STextureGouraudPixel : SCinderPixel
{
    using Layout = SCinderAttributes<TEXTURE_COLOUR>;
    bool operator()(u32* dst, const f32* attr) const
    {
        const SStagePoint<TEXTURE_COLOUR> p(attr);
        const SCinderSum s = p.bilinear(Stage[0]);
        *dst = cinderPackEach([&](u32 c) { return ((s.C[c] * cinderFixed(attr[Layout::Color + c] * p.F)) >> 18) & 255; });
        return true;
    }
};

// The nearest texel, alpha included.
struct SCopyPixel : SCinderPixel
{
    bool operator()(u32* dst, const f32* attr) const
    {
        const SStagePoint<TEXTURE> p(attr);
        *dst = cinderNearest(Stage[0], p.X, p.Y);
        return true;
    }
};

// The texture added to the frame buffer with saturation.
struct SAddPixel : SCinderPixel
{
    bool operator()(u32* dst, const f32* attr) const
    {
        const SCinderSum s = SStagePoint<TEXTURE>(attr).bilinear(Stage[0]);
        *dst = cinderPackEach([&](u32 c) { return cinderSaturate(s.C[c] + (cinderChannel(*dst, c) << 9)); });
        return true;
    }
};

// The texture weighted by the vertex colour's red, added to the frame buffer.
struct SVertexAlphaPixel : SCinderPixel
{
    using Layout = SCinderAttributes<TEXTURE_COLOUR>;
    bool operator()(u32* dst, const f32* attr) const
    {
        const SStagePoint<TEXTURE_COLOUR> p(attr);
        const SCinderSum s = p.bilinear(Stage[0]);
        const s32 k = (s32)cinderFixed(attr[Layout::Color + 1] * p.F);
        *dst = cinderPackEach(
            [&](u32 c) { return cinderSaturate((u32)(((s32)s.C[c] * k) >> 9) + (cinderChannel(*dst, c) << 9)); });
        return true;
    }
};

// Texture times frame buffer times 4, behind the depth compare Compare.
template <class Compare>
struct SBlendPixel : SCinderPixel
{
    static bool depthPasses(f32 stored, f32 q) { return Compare::depthPasses(stored, q); }
    bool operator()(u32* dst, const f32* attr) const
    {
        const SCinderSum s = SStagePoint<TEXTURE>(attr).bilinear(Stage[0]);
        *dst = cinderPackEach(
            [&](u32 c) { return cinderSaturate(((s.C[c] >> 2) * (cinderChannel(*dst, c) << 7)) >> 11); });
        return true;
    }
};

struct SDepthEqual
{
    static bool depthPasses(f32 stored, f32 q) { return stored == q; }
};

// The renderer's default.
class CTRTextureGouraud2 : public CCinderPixelRasterizer<TEXTURE_COLOUR, CINDER_DEPTH_TEST_WRITE, STextureGouraudPixel>
{
public:
    using CCinderPixelRasterizer::CCinderPixelRasterizer;
};

// Texels copied unchanged; no depth buffer.
class CTRTextureGouraudNoZ2 : public CCinderPixelRasterizer<TEXTURE, CINDER_DEPTH_NONE, SCopyPixel>
{
public:
    CTRTextureGouraudNoZ2() : CCinderPixelRasterizer(nullptr) {}
};

class CTRTextureGouraudAdd2 : public CCinderPixelRasterizer<TEXTURE, CINDER_DEPTH_TEST_WRITE, SAddPixel>
{
public:
    using CCinderPixelRasterizer::CCinderPixelRasterizer;
};

class CTRTextureGouraudAddNoZ2 : public CCinderPixelRasterizer<TEXTURE, CINDER_DEPTH_NONE, SAddPixel>
{
public:
    using CCinderPixelRasterizer::CCinderPixelRasterizer;
};

class CTRTextureVertexAlpha2 : public CCinderPixelRasterizer<TEXTURE_COLOUR, CINDER_DEPTH_TEST, SVertexAlphaPixel>
{
public:
    using CCinderPixelRasterizer::CCinderPixelRasterizer;
};

// Alpha test against AlphaRef, then the texture blended over the frame buffer by its alpha.
template <E_CINDER_DEPTH Depth>
class CTRTextureAlphaBlend : public CCinderRasterizer<TEXTURE, Depth>
{
public:
    explicit CTRTextureAlphaBlend(IDepthBuffer* depthBuffer) : CCinderRasterizer<TEXTURE, Depth>(depthBuffer), AlphaRef(0)
    {
    }

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        SPixel pixel;
        pixel.Stage = this->Stage;
        pixel.Ref = AlphaRef;
        this->rasterize(a, b, c, pixel);
    }

    void setParam(u32 /*index*/, f32 value) override
    {
        AlphaRef = (u32)core::truncateToS32(std::floor(value * 256.f)) << 9;
    }

private:
    struct SPixel : SCinderPixel
    {
        u32 Ref;
        bool operator()(u32* dst, const f32* attr) const
        {
            const SCinderSum s = SStagePoint<TEXTURE>(attr).bilinear(Stage[0]);
            if (s.C[0] < Ref)
                return false;
            const u32 src = cinderPack(s.C[1] >> 9, s.C[2] >> 9, s.C[3] >> 9);
            const u32 alpha = s.C[0] >> 9;
            const u32 d = *dst;
            const u32 rb = (((((src & 0xFF00FF) - (d & 0xFF00FF)) * alpha) >> 8) + (d & 0xFF00FF)) & 0xFF00FF;
            const u32 g = (((((src & 0xFF00) - (d & 0xFF00)) * alpha) >> 8) + (d & 0xFF00)) & 0xFF00;
            *dst = rb | g;
            return true;
        }
    };

    u32 AlphaRef;
};

class CTRTextureGouraudAlpha2 : public CTRTextureAlphaBlend<CINDER_DEPTH_TEST_WRITE>
{
public:
    using CTRTextureAlphaBlend::CTRTextureAlphaBlend;
};

class CTRTextureGouraudAlphaNoZ : public CTRTextureAlphaBlend<CINDER_DEPTH_TEST>
{
public:
    using CTRTextureAlphaBlend::CTRTextureAlphaBlend;
};

// Draws where the depth compare lets it: 1 less-or-equal, 2 equal, anything else nowhere.
class CTRTextureBlend : public CCinderRasterizer<TEXTURE, CINDER_DEPTH_TEST_WRITE>
{
public:
    explicit CTRTextureBlend(IDepthBuffer* depthBuffer) : CCinderRasterizer(depthBuffer), DepthCompare(1) {}

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        if (DepthCompare == 1)
            drawWith<SCinderDepthLessEqual>(a, b, c);
        else if (DepthCompare == 2)
            drawWith<SDepthEqual>(a, b, c);
    }

    void setDepthCompare(u32 func) override { DepthCompare = func; }

private:
    template <class Compare>
    void drawWith(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c)
    {
        SBlendPixel<Compare> pixel;
        pixel.Stage = Stage;
        rasterize(a, b, c, pixel);
    }

    u32 DepthCompare;
};

// No material reaches it; it draws like the default rasterizer.
class CCinderShader_Raster_Reference : public CTRTextureGouraud2
{
public:
    using CTRTextureGouraud2::CTRTextureGouraud2;
};

} // namespace

ICinderShader* createTRTextureGouraud2(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRTextureGouraud2>(depthBuffer);
}

ICinderShader* createTRTextureGouraudNoZ2()
{
    return makeRasterizer<CTRTextureGouraudNoZ2>();
}

ICinderShader* createTRTextureGouraudAdd2(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRTextureGouraudAdd2>(depthBuffer);
}

ICinderShader* createTRTextureGouraudAddNoZ2(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRTextureGouraudAddNoZ2>(depthBuffer);
}

ICinderShader* createTRTextureVertexAlpha2(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRTextureVertexAlpha2>(depthBuffer);
}

ICinderShader* createTRTextureGouraudAlpha2(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRTextureGouraudAlpha2>(depthBuffer);
}

ICinderShader* createTRTextureGouraudAlphaNoZ(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRTextureGouraudAlphaNoZ>(depthBuffer);
}

ICinderShader* createTRTextureBlend(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRTextureBlend>(depthBuffer);
}

ICinderShader* createCinderShader_Raster_Reference(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CCinderShader_Raster_Reference>(depthBuffer);
}

} // namespace video
} // namespace tarn
