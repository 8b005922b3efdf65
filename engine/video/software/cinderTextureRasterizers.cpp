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

// Stage-0 fixed-point coordinates of a pixel, f = 512 / q.
template <class Layout>
struct SStagePoint
{
    SStagePoint(const f32* attr)
        : F(512.f / attr[Layout::Q]), X(cinderFixed(attr[Layout::Tex0] * F)), Y(cinderFixed(attr[Layout::Tex0 + 1] * F))
    {
    }
    f32 F;
    u32 X;
    u32 Y;
};

} // namespace

// Texture times vertex colour; the renderer's default.
class CTRTextureGouraud2 : public CCinderRasterizer<TEXTURE_COLOUR, CINDER_DEPTH_TEST_WRITE>
{
public:
    using CCinderRasterizer::CCinderRasterizer;

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        rasterize(a, b, c, SPixel{{}, Stage[0]});
    }

private:
    struct SPixel : SCinderDepthLessEqual
    {
        const SCinderTextureStage& S;
        bool operator()(u32* dst, const f32* attr) const
        {
            const SStagePoint<Layout> p(attr);
            const SCinderSum s = cinderBilinear(S, p.X, p.Y);
            u32 channel[4];
            for (u32 c = 1; c < 4; ++c)
                channel[c] = ((s.C[c] * cinderFixed(attr[Layout::Color + c] * p.F)) >> 18) & 255;
            *dst = cinderPack(channel[1], channel[2], channel[3]);
            return true;
        }
    };
};

// Texels copied unchanged, alpha included; no depth buffer.
class CTRTextureGouraudNoZ2 : public CCinderRasterizer<TEXTURE, CINDER_DEPTH_NONE>
{
public:
    CTRTextureGouraudNoZ2() : CCinderRasterizer(nullptr) {}

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        rasterize(a, b, c, SPixel{Stage[0]});
    }

private:
    struct SPixel
    {
        const SCinderTextureStage& S;
        bool operator()(u32* dst, const f32* attr) const
        {
            const SStagePoint<Layout> p(attr);
            *dst = cinderNearest(S, p.X, p.Y);
            return true;
        }
    };
};

// The texture added to the frame buffer with saturation.
struct SAddPixel : SCinderDepthLessEqual
{
    using Layout = SCinderAttributes<TEXTURE>;
    const SCinderTextureStage& S;
    bool operator()(u32* dst, const f32* attr) const
    {
        const SStagePoint<Layout> p(attr);
        const SCinderSum s = cinderBilinear(S, p.X, p.Y);
        u32 channel[4];
        for (u32 c = 1; c < 4; ++c)
            channel[c] = cinderSaturate(s.C[c] + (cinderChannel(*dst, c) << 9));
        *dst = cinderPack(channel[1], channel[2], channel[3]);
        return true;
    }
};

class CTRTextureGouraudAdd2 : public CCinderRasterizer<TEXTURE, CINDER_DEPTH_TEST_WRITE>
{
public:
    using CCinderRasterizer::CCinderRasterizer;

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        rasterize(a, b, c, SAddPixel{{}, Stage[0]});
    }
};

class CTRTextureGouraudAddNoZ2 : public CCinderRasterizer<TEXTURE, CINDER_DEPTH_NONE>
{
public:
    using CCinderRasterizer::CCinderRasterizer;

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        rasterize(a, b, c, SAddPixel{{}, Stage[0]});
    }
};

// The texture weighted by the vertex colour's red, added to the frame buffer.
class CTRTextureVertexAlpha2 : public CCinderRasterizer<TEXTURE_COLOUR, CINDER_DEPTH_TEST>
{
public:
    using CCinderRasterizer::CCinderRasterizer;

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        rasterize(a, b, c, SPixel{{}, Stage[0]});
    }

private:
    struct SPixel : SCinderDepthLessEqual
    {
        const SCinderTextureStage& S;
        bool operator()(u32* dst, const f32* attr) const
        {
            const SStagePoint<Layout> p(attr);
            const SCinderSum s = cinderBilinear(S, p.X, p.Y);
            const s32 k = (s32)cinderFixed(attr[Layout::Color + 1] * p.F);
            u32 channel[4];
            for (u32 c = 1; c < 4; ++c)
                channel[c] = cinderSaturate((u32)(((s32)s.C[c] * k) >> 9) + (cinderChannel(*dst, c) << 9));
            *dst = cinderPack(channel[1], channel[2], channel[3]);
            return true;
        }
    };
};

// Alpha test against AlphaRef, then the texture blended over the frame buffer by its alpha.
template <E_CINDER_DEPTH Depth>
class CTRTextureAlphaBlend : public CCinderRasterizer<TEXTURE, Depth>
{
public:
    using Layout = SCinderAttributes<TEXTURE>;

    explicit CTRTextureAlphaBlend(IDepthBuffer* depthBuffer) : CCinderRasterizer<TEXTURE, Depth>(depthBuffer), AlphaRef(0)
    {
    }

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        this->rasterize(a, b, c, SPixel{{}, this->Stage[0], AlphaRef});
    }

    void setParam(u32 /*index*/, f32 value) override
    {
        AlphaRef = (u32)core::truncateToS32(std::floor(value * 256.f)) << 9;
    }

private:
    struct SPixel : SCinderDepthLessEqual
    {
        const SCinderTextureStage& S;
        u32 Ref;
        bool operator()(u32* dst, const f32* attr) const
        {
            const SStagePoint<Layout> p(attr);
            const SCinderSum s = cinderBilinear(S, p.X, p.Y);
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

// Texture times frame buffer times 4, where the depth compare (1 less-or-equal, 2 equal) lets it.
class CTRTextureBlend : public CCinderRasterizer<TEXTURE, CINDER_DEPTH_TEST_WRITE>
{
public:
    explicit CTRTextureBlend(IDepthBuffer* depthBuffer) : CCinderRasterizer(depthBuffer), DepthCompare(1) {}

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        if (DepthCompare == 1)
            rasterize(a, b, c, SPixel<SCinderDepthLessEqual>{{}, Stage[0]});
        else if (DepthCompare == 2)
            rasterize(a, b, c, SPixel<SDepthEqual>{{}, Stage[0]});
    }

    void setDepthCompare(u32 func) override { DepthCompare = func; }

private:
    struct SDepthEqual
    {
        static bool depthPasses(f32 stored, f32 q) { return stored == q; }
    };

    template <class Compare>
    struct SPixel : Compare
    {
        const SCinderTextureStage& S;
        bool operator()(u32* dst, const f32* attr) const
        {
            const SStagePoint<Layout> p(attr);
            const SCinderSum s = cinderBilinear(S, p.X, p.Y);
            u32 channel[4];
            for (u32 c = 1; c < 4; ++c)
                channel[c] = cinderSaturate(((s.C[c] >> 2) * (cinderChannel(*dst, c) << 7)) >> 11);
            *dst = cinderPack(channel[1], channel[2], channel[3]);
            return true;
        }
    };

    u32 DepthCompare;
};

// No material reaches it; it draws like the default rasterizer.
class CCinderShader_Raster_Reference : public CTRTextureGouraud2
{
public:
    using CTRTextureGouraud2::CTRTextureGouraud2;
};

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
