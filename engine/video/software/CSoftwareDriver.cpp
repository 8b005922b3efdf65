#include "engine/video/software/CSoftwareDriver.h"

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
    : CBackBufferDriver(screenSize, fileSystem, presenter), CurrentTriangleRenderer(nullptr),
      CurrentTriangleRendererType(ETR_GOURAUD), ZBuffer(nullptr), Texture(nullptr), MakeBackBuffer(makeBackBuffer)
{
    BackBuffer = makeBackBuffer(screenSize);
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
    for (ITriangleRenderer* renderer : TriangleRenderers)
        renderer->drop();
    if (ZBuffer)
        ZBuffer->drop();
    if (Texture)
        Texture->drop();
}

CImage* CSoftwareDriver::allocateBackBuffer(const core::dimension2d<s32>& size)
{
    return allocateImage(ECF_A1R5G5B5, size);
}

IVideoDriver* createSoftwareDriver(const core::dimension2d<s32>& screenSize, bool /*fullscreen*/,
                                   io::IFileSystem* fileSystem, IImagePresenter* presenter)
{
    return new CSoftwareDriver(screenSize, fileSystem, presenter);
}

// ---- frame and state ------------------------------------------------------------------

bool CSoftwareDriver::endScene()
{
    CNullDriver::endScene();
    return BackBuffer && presentBackBuffer();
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

CImage* CSoftwareDriver::getSourceImage(const ITexture* texture) const
{
    return softwareTextureOf(texture)->getImage();
}

CImage* CSoftwareDriver::getTargetImage(ITexture* texture) const
{
    return softwareTextureOf(texture)->getTexture();
}

void CSoftwareDriver::setDrawnInto(ITexture* texture, bool drawnInto)
{
    softwareTextureOf(texture)->setDrawnInto(drawnInto);
}

void CSoftwareDriver::resizeDepthBuffer(const core::dimension2d<s32>& size)
{
    if (ZBuffer)
        ZBuffer->setSize(size);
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

// ---- 2D drawing -----------------------------------------------------------------------

void CSoftwareDriver::draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor /*colorRightUp*/,
                                      SColor /*colorLeftDown*/, SColor /*colorRightDown*/,
                                      const core::rect<s32>* clip)
{
    draw2DRectangle(colorLeftUp, pos, clip);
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

} // namespace video
} // namespace tarn
