#include "engine/video/software/CSoftwareDriver.h"

#include <new>

#include "engine/core/tarnLog.h"
#include "engine/video/software/CSoftwareTexture.h"
#include "engine/video/software/softwareDriverFactories.h"

namespace tarn {
namespace video {

namespace {

const c8* const ForeignTextureMessage = "Fatal Error: Tried to set a texture not owned by this driver.";

CSoftwareTexture* softwareTextureOf(const ITexture* texture)
{
    return const_cast<CSoftwareTexture*>(static_cast<const CSoftwareTexture*>(texture));
}

} // namespace

// ---- construction ---------------------------------------------------------------------

CSoftwareDriver::CSoftwareDriver(const core::dimension2d<s32>& screenSize, io::IFileSystem* fileSystem,
                                 IImagePresenter* presenter, BackBufferMaker makeBackBuffer)
    : CNullDriver(fileSystem, screenSize), BackBuffer(makeBackBuffer(screenSize)), Presenter(presenter),
      WindowId(nullptr), SceneSourceRect(nullptr), RenderTargetTexture(nullptr), RenderTargetSurface(nullptr),
      CurrentTriangleRenderer(nullptr), CurrentTriangleRendererType(ETR_GOURAUD), ZBuffer(nullptr), Texture(nullptr),
      MakeBackBuffer(makeBackBuffer)
{
    if (BackBuffer) {
        BackBuffer->fill(SColor(0));
        ZBuffer = createZBuffer(BackBuffer->getDimension());
    }
    TriangleRenderers[ETR_FLAT] = createTRFlat(ZBuffer);
    TriangleRenderers[ETR_FLAT_WIRE] = createTRFlatWire(ZBuffer);
    TriangleRenderers[ETR_GOURAUD] = createTRGouraud(ZBuffer);
    TriangleRenderers[ETR_GOURAUD_WIRE] = createTRGouraudWire(ZBuffer);
    TriangleRenderers[ETR_TEXTURE_FLAT] = createTRTextureFlat(ZBuffer);
    TriangleRenderers[ETR_TEXTURE_FLAT_WIRE] = createTRTextureFlatWire(ZBuffer);
    TriangleRenderers[ETR_TEXTURE_GOURAUD] = createTRTextureGouraud(ZBuffer);
    TriangleRenderers[ETR_TEXTURE_GOURAUD_WIRE] = createTRTextureGouraudWire(ZBuffer);
    TriangleRenderers[ETR_TEXTURE_GOURAUD_NOZ] = createTRTextureGouraudNoZ();
    TriangleRenderers[ETR_TEXTURE_GOURAUD_ADD] = createTRTextureGouraudAdd(ZBuffer);

    setRenderTargetImage(BackBuffer);
    selectRightTriangleRenderer();
}

CSoftwareDriver::~CSoftwareDriver()
{
    if (BackBuffer)
        BackBuffer->drop();
    for (ITriangleRenderer* renderer : TriangleRenderers)
        renderer->drop();
    if (ZBuffer)
        ZBuffer->drop();
    if (Texture)
        Texture->drop();
    if (RenderTargetTexture)
        RenderTargetTexture->drop();
    if (RenderTargetSurface)
        RenderTargetSurface->drop();
}

CImage* CSoftwareDriver::allocateBackBuffer(const core::dimension2d<s32>& size)
{
    try {
        return new CImage(ECF_A1R5G5B5, size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

IVideoDriver* createSoftwareDriver(const core::dimension2d<s32>& screenSize, bool /*fullscreen*/,
                                   io::IFileSystem* fileSystem, IImagePresenter* presenter)
{
    return new CSoftwareDriver(screenSize, fileSystem, presenter);
}

// ---- frame and state ------------------------------------------------------------------

bool CSoftwareDriver::beginScene(bool backBuffer, bool zBuffer, SColor color, void* windowId,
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

bool CSoftwareDriver::endScene()
{
    CNullDriver::endScene();
    if (!Presenter || !BackBuffer)
        return false;
    return Presenter->present(BackBuffer, reinterpret_cast<uintptr_t>(WindowId), SceneSourceRect);
}

bool CSoftwareDriver::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
    switch (feature) {
    case EVDF_RENDER_TO_TARGET:
    case EVDF_TEXTURE_NSQUARE:
        return FeatureEnabled[feature];
    default:
        return false;
    }
}

void CSoftwareDriver::setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat)
{
    if ((u32)state < (u32)ETS_COUNT)
        TransformationMatrix[state] = mat;
}

const core::matrix4& CSoftwareDriver::getTransform(E_TRANSFORMATION_STATE state) const
{
    return (u32)state < (u32)ETS_COUNT ? TransformationMatrix[state] : TransformationMatrix[ETS_VIEW];
}

void CSoftwareDriver::setMaterial(const SMaterial& material)
{
    Material = material;
    setTexture(Material.getTexture(0));
    // Read through the caller's constant material: asking ours would allocate a matrix.
    setTransform(ETS_TEXTURE_0, material.TextureLayer[0].getTextureMatrix());
}

bool CSoftwareDriver::setTexture(ITexture* texture)
{
    if (texture && texture->getDriverType() != DRIVER_SOFTWARE) {
        logText(ForeignTextureMessage, LOG_ERROR);
        return false;
    }
    if (texture)
        texture->grab();
    if (Texture)
        Texture->drop();
    Texture = texture;
    selectRightTriangleRenderer();
    return true;
}

void CSoftwareDriver::selectRightTriangleRenderer()
{
    E_TRIANGLE_RENDERER renderer;
    if (!Texture) {
        if (Material.GouraudShading)
            renderer = Material.Wireframe ? ETR_GOURAUD_WIRE : ETR_GOURAUD;
        else
            renderer = Material.Wireframe ? ETR_FLAT_WIRE : ETR_FLAT;
    } else if (!Material.GouraudShading) {
        renderer = Material.Wireframe ? ETR_TEXTURE_FLAT_WIRE : ETR_TEXTURE_FLAT;
    } else if (Material.Wireframe) {
        renderer = ETR_TEXTURE_GOURAUD_WIRE;
    } else if (Material.MaterialType == EMT_TRANSPARENT_ADD_COLOR
               || Material.MaterialType == EMT_TRANSPARENT_ALPHA_CHANNEL
               || Material.MaterialType == EMT_TRANSPARENT_VERTEX_ALPHA) {
        renderer = ETR_TEXTURE_GOURAUD_ADD;
    } else {
        renderer = (Material.ZBuffer != 0 || Material.ZWriteEnable) ? ETR_TEXTURE_GOURAUD : ETR_TEXTURE_GOURAUD_NOZ;
    }
    switchToTriangleRenderer(renderer);
}

void CSoftwareDriver::switchToTriangleRenderer(E_TRIANGLE_RENDERER renderer)
{
    CurrentTriangleRendererType = renderer;
    CurrentTriangleRenderer = TriangleRenderers[renderer];
    CurrentTriangleRenderer->setBackfaceCulling(Material.BackfaceCulling);
    CurrentTriangleRenderer->setTexture(Texture ? softwareTextureOf(Texture)->getTexture() : nullptr);
    CurrentTriangleRenderer->setRenderTarget(RenderTargetSurface, ViewPort);
}

// ---- render targets and viewport -----------------------------------------------------

ITexture* CSoftwareDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name)
{
    CImage* image = new CImage(ECF_A1R5G5B5, size);
    ITexture* texture = new CSoftwareTexture(image, name ? name : "rt", true);
    image->drop();
    return addTextureToCache(texture);
}

bool CSoftwareDriver::setRenderTarget(ITexture* texture, bool clearBackBuffer, bool clearZBuffer, SColor color)
{
    if (texture && texture->getDriverType() != DRIVER_SOFTWARE) {
        logText(ForeignTextureMessage, LOG_ERROR);
        return false;
    }
    refreshRenderTargetCopy();
    if (texture)
        texture->grab();
    if (RenderTargetTexture)
        RenderTargetTexture->drop();
    RenderTargetTexture = texture;
    setRenderTargetImage(texture ? softwareTextureOf(texture)->getTexture() : BackBuffer);

    if (RenderTargetSurface) {
        if (clearZBuffer)
            this->clearZBuffer();
        if (clearBackBuffer)
            RenderTargetSurface->fill(color);
    }
    return true;
}

void CSoftwareDriver::refreshRenderTargetCopy()
{
    if (!RenderTargetTexture)
        return;
    CSoftwareTexture* target = softwareTextureOf(RenderTargetTexture);
    if (target->getImage() != target->getTexture())
        target->getTexture()->copyToScaling(target->getImage());
}

void CSoftwareDriver::setRenderTargetImage(IImage* image)
{
    if (image)
        image->grab();
    if (RenderTargetSurface)
        RenderTargetSurface->drop();
    RenderTargetSurface = image;
    Render2DTranslation = core::position2d<s32>(0, 0);
    RenderTargetSize = image ? image->getDimension() : core::dimension2d<s32>(0, 0);
    setViewPort(core::rect<s32>(0, 0, RenderTargetSize.Width, RenderTargetSize.Height));
    if (ZBuffer)
        ZBuffer->setSize(RenderTargetSize);
}

void CSoftwareDriver::setViewPort(const core::rect<s32>& area)
{
    ViewPort = area;
    ViewPort.clipAgainst(core::rect<s32>(0, 0, RenderTargetSize.Width, RenderTargetSize.Height));
    ViewPortSize = core::dimension2d<s32>(ViewPort.getWidth(), ViewPort.getHeight());
    Render2DTranslation.X = ViewPort.UpperLeftCorner.X + ViewPortSize.Width / 2;
    Render2DTranslation.Y = ViewPort.UpperLeftCorner.Y + ViewPortSize.Height - ViewPortSize.Height / 2;
    if (CurrentTriangleRenderer)
        CurrentTriangleRenderer->setRenderTarget(RenderTargetSurface, ViewPort);
}

void CSoftwareDriver::handleResize(const core::dimension2d<s32>& size)
{
    // Odd sides are made even.
    const core::dimension2d<s32> evenSize(size.Width + (size.Width & 1), size.Height + (size.Height & 1));
    if (evenSize == ScreenSize)
        return;
    CNullDriver::handleResize(evenSize);

    const bool backBufferIsTarget = RenderTargetSurface == BackBuffer;
    if (BackBuffer)
        BackBuffer->drop();
    BackBuffer = MakeBackBuffer(evenSize);
    if (backBufferIsTarget)
        setRenderTargetImage(BackBuffer);
}

// ---- 2D drawing -----------------------------------------------------------------------

void CSoftwareDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                                  const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
                                  bool useAlphaChannelOfTexture)
{
    if (!texture)
        return;
    if (texture->getDriverType() != DRIVER_SOFTWARE) {
        logText("Fatal Error: Tried to copy from a surface not owned by this driver.", LOG_ERROR);
        return;
    }
    if (!RenderTargetSurface)
        return;
    CImage* image = softwareTextureOf(texture)->getImage();
    if (useAlphaChannelOfTexture)
        image->copyToWithAlpha(RenderTargetSurface, destPos, sourceRect, color, clipRect);
    else
        image->copyTo(RenderTargetSurface, destPos, sourceRect, clipRect);
}

void CSoftwareDriver::draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor /*colorRightUp*/,
                                      SColor /*colorLeftDown*/, SColor /*colorRightDown*/,
                                      const core::rect<s32>* clip)
{
    draw2DRectangle(colorLeftUp, pos, clip);
}

void CSoftwareDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
    if (!RenderTargetSurface)
        return;
    core::rect<s32> area(pos);
    if (clip)
        area.clipAgainst(*clip);
    else if (area.LowerRightCorner.X < area.UpperLeftCorner.X || area.LowerRightCorner.Y < area.UpperLeftCorner.Y)
        return;
    static_cast<CImage*>(RenderTargetSurface)->drawRectangle(area, color);
}

void CSoftwareDriver::draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color)
{
    if (RenderTargetSurface)
        static_cast<CImage*>(RenderTargetSurface)->drawLine(start, end, color);
}

void CSoftwareDriver::drawPixel(u32 x, u32 y, const SColor& color)
{
    if (BackBuffer)
        BackBuffer->setPixel(x, y, color);
}

// ---- queries --------------------------------------------------------------------------

E_COLOR_FORMAT CSoftwareDriver::getColorFormat() const
{
    return BackBuffer ? BackBuffer->getColorFormat() : ECF_R5G6B5;
}

void CSoftwareDriver::clearZBuffer()
{
    if (ZBuffer)
        ZBuffer->clear();
}

IImage* CSoftwareDriver::createScreenShot()
{
    return BackBuffer ? new CImage(BackBuffer->getColorFormat(), BackBuffer) : nullptr;
}

} // namespace video
} // namespace tarn
