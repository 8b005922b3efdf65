// The textured, Gouraud-shaded, z-buffered triangle renderer of the first software driver,
// and the base of its nine other renderers: it keeps the target, viewport, z-buffer and
// texture, and walks every triangle for the renderers through drawTriangles.
#ifndef TARN_VIDEO_SOFTWARE_C_TR_TEXTURE_GOURAUD_H
#define TARN_VIDEO_SOFTWARE_C_TR_TEXTURE_GOURAUD_H

#include "engine/video/software/ITriangleRenderer.h"

namespace tarn {
namespace video {

struct STRValues;
struct STREdge;

// How a renderer limits a scan line to the viewport.
enum E_TR_SPAN_CLIPPING
{
    // Both ends are clamped into the viewport; the values start at the left edge's.
    ETRSC_CLAMP,
    // Both ends are clamped and the left values moved along the span to the clamped start.
    ETRSC_OFFSET,
    // Only the two end points are plotted (wire frames).
    ETRSC_EDGE_POINTS
};

// What a renderer does with the z-buffer.
enum E_TR_DEPTH
{
    ETRD_TEST_AND_WRITE,
    ETRD_TEST_ONLY,
    ETRD_NONE
};

class CTRTextureGouraud : public ITriangleRenderer
{
public:
    // Grabs the z-buffer when there is one.
    explicit CTRTextureGouraud(IZBuffer* zbuffer);
    ~CTRTextureGouraud() override;

    void setRenderTarget(IImage* surface, const core::rect<s32>& viewPort) override;
    void setBackfaceCulling(bool enabled = true) override;
    void setTexture(IImage* texture) override;
    void drawIndexedTriangleList(S2DVertex* vertices, s32 vertexCount, const u16* indexList,
                                 s32 triangleCount) override;

protected:
    // Locks what TShade and the depth mode need, draws the triangles and unlocks them again.
    // TShade gives the colour of a pixel (see CTRTriangleWalk.h).
    template <class TShade, E_TR_SPAN_CLIPPING Clipping, E_TR_DEPTH Depth>
    void drawTriangles(const S2DVertex* vertices, const u16* indexList, s32 triangleCount);

    IImage* RenderTarget;
    core::rect<s32> ViewPortRect;
    IZBuffer* ZBuffer;
    s32 SurfaceWidth;
    s32 SurfaceHeight;
    bool BackFaceCullingEnabled;
    s16* LockedZBuffer;
    u16* LockedSurface;
    u16* LockedTexture;
    s32 LockedTextureWidth;
    s32 TextureXMask;
    s32 TextureYMask;
    IImage* Texture;

private:
    template <class TShade, E_TR_SPAN_CLIPPING Clipping, E_TR_DEPTH Depth>
    void drawTriangle(const S2DVertex* a, const S2DVertex* b, const S2DVertex* c);
    template <class TShade, E_TR_SPAN_CLIPPING Clipping, E_TR_DEPTH Depth>
    void drawHalf(STREdge& left, STREdge& right, s32 firstLine, s32 endLine, u16 flatColor);
    template <class TShade, E_TR_SPAN_CLIPPING Clipping, E_TR_DEPTH Depth>
    void drawScanLine(const STREdge& left, const STREdge& right, s32 y, u16 flatColor);
    template <class TShade, E_TR_DEPTH Depth>
    void fillSpan(s32 y, s32 start, s32 end, STRValues values, const STRValues& step, u16 flatColor);
    template <class TShade, E_TR_DEPTH Depth>
    void plotPoint(s32 y, s32 x, const STRValues& values, u16 flatColor);
    template <class TShade, E_TR_DEPTH Depth>
    void writePixel(u16* pixel, s16* depth, const STRValues& values, u16 flatColor);

    CTRTextureGouraud(const CTRTextureGouraud&) = delete;
    CTRTextureGouraud& operator=(const CTRTextureGouraud&) = delete;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_C_TR_TEXTURE_GOURAUD_H
