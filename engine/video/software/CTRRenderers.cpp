// The nine renderers beside CTRTextureGouraud: its triangle walk with another shade,
// scan-line clipping or use of the z-buffer.
#include "engine/video/software/CTRTextureGouraud.h"
#include "engine/video/software/CTRTriangleWalk.h"

namespace tarn {
namespace video {

template <class TShade, E_TR_SPAN_CLIPPING Clipping, E_TR_DEPTH Depth>
class CTRShadedRenderer : public CTRTextureGouraud
{
public:
    explicit CTRShadedRenderer(IZBuffer* zbuffer) : CTRTextureGouraud(zbuffer) {}

    void drawIndexedTriangleList(S2DVertex* vertices, s32 /*vertexCount*/, const u16* indexList,
                                 s32 triangleCount) override
    {
        drawTriangles<TShade, Clipping, Depth>(vertices, indexList, triangleCount);
    }
};

using namespace triangleWalk;

typedef CTRShadedRenderer<SFlatShade, ETRSC_CLAMP, ETRD_TEST_AND_WRITE> CTRFlat;
typedef CTRShadedRenderer<SFlatShade, ETRSC_EDGE_POINTS, ETRD_TEST_AND_WRITE> CTRFlatWire;
typedef CTRShadedRenderer<SGouraudShade, ETRSC_CLAMP, ETRD_TEST_AND_WRITE> CTRGouraud;
typedef CTRShadedRenderer<SGouraudShade, ETRSC_EDGE_POINTS, ETRD_TEST_AND_WRITE> CTRGouraudWire;
typedef CTRShadedRenderer<STexelShade, ETRSC_CLAMP, ETRD_TEST_AND_WRITE> CTRTextureFlat;
typedef CTRShadedRenderer<STexelShade, ETRSC_EDGE_POINTS, ETRD_TEST_AND_WRITE> CTRTextureFlatWire;
typedef CTRShadedRenderer<SModulatedShade, ETRSC_EDGE_POINTS, ETRD_TEST_AND_WRITE> CTRTextureGouraudWire;
typedef CTRShadedRenderer<SModulatedShade, ETRSC_OFFSET, ETRD_NONE> CTRTextureGouraudNoZ;
typedef CTRShadedRenderer<SAddShade, ETRSC_OFFSET, ETRD_TEST_ONLY> CTRTextureGouraudAdd;

ITriangleRenderer* createTRFlat(IZBuffer* zbuffer)
{
    return new CTRFlat(zbuffer);
}

ITriangleRenderer* createTRFlatWire(IZBuffer* zbuffer)
{
    return new CTRFlatWire(zbuffer);
}

ITriangleRenderer* createTRGouraud(IZBuffer* zbuffer)
{
    return new CTRGouraud(zbuffer);
}

ITriangleRenderer* createTRGouraudWire(IZBuffer* zbuffer)
{
    return new CTRGouraudWire(zbuffer);
}

ITriangleRenderer* createTRTextureFlat(IZBuffer* zbuffer)
{
    return new CTRTextureFlat(zbuffer);
}

ITriangleRenderer* createTRTextureFlatWire(IZBuffer* zbuffer)
{
    return new CTRTextureFlatWire(zbuffer);
}

ITriangleRenderer* createTRTextureGouraudWire(IZBuffer* zbuffer)
{
    return new CTRTextureGouraudWire(zbuffer);
}

ITriangleRenderer* createTRTextureGouraudNoZ()
{
    return new CTRTextureGouraudNoZ(nullptr);
}

ITriangleRenderer* createTRTextureGouraudAdd(IZBuffer* zbuffer)
{
    return new CTRTextureGouraudAdd(zbuffer);
}

} // namespace video
} // namespace tarn
