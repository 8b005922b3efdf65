// The Direct3D 8 driver's life: creation and initialisation, frames, device loss and reset,
// feature queries and the shader services it answers itself.
#include "engine/video/d3d/CD3D8Driver.h"

#include <cstdio>

#include "engine/core/tarnLog.h"
#include "engine/video/d3d/CD3D8MaterialRenderer.h"
#include "engine/video/d3d/CD3D8ShaderMaterialRenderer.h"
#include "engine/video/d3d/CD3D8Texture.h"
#include "engine/video/d3d/d3dDeviceSetup.h"
#include "engine/video/d3d/d3dDriverFactories.h"
#include "engine/video/d3d/direct3D8Library.h"

namespace tarn {
namespace video {

namespace {

struct SD3D8Api
{
    using Direct3D = IDirect3D8;
    using Device = IDirect3DDevice8;
    using PresentParameters = D3DPRESENT_PARAMETERS;
    static constexpr const c8* SoftwareDeviceFailed = "Was not able to create Direct3D8 software device.";
    static constexpr const c8* DeviceFailed = "Was not able to create Direct3D8 device.";
    static constexpr const c8* NoDevice = "Was not able to create Direct3D8 device.";
    static constexpr const c8* ClearFailed = "Direct3D8 clear failed.";
    static constexpr const c8* BeginSceneFailed = "Direct3D8 begin scene failed.";
};

const DWORD StandardVertexFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

bool hasAll(DWORD bits, DWORD wanted)
{
    return (bits & wanted) == wanted;
}

} // namespace

IVideoDriver* createDirect3D8Driver(const core::dimension2d<s32>& screenSize, void* window, u32 bits,
                                    bool fullscreen, bool stencilBuffer, io::IFileSystem* fileSystem,
                                    bool pureSoftware, bool preserveFPUPrecision, bool vsync, bool antiAlias)
{
    return d3d::createDriver<CD3D8Driver>(screenSize, window, bits, fullscreen, stencilBuffer, fileSystem,
                                          pureSoftware, preserveFPUPrecision, vsync, antiAlias);
}

CD3D8Driver::CD3D8Driver(const core::dimension2d<s32>& screenSize, HWND /*window*/, bool /*fullscreen*/,
                         bool stencilBuffer, io::IFileSystem* fileSystem, bool /*pureSoftware*/)
    : CNullDriver(fileSystem, screenSize), PresentParams(), StencilBuffer(stencilBuffer), D3D(nullptr),
      Device(nullptr), PresentWindow(nullptr), PresentSourceRect(nullptr), Caps(), LastVertexType(-1),
      DeviceLost(false), WasReset(true)
{
    logRendererName();
}

CD3D8Driver::~CD3D8Driver()
{
    deleteMaterialRenderers();
    removeAllTextures();
    if (Device)
        Device->Release();
    if (D3D)
        D3D->Release();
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

    Device->GetDeviceCaps(&Caps);
    if (StencilBuffer
        && !hasAll(Caps.StencilCaps, D3DSTENCILCAPS_DECRSAT | D3DSTENCILCAPS_INCRSAT | D3DSTENCILCAPS_KEEP)) {
        logText("Device not able to use stencil buffer, disabling stencil buffer.", LOG_WARNING);
        StencilBuffer = false;
    }
    setStandardVertexFormat();
    if (antiAlias)
        Device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, TRUE);

    ExposedData.D3D8.D3D8 = D3D;
    ExposedData.D3D8.D3DDev8 = Device;
    ExposedData.D3D8.HWnd = window;
    for (DWORD stage = 0; stage < 4; ++stage)
        Device->SetTextureStageState(stage, D3DTSS_MAXANISOTROPY,
                                     core::min_(static_cast<u32>(Caps.MaxAnisotropy), 16u));
    addD3D8MaterialRenderers(Device, this);
    return true;
}

void CD3D8Driver::logAdapter()
{
    D3DADAPTER_IDENTIFIER8 identifier;
    if (FAILED(D3D->GetAdapterIdentifier(D3DADAPTER_DEFAULT, D3DENUM_NO_WHQL_LEVEL, &identifier)))
        return;
    c8 text[1024];
    const LARGE_INTEGER version = identifier.DriverVersion;
    snprintf(text, sizeof(text), "%s %s %d.%d.%d.%d", identifier.Description, identifier.Driver,
             HIWORD(version.HighPart), LOWORD(version.HighPart), HIWORD(version.LowPart), LOWORD(version.LowPart));
    logText(text, LOG_INFORMATION);
}

void CD3D8Driver::choosePresentParameters(const D3DDISPLAYMODE& displayMode, const core::dimension2d<s32>& screenSize,
                                          u32 bits, bool fullscreen, bool vsync)
{
    PresentParams = D3DPRESENT_PARAMETERS();
    PresentParams.EnableAutoDepthStencil = TRUE;
    if (fullscreen) {
        PresentParams.BackBufferWidth = screenSize.Width;
        PresentParams.BackBufferHeight = screenSize.Height;
        PresentParams.BackBufferFormat = bits == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
        PresentParams.SwapEffect = D3DSWAPEFFECT_FLIP;
        PresentParams.Windowed = FALSE;
        PresentParams.FullScreen_RefreshRateInHz = 0;
        PresentParams.FullScreen_PresentationInterval =
            vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    } else {
        PresentParams.BackBufferFormat = displayMode.Format;
        PresentParams.SwapEffect = D3DSWAPEFFECT_COPY;
        PresentParams.Windowed = TRUE;
    }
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

void CD3D8Driver::setStandardVertexFormat()
{
    LastVertexType = EVT_STANDARD;
    if (FAILED(Device->SetVertexShader(StandardVertexFormat)))
        logText("Could not set vertex Shader.", LOG_ERROR);
}

// ---- frames ---------------------------------------------------------------------------

bool CD3D8Driver::beginScene(bool backBuffer, bool zBuffer, SColor color, void* windowId,
                             core::rect<s32>* sourceRect)
{
    CNullDriver::beginScene(backBuffer, zBuffer, color, windowId, sourceRect);
    PresentWindow = static_cast<HWND>(windowId);
    PresentSourceRect = sourceRect;
    if (!Device)
        return false;
    if (DeviceLost && !d3d::recoverLostDevice(Device, [this] { return reset(); }))
        return false;
    return d3d::clearAndBeginScene<SD3D8Api>(Device, backBuffer, zBuffer, StencilBuffer, color);
}

bool CD3D8Driver::endScene()
{
    CNullDriver::endScene();
    WasReset = false;
    if (!Device || FAILED(Device->EndScene()))
        return false;
    const HRESULT hr = d3d::presentFrame(Device, PresentSourceRect, PresentWindow);
    if (SUCCEEDED(hr))
        return true;
    if (hr == D3DERR_DEVICELOST) {
        DeviceLost = true;
        logText("DIRECT3D8 device lost.", LOG_WARNING);
    } else {
        logText("DIRECT3D8 present failed.", LOG_WARNING);
    }
    return false;
}

// ---- reset and resize -----------------------------------------------------------------

bool CD3D8Driver::reset()
{
    logText("Resetting D3D8 device.", LOG_INFORMATION);
    forEachRenderTarget([](CD3D8Texture* target) { target->releaseTexture(); });
    WasReset = true;
    const HRESULT hr = Device->Reset(&PresentParams);
    forEachRenderTarget([](CD3D8Texture* target) { target->createRenderTarget(); });
    if (FAILED(hr)) {
        logResetFailure(hr);
        return false;
    }
    DeviceLost = false;
    setStandardVertexFormat();
    return true;
}

template <class TAction>
void CD3D8Driver::forEachRenderTarget(TAction action)
{
    for (u32 i = 0; i < Textures.size(); ++i)
        if (Textures[i].Surface->isRenderTarget())
            action(static_cast<CD3D8Texture*>(Textures[i].Surface));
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

void CD3D8Driver::handleResize(const core::dimension2d<s32>& size)
{
    if (!Device)
        return;
    CNullDriver::handleResize(size);
    reset();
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

void CD3D8Driver::setTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag, bool enabled)
{
    if (flag == ETCF_CREATE_MIP_MAPS && !queryFeature(EVDF_MIP_MAP))
        enabled = false;
    CNullDriver::setTextureCreationFlag(flag, enabled);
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

void CD3D8Driver::setBasicRenderStates(const SMaterial& /*material*/, const SMaterial& /*lastMaterial*/,
                                       bool /*resetAllRenderstates*/)
{
}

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
