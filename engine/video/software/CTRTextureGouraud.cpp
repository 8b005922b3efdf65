#include "engine/video/software/CTRTextureGouraud.h"

#include "engine/video/software/CTRTriangleWalk.h"

namespace tarn {
namespace video {

CTRTextureGouraud::CTRTextureGouraud(IZBuffer* zbuffer)
    : RenderTarget(nullptr), ZBuffer(zbuffer), SurfaceWidth(0), SurfaceHeight(0), BackFaceCullingEnabled(true),
      LockedZBuffer(nullptr), LockedSurface(nullptr), LockedTexture(nullptr), LockedTextureWidth(0), TextureXMask(0),
      TextureYMask(0), Texture(nullptr)
{
    if (ZBuffer)
        ZBuffer->grab();
}

CTRTextureGouraud::~CTRTextureGouraud()
{
    if (RenderTarget)
        RenderTarget->drop();
    if (ZBuffer)
        ZBuffer->drop();
    if (Texture)
        Texture->drop();
}

void CTRTextureGouraud::setRenderTarget(IImage* surface, const core::rect<s32>& viewPort)
{
    if (surface)
        surface->grab();
    if (RenderTarget)
        RenderTarget->drop();
    RenderTarget = surface;
    if (!surface)
        return;
    const core::dimension2d<s32>& size = surface->getDimension();
    SurfaceWidth = size.Width;
    SurfaceHeight = size.Height;
    // Nothing is drawn outside the surface, whatever viewport the caller gives.
    ViewPortRect = viewPort;
    ViewPortRect.clipAgainst(core::rect<s32>(0, 0, SurfaceWidth, SurfaceHeight));
}

void CTRTextureGouraud::setBackfaceCulling(bool enabled)
{
    BackFaceCullingEnabled = enabled;
}

void CTRTextureGouraud::setTexture(IImage* texture)
{
    if (texture)
        texture->grab();
    if (Texture)
        Texture->drop();
    Texture = texture;
    if (!texture)
        return;
    const core::dimension2d<s32>& size = texture->getDimension();
    LockedTextureWidth = size.Width;
    TextureXMask = size.Width - 1;
    TextureYMask = size.Height - 1;
}

void CTRTextureGouraud::drawIndexedTriangleList(S2DVertex* vertices, s32 /*vertexCount*/, const u16* indexList,
                                                s32 triangleCount)
{
    drawTriangles<triangleWalk::SModulatedShade, ETRSC_OFFSET, ETRD_TEST_AND_WRITE>(vertices, indexList,
                                                                                     triangleCount);
}

ITriangleRenderer* createTRTextureGouraud(IZBuffer* zbuffer)
{
    return new CTRTextureGouraud(zbuffer);
}

} // namespace video
} // namespace tarn
