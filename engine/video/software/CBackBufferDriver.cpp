#include "engine/video/software/CBackBufferDriver.h"

#include <new>

#include "engine/core/tarnLog.h"

namespace tarn {
namespace video {

CBackBufferDriver::CBackBufferDriver(const core::dimension2d<s32>& screenSize, io::IFileSystem* fileSystem,
                                     IImagePresenter* presenter)
    : CNullDriver(fileSystem, screenSize), Presenter(presenter), BackBuffer(nullptr), WindowId(nullptr),
      SceneSourceRect(nullptr), RenderTargetTexture(nullptr), RenderTargetSurface(nullptr), RenderTargetSize(0, 0)
{
}

CBackBufferDriver::~CBackBufferDriver()
{
    if (BackBuffer)
        BackBuffer->drop();
    if (RenderTargetTexture)
        RenderTargetTexture->drop();
    if (RenderTargetSurface)
        RenderTargetSurface->drop();
}

CImage* CBackBufferDriver::allocateImage(E_COLOR_FORMAT format, const core::dimension2d<s32>& size)
{
    try {
        return new CImage(format, size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// ---- frame ----------------------------------------------------------------------------

bool CBackBufferDriver::beginScene(bool backBuffer, bool zBuffer, SColor color, void* windowId,
                                   core::rect<s32>* sourceRect)
{
    CNullDriver::beginScene(backBuffer, zBuffer, color, windowId, sourceRect);
    WindowId = windowId;
    SceneSourceRect = sourceRect;
    if (backBuffer && BackBuffer)
        BackBuffer->fill(color);
    if (zBuffer)
        clearZBuffer();
    return true;
}

bool CBackBufferDriver::presentBackBuffer()
{
    return Presenter && Presenter->present(BackBuffer, reinterpret_cast<uintptr_t>(WindowId), SceneSourceRect);
}

// The screen shows no see-through pixels, whatever alpha drawing left in the back buffer.
IImage* CBackBufferDriver::createScreenShot()
{
    if (!BackBuffer)
        return nullptr;
    CImage* shot = new CImage(BackBuffer->getColorFormat(), BackBuffer);
    shot->makeOpaque();
    return shot;
}

void CBackBufferDriver::handleResize(const core::dimension2d<s32>& size)
{
    const core::dimension2d<s32> evenSize(size.Width + (size.Width & 1), size.Height + (size.Height & 1));
    if (evenSize == ScreenSize)
        return;
    CNullDriver::handleResize(evenSize);

    const bool backBufferIsTarget = RenderTargetSurface == BackBuffer;
    if (BackBuffer)
        BackBuffer->drop();
    BackBuffer = createBackBuffer(evenSize);
    if (backBufferIsTarget)
        setRenderTargetImage(BackBuffer);
}

// ---- render targets -------------------------------------------------------------------

bool CBackBufferDriver::setRenderTarget(ITexture* texture, bool clearBackBuffer, bool clearZBuffer, SColor color)
{
    if (texture && texture->getDriverType() != getDriverType()) {
        logText("Fatal Error: Tried to set a texture not owned by this driver.", LOG_ERROR);
        return false;
    }
    if (RenderTargetTexture)
        setDrawnInto(RenderTargetTexture, false);
    if (texture) {
        texture->grab();
        setDrawnInto(texture, true);
    }
    if (RenderTargetTexture)
        RenderTargetTexture->drop();
    RenderTargetTexture = texture;
    setRenderTargetImage(texture ? getTargetImage(texture) : BackBuffer);

    if (RenderTargetSurface) {
        if (clearZBuffer)
            this->clearZBuffer();
        if (clearBackBuffer)
            RenderTargetSurface->fill(color);
    }
    return true;
}

void CBackBufferDriver::setRenderTargetImage(CImage* image)
{
    if (image)
        image->grab();
    if (RenderTargetSurface)
        RenderTargetSurface->drop();
    RenderTargetSurface = image;
    RenderTargetSize = image ? image->getDimension() : core::dimension2d<s32>(0, 0);
    setViewPort(core::rect<s32>(0, 0, RenderTargetSize.Width, RenderTargetSize.Height));
    resizeDepthBuffer(RenderTargetSize);
}

// ---- 2D drawing -----------------------------------------------------------------------

bool CBackBufferDriver::clip2DArea(core::rect<s32>& area, const core::rect<s32>* clip)
{
    if (clip)
        area.clipAgainst(*clip);
    return area.UpperLeftCorner.X <= area.LowerRightCorner.X && area.UpperLeftCorner.Y <= area.LowerRightCorner.Y;
}

void CBackBufferDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                                    const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
                                    bool useAlphaChannelOfTexture)
{
    if (!texture)
        return;
    if (texture->getDriverType() != getDriverType()) {
        logText("Fatal Error: Tried to copy from a surface not owned by this driver.", LOG_ERROR);
        return;
    }
    CImage* source = getSourceImage(texture);
    if (!source || !RenderTargetSurface)
        return;
    if (useAlphaChannelOfTexture)
        source->copyToWithAlpha(RenderTargetSurface, destPos, sourceRect, color, clipRect);
    else
        source->copyTo(RenderTargetSurface, destPos, sourceRect, clipRect);
}

void CBackBufferDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
    if (!RenderTargetSurface)
        return;
    core::rect<s32> area = pos;
    if (clip2DArea(area, clip))
        RenderTargetSurface->drawRectangle(area, color);
}

void CBackBufferDriver::draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
                                   SColor color)
{
    if (RenderTargetSurface)
        RenderTargetSurface->drawLine(start, end, color);
}

} // namespace video
} // namespace tarn
