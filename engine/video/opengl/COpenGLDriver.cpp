// The driver's life: creation and initialisation, frames, windows, the screenshot, render
// targets and destruction.
#include "engine/video/opengl/COpenGLDriver.h"

#include <cstdio>

#include "engine/core/tarnLog.h"
#include "engine/video/CImage.h"
#include "engine/video/opengl/COpenGLMaterialRenderer.h"
#include "engine/video/opengl/COpenGLTexture.h"
#include "engine/video/opengl/openGLDriverFactory.h"

namespace tarn {
namespace video {

COpenGLDriver::COpenGLDriver(const SDeviceCreationParameters& params, io::IFileSystem* fileSystem)
    : CNullDriver(fileSystem, params.WindowSize), ActiveRenderMode(ERM_NONE), ForceStateReset(true),
      TransformChangedSince2D(true), Applied2DTextureEnvironment(), Waiting2DRun(), Waiting2DQuads(0),
      AntiAliasRequested(params.AntiAlias),
      VsyncRequested(params.Vsync),
      ActiveRenderTarget(nullptr), HighestLightIndex(-1), RenderTargetSize(0, 0), BackBufferFormat(ECF_R8G8B8),
      VertexBufferBound(false), IndexBufferBound(false), EnabledClientArrays(0)
{
    for (const ITexture*& bound : BoundTextures)
        bound = nullptr;
}

COpenGLDriver::~COpenGLDriver()
{
    releaseGLObjects();
    Context.destroy();
}

void COpenGLDriver::releaseGLObjects()
{
    // Renderers, textures and buffer objects free GL names, so they go while the context
    // is still there; the materials kept here hold textures too.
    if (Waiting2DQuads > 0 && Waiting2DRun.Texture)
        Waiting2DRun.Texture->drop();
    Waiting2DQuads = 0;
    deleteMaterialRenderers();
    CurrentMaterial = SMaterial();
    AppliedMaterial = SMaterial();
    removeAllTextures();
    removeAllHardwareBuffers();
}

bool COpenGLDriver::initDriver(SDeviceCreationParameters params)
{
    if (!Context.create(params))
        return false;
    BackBufferFormat = Context.getColorFormat();
    genericDriverInit(params.WindowSize, params.Stencilbuffer);
    Context.setSwapInterval(VsyncRequested ? 1 : 0);
    ExposedData = Context.getExposedData();
    return true;
}

namespace {

// "OpenGL " and the version text up to its first blank.
core::stringw driverNameFor(const c8* versionText)
{
    core::stringw name(L"OpenGL ");
    for (const c8* c = versionText ? versionText : ""; *c && *c != ' '; ++c)
        name.append((wchar_t)(u8)*c);
    return name;
}

} // namespace

bool COpenGLDriver::genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer)
{
    DriverName = driverNameFor(reinterpret_cast<const c8*>(glGetString(GL_VERSION)));
    logRendererName();
    const c8* renderer = reinterpret_cast<const c8*>(glGetString(GL_RENDERER));
    const c8* vendor = reinterpret_cast<const c8*>(glGetString(GL_VENDOR));
    if (renderer && vendor) {
        logTextWithHint(renderer, vendor, LOG_INFORMATION);
        VendorText = vendor;
    }
    for (const ITexture*& bound : BoundTextures)
        bound = nullptr;

    loadExtensions(stencilBuffer, Context);
    if (queryFeature(EVDF_ARB_GLSL)) {
        c8 version[32];
        std::snprintf(version, sizeof(version), "%u.%u", GLSLVersion / 100, GLSLVersion % 100);
        logTextWithHint("GLSL version", version, LOG_INFORMATION);
    } else {
        logText("GLSL not available.", LOG_INFORMATION);
    }

    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Image rows are packed tightly, whatever their width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glViewport(0, 0, screenSize.Width, screenSize.Height);
    glEnable(GL_COLOR_MATERIAL);
    setAmbientLight(SColorf(0.0f, 0.0f, 0.0f, 0.0f));
    if (isExtensionPresent(TARN_EXT_separate_specular_color))
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    glClearDepth(1.0);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    if (AntiAliasRequested) {
        if (MultiSampleUsable)
            glEnable(GL_MULTISAMPLE_ARB);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glEnable(GL_LINE_SMOOTH);
    }

    ClipPlanes.set_used(ClipPlaneLimit);
    ClipPlaneEnabled.set_used(ClipPlaneLimit);
    for (u32 i = 0; i < ClipPlaneLimit; ++i) {
        ClipPlanes[i] = core::plane3df(core::vector3df(0.0f, 1.0f, 0.0f), 0.0f);
        ClipPlaneEnabled[i] = false;
    }

    createMaterialRenderers();
    enter3DMode();
    glAlphaFunc(GL_GREATER, 0.0f);
    setFog(FogColor, LinearFog, FogStart, FogEnd, FogDensity, PixelFog, RangeFog);

    // Maps (u, v) to (u, 1 - v): GL keeps rendered images bottom-up.
    RenderTargetFlipMatrix.makeIdentity();
    RenderTargetFlipMatrix[5] = -1.0f;
    RenderTargetFlipMatrix[9] = 1.0f;
    ForceStateReset = true;
    forgetLoadedTextureMatrices();
    return true;
}

void COpenGLDriver::createMaterialRenderers()
{
    deleteMaterialRenderers();
    addOpenGLMaterialRenderers(this);
}

// ---- frames and windows ---------------------------------------------------------------

bool COpenGLDriver::beginScene(bool backBuffer, bool zBuffer, SColor color, void* windowId,
                               core::rect<s32>* sourceRect)
{
    flush2DQuads();
    CNullDriver::beginScene(backBuffer, zBuffer, color, windowId, sourceRect);
    switchToWindow(windowId);
    clearBuffers(backBuffer, zBuffer, color);
    return true;
}

bool COpenGLDriver::endScene()
{
    flush2DQuads();
    CNullDriver::endScene();
    setClientArrays(0);
    return Context.swapBuffers();
}

void COpenGLDriver::clearBuffers(bool backBuffer, bool zBuffer, SColor color)
{
    GLbitfield mask = 0;
    if (backBuffer) {
        const f32 inv = 1.0f / 255.0f;
        glClearColor(color.getRed() * inv, color.getGreen() * inv, color.getBlue() * inv, color.getAlpha() * inv);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (zBuffer) {
        glDepthMask(GL_TRUE);
        AppliedMaterial.ZWriteEnable = true;
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(mask);
}

bool COpenGLDriver::switchToWindow(void* windowId)
{
    if (!Context.makeCurrent(windowId))
        return false;
    const core::dimension2d<s32> size = Context.getDrawableSize();
    glViewport(0, 0, size.Width, size.Height);
    ExposedData = Context.getExposedData();
    return true;
}

void COpenGLDriver::handleResize(const core::dimension2d<s32>& size)
{
    flush2DQuads();
    CNullDriver::handleResize(size);
    glViewport(0, 0, size.Width, size.Height);
    TransformChangedSince2D = true;
}

bool COpenGLDriver::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
    return (u32)feature < (u32)EVDF_COUNT && FeatureEnabled[feature] && queryExtensionFeature(feature);
}

IImage* COpenGLDriver::createScreenShot()
{
    flush2DQuads();
    CImage* image = new CImage(ECF_R8G8B8, ScreenSize);
    void* pixels = image->lock();
    if (!pixels) {
        image->drop();
        return nullptr;
    }

    // The window is read even while a frame-buffer render target is bound.
    COpenGLTexture* target = static_cast<COpenGLTexture*>(ActiveRenderTarget);
    const bool frameBufferBound = target && target->isFrameBufferObject();
    if (frameBufferBound)
        target->unbindRenderTarget();

    // A double-buffered window shows its front buffer. A single-buffered drawable (an
    // off-screen surface) has no reliable front buffer: its back buffer is what was shown.
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    const bool inverted = beginUprightRead(*this);
    glReadBuffer(doubleBuffered ? GL_FRONT : GL_BACK);
    glReadPixels(0, 0, ScreenSize.Width, ScreenSize.Height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glReadBuffer(GL_BACK);
    image->unlock();
    endUprightRead(inverted, image);

    if (frameBufferBound)
        target->bindRenderTarget();
    return image;
}

// ---- textures and render targets ------------------------------------------------------

// A new texture may take a removed one's address, and binds itself to set its parameters.
ITexture* COpenGLDriver::createDeviceDependentTexture(IImage* image, const c8* name)
{
    flush2DQuads();
    Applied2DTextureEnvironment = {};
    return new COpenGLTexture(image, name, this);
}

namespace {

// The largest power of two not above size (1 below 2).
s32 powerOfTwoBelow(s32 size)
{
    s32 power = 1;
    while (power * 2 <= size && power < (1 << 30))
        power *= 2;
    return power;
}

bool isPowerOfTwo(s32 size)
{
    return size > 0 && (size & (size - 1)) == 0;
}

} // namespace

ITexture* COpenGLDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name)
{
    flush2DQuads();
    Applied2DTextureEnvironment = {};
    const bool mipMaps = getTextureCreationFlag(ETCF_CREATE_MIP_MAPS);
    setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, false);
    if (!name)
        name = "rt";

    ITexture* renderTarget = nullptr;
    if (queryFeature(EVDF_FRAMEBUFFER_OBJECT)) {
        COpenGLFBOTexture* target = new COpenGLFBOTexture(size, name, this);
        addTexture(target);
        if (COpenGLFBODepthTexture* depth = getDepthTextureFor(target, true)) {
            depth->attachTo(target);
            depth->drop();
        }
        target->drop();
        renderTarget = target;
    } else {
        // Copy-based targets are copied out of the window, so they cannot be larger.
        core::dimension2d<s32> limited(core::min_(size.Width, ScreenSize.Width),
                                       core::min_(size.Height, ScreenSize.Height));
        if (isPowerOfTwo(size.Width) && isPowerOfTwo(size.Height)) {
            limited.Width = powerOfTwoBelow(limited.Width);
            limited.Height = powerOfTwoBelow(limited.Height);
        }
        renderTarget = addTexture(limited, name, ECF_A8R8G8B8);
        if (renderTarget)
            static_cast<COpenGLTexture*>(renderTarget)->markAsRenderTarget(true);
    }
    setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, mipMaps);
    return renderTarget;
}

COpenGLFBODepthTexture* COpenGLDriver::getDepthTextureFor(ITexture* renderTarget, bool shared)
{
    if (!renderTarget || renderTarget->getDriverType() != DRIVER_OPENGL || !renderTarget->isRenderTarget()
        || !static_cast<COpenGLTexture*>(renderTarget)->isFrameBufferObject())
        return nullptr;
    const core::dimension2d<s32>& size = renderTarget->getSize();
    if (!shared)
        return new COpenGLFBODepthTexture(size, "depth1", this, false);
    for (u32 i = 0; i < SharedDepthTextures.size(); ++i) {
        if (SharedDepthTextures[i]->getSize() == size) {
            SharedDepthTextures[i]->grab();
            return static_cast<COpenGLFBODepthTexture*>(SharedDepthTextures[i]);
        }
    }
    COpenGLFBODepthTexture* depth = new COpenGLFBODepthTexture(size, "depth1", this, false);
    SharedDepthTextures.push_back(depth);
    return depth;
}

void COpenGLDriver::forgetSharedDepthTexture(ITexture* depthTexture)
{
    const s32 index = SharedDepthTextures.linear_search(depthTexture);
    if (index >= 0)
        SharedDepthTextures.erase((u32)index);
}

bool COpenGLDriver::setRenderTarget(ITexture* texture, bool clearBackBuffer, bool clearZBuffer, SColor color)
{
    flush2DQuads();
    if (texture && texture->getDriverType() != DRIVER_OPENGL) {
        logText("Fatal Error: Tried to set a texture not owned by this driver.", LOG_ERROR);
        return false;
    }
    if (BoundTextures[0]) {
        activateTextureUnit(0);
        BoundTextures[0] = nullptr;
        glDisable(GL_TEXTURE_2D);
    }
    ForceStateReset = true;
    // The 2D projection follows the target's size.
    TransformChangedSince2D = true;

    if (ActiveRenderTarget)
        static_cast<COpenGLTexture*>(ActiveRenderTarget)->unbindRenderTarget();
    if (texture) {
        const core::dimension2d<s32>& size = texture->getSize();
        glViewport(0, 0, size.Width, size.Height);
        ActiveRenderTarget = texture;
        static_cast<COpenGLTexture*>(texture)->bindRenderTarget();
        RenderTargetSize = size;
    } else {
        glViewport(0, 0, ScreenSize.Width, ScreenSize.Height);
        ActiveRenderTarget = nullptr;
        RenderTargetSize = core::dimension2d<s32>(0, 0);
    }
    clearBuffers(clearBackBuffer, clearZBuffer, color);
    return true;
}

// ---- factory --------------------------------------------------------------------------

IVideoDriver* createOpenGLDriver(const SDeviceCreationParameters& params, io::IFileSystem* fileSystem)
{
    COpenGLDriver* driver = new COpenGLDriver(params, fileSystem);
    if (!driver->initDriver(params)) {
        driver->drop();
        return nullptr;
    }
    return driver;
}

} // namespace video
} // namespace tarn
