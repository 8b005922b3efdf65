// The Direct3D 8 driver's life: creation and initialisation, device loss and reset, feature
// queries, textures and render targets, and the shader services it answers itself.
#include "engine/video/d3d/CD3D8Driver.h"

#include "engine/core/tarnLog.h"
#include "engine/video/d3d/CD3D8MaterialRenderer.h"
#include "engine/video/d3d/CD3D8ShaderMaterialRenderer.h"
#include "engine/video/d3d/CD3D8Texture.h"
#include "engine/video/d3d/d3dDeviceSetup.h"
#include "engine/video/d3d/d3dDriverFactories.h"
#include "engine/video/d3d/direct3D8Library.h"

namespace tarn {
namespace video {

IVideoDriver* createDirect3D8Driver(const core::dimension2d<s32>& screenSize, void* window, u32 bits,
                                    bool fullscreen, bool stencilBuffer, io::IFileSystem* fileSystem,
                                    bool pureSoftware, bool preserveFPUPrecision, bool vsync, bool antiAlias)
{
    return d3d::createDriver<CD3D8Driver>(screenSize, window, bits, fullscreen, stencilBuffer, fileSystem,
                                          pureSoftware, preserveFPUPrecision, vsync, antiAlias);
}

CD3D8Driver::CD3D8Driver(const core::dimension2d<s32>& screenSize, HWND /*window*/, bool /*fullscreen*/,
                         bool stencilBuffer, io::IFileSystem* fileSystem, bool /*pureSoftware*/)
    : CD3DDriver(screenSize, stencilBuffer, fileSystem)
{
    logRendererName();
}

CD3D8Driver::~CD3D8Driver()
{
    releaseDeviceObjects();
}

// ---- initialisation -------------------------------------------------------------------

bool CD3D8Driver::initDriver(const core::dimension2d<s32>& screenSize, HWND window, u32 bits, bool fullscreen,
                             bool pureSoftware, bool highPrecisionFPU, bool vsync, bool antiAlias)
{
    if (!D3D) {
        D3D = createDirect3D8();
        if (!D3D)
            return false;
    }
    logAdapter();

    D3DDISPLAYMODE displayMode;
    if (FAILED(D3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &displayMode))) {
        logText("Error: Could not get Adapter Display mode.", LOG_ERROR);
        return false;
    }
    choosePresentParameters(displayMode, screenSize, bits, fullscreen, vsync);
    if (antiAlias)
        chooseAntiAliasing(fullscreen, antiAlias);
    if (!d3d::chooseDepthStencilFormat<SD3D8Api>(D3D, PresentParams, StencilBuffer))
        return false;
    Device = d3d::createDevice<SD3D8Api>(D3D, window, pureSoftware, highPrecisionFPU, PresentParams);
    if (!Device)
        return false;

    setUpDevice(window, antiAlias);
    ExposedData.D3D8.D3D8 = D3D;
    ExposedData.D3D8.D3DDev8 = Device;
    ExposedData.D3D8.HWnd = window;
    addD3D8MaterialRenderers(Device, this);
    applyInitialStates();
    return true;
}

void CD3D8Driver::logAdapter()
{
    D3DADAPTER_IDENTIFIER8 identifier;
    if (FAILED(D3D->GetAdapterIdentifier(D3DADAPTER_DEFAULT, D3DENUM_NO_WHQL_LEVEL, &identifier)))
        return;
    d3d::logAdapter(identifier);
}

void CD3D8Driver::choosePresentParameters(const D3DDISPLAYMODE& displayMode, const core::dimension2d<s32>& screenSize,
                                          u32 bits, bool fullscreen, bool vsync)
{
    d3d::fillPresentParameters<SD3D8Api>(PresentParams, displayMode.Format, screenSize, bits, fullscreen);
    // In a window the vsync argument has no effect.
    if (fullscreen)
        PresentParams.FullScreen_PresentationInterval = vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
}

void CD3D8Driver::chooseAntiAliasing(bool fullscreen, bool& antiAlias)
{
    if (SUCCEEDED(D3D->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, PresentParams.BackBufferFormat,
                                                  !fullscreen, D3DMULTISAMPLE_2_SAMPLES))) {
        PresentParams.MultiSampleType = D3DMULTISAMPLE_2_SAMPLES;
        PresentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
        return;
    }
    logText("Anti aliasing disabled because hardware/driver lacks necessary caps.", LOG_WARNING);
    antiAlias = false;
}

// ---- reset ---------------------------------------------------------------------------

void CD3D8Driver::releaseDeviceResources()
{
    forEachRenderTarget<CD3D8Texture>([](CD3D8Texture* target) { target->releaseTexture(); });
}

void CD3D8Driver::restoreDeviceResources()
{
    forEachRenderTarget<CD3D8Texture>([](CD3D8Texture* target) { target->createRenderTarget(); });
}

void CD3D8Driver::logResetFailure(HRESULT hr)
{
    if (hr == D3DERR_DEVICELOST) {
        DeviceLost = true;
        logText("Resetting failed due to device lost.", LOG_WARNING);
    } else {
        logText("Resetting failed.", LOG_WARNING);
    }
}

// ---- features -------------------------------------------------------------------------

bool CD3D8Driver::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
    if (static_cast<u32>(feature) >= EVDF_COUNT || !FeatureEnabled[feature])
        return false;
    switch (feature) {
    case EVDF_RENDER_TO_TARGET: return true;
    case EVDF_HLSL: return false;
    default: return d3d::capsFeature(Caps, feature, StencilBuffer);
    }
}

// ---- textures -------------------------------------------------------------------------

ITexture* CD3D8Driver::createDeviceDependentTexture(IImage* image, const c8* name)
{
    return new CD3D8Texture(image, this, TextureCreationFlags, name);
}

ITexture* CD3D8Driver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name)
{
    CD3D8Texture* texture = new CD3D8Texture(this, size, name ? name : "rt");
    addTexture(texture);
    texture->drop();
    return texture;
}

bool CD3D8Driver::setRenderTarget(ITexture* texture, bool clearBackBuffer, bool clearZBuffer, SColor color)
{
    if (!acceptsRenderTarget(texture))
        return false;
    bool result = true;
    if (texture) {
        const core::dimension2d<s32>& size = texture->getSize();
        if (size.Width > ScreenSize.Width || size.Height > ScreenSize.Height) {
            logText("Error: Tried to set a render target texture which is bigger than the screen.", LOG_ERROR);
            return false;
        }
        if (!SavedRenderTarget && FAILED(Device->GetRenderTarget(&SavedRenderTarget))) {
            SavedRenderTarget = nullptr;
            logText("Could not get previous render target.", LOG_ERROR);
            return false;
        }
        result = switchRenderTarget(static_cast<CD3D8Texture*>(texture)->getRenderTargetSurface(),
                                    "Error: Could not set render target.");
        RenderTargetSize = size;
    } else if (SavedRenderTarget) {
        result = switchRenderTarget(SavedRenderTarget, "Error: Could not set back to previous render target.");
        RenderTargetSize = core::dimension2d<s32>(0, 0);
        SavedRenderTarget->Release();
        SavedRenderTarget = nullptr;
    }
    clearAfterTargetSwitch(clearBackBuffer, clearZBuffer, color);
    return result;
}

bool CD3D8Driver::switchRenderTarget(IDirect3DSurface8* surface, const c8* failure)
{
    // A null surface would keep the current target while reporting success: a target whose
    // texture is gone (after a failed reset) cannot be drawn into.
    if (!surface) {
        logText(failure, LOG_ERROR);
        return false;
    }
    IDirect3DSurface8* depth = nullptr;
    Device->GetDepthStencilSurface(&depth);
    const HRESULT hr = Device->SetRenderTarget(surface, depth);
    if (depth)
        depth->Release();
    if (FAILED(hr)) {
        logText(failure, LOG_ERROR);
        return false;
    }
    return true;
}

// ---- shader materials -----------------------------------------------------------------

s32 CD3D8Driver::addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial, s32 userData)
{
    s32 number = -1;
    CD3D8ShaderMaterialRenderer* renderer =
        new CD3D8ShaderMaterialRenderer(Device, number, vertexShaderProgram, pixelShaderProgram, callback,
                                        getMaterialRenderer(baseMaterial), userData);
    renderer->drop();
    return number;
}

// ---- material renderer services -------------------------------------------------------

void CD3D8Driver::setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount)
{
    if (data)
        Device->SetVertexShaderConstant(startRegister, data, constantAmount);
}

void CD3D8Driver::setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount)
{
    if (data)
        Device->SetPixelShaderConstant(startRegister, data, constantAmount);
}

bool CD3D8Driver::setVertexShaderConstant(const c8* /*name*/, const f32* /*floats*/, s32 /*count*/)
{
    logText("Cannot set constant, no HLSL supported in D3D8", LOG_INFORMATION);
    return false;
}

bool CD3D8Driver::setPixelShaderConstant(const c8* /*name*/, const f32* /*floats*/, s32 /*count*/)
{
    logText("Cannot set constant, no HLSL supported in D3D8", LOG_INFORMATION);
    return false;
}

} // namespace video
} // namespace tarn
