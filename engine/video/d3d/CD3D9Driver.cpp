// The driver's life: creation and initialisation, device loss and reset, feature queries
// and destruction.
#include "engine/video/d3d/CD3D9Driver.h"

#include <cstdio>

#include "engine/core/tarnLog.h"
#include "engine/video/d3d/CD3D9MaterialRenderer.h"
#include "engine/video/d3d/CD3D9Texture.h"
#include "engine/video/d3d/d3dDeviceSetup.h"
#include "engine/video/d3d/d3dDriverFactories.h"
#include "engine/video/d3d/direct3D9Library.h"

namespace tarn {
namespace video {

namespace {

const c8* vendorNameOf(DWORD vendorId)
{
    switch (vendorId) {
    case 0x1002: return "ATI Technologies Inc.";
    case 0x102B: return "Matrox Electronic Systems Ltd.";
    case 0x10DE: return "NVIDIA Corporation";
    case 0x121A: return "3dfx Interactive Inc";
    case 0x5333: return "S3 Graphics Co., Ltd.";
    case 0x8086: return "Intel Corporation";
    }
    return nullptr;
}

} // namespace

IVideoDriver* createDirect3D9Driver(const core::dimension2d<s32>& screenSize, void* window, u32 bits,
                                    bool fullscreen, bool stencilBuffer, io::IFileSystem* fileSystem,
                                    bool pureSoftware, bool preserveFPUPrecision, bool vsync, bool antiAlias)
{
    return d3d::createDriver<CD3D9Driver>(screenSize, window, bits, fullscreen, stencilBuffer, fileSystem,
                                          pureSoftware, preserveFPUPrecision, vsync, antiAlias);
}

E_COLOR_FORMAT getColorFormatFromD3DFormat(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_R8G8B8: return ECF_R8G8B8;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8: return ECF_A8R8G8B8;
    case D3DFMT_R5G6B5: return ECF_R5G6B5;
    default: return ECF_A1R5G5B5;
    }
}

CD3D9Driver::CD3D9Driver(const core::dimension2d<s32>& screenSize, HWND /*window*/, bool /*fullscreen*/,
                         bool stencilBuffer, io::IFileSystem* fileSystem, bool /*pureSoftware*/)
    : CD3DDriver(screenSize, stencilBuffer, fileSystem), ColorFormat(ECF_A8R8G8B8), BackBufferFormat(D3DFMT_A8R8G8B8)
{
    logRendererName();
}

CD3D9Driver::~CD3D9Driver()
{
    releaseDeviceObjects();
    // The textures held the depth surfaces made for them; the back buffer's goes last.
    if (!DepthSurfaces.empty())
        DepthSurfaces[0]->drop();
}

// ---- initialisation -------------------------------------------------------------------

bool CD3D9Driver::initDriver(const core::dimension2d<s32>& screenSize, HWND window, u32 bits, bool fullscreen,
                             bool pureSoftware, bool highPrecisionFPU, bool vsync, bool antiAlias)
{
    if (!D3D) {
        D3D = createDirect3D9();
        if (!D3D)
            return false;
    }

    D3DADAPTER_IDENTIFIER9 identifier;
    if (SUCCEEDED(D3D->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier))) {
        d3d::logAdapter(identifier);
        if (const c8* vendor = vendorNameOf(identifier.VendorId)) {
            VendorName = vendor;
        } else {
            VendorName = "Unknown VendorId: ";
            VendorName += core::stringc(static_cast<s32>(identifier.VendorId));
        }
    }

    D3DDISPLAYMODE displayMode;
    if (FAILED(D3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &displayMode))) {
        logText("Error: Could not get Adapter Display mode.", LOG_ERROR);
        return false;
    }

    d3d::fillPresentParameters<SD3D9Api>(PresentParams, displayMode.Format, screenSize, bits, fullscreen);
    PresentParams.BackBufferCount = 1;
    PresentParams.PresentationInterval = vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;

    if (antiAlias)
        chooseAntiAliasing(fullscreen, antiAlias);
    if (!d3d::chooseDepthStencilFormat<SD3D9Api>(D3D, PresentParams, StencilBuffer))
        return false;
    Device = d3d::createDevice<SD3D9Api>(D3D, window, pureSoftware, highPrecisionFPU, PresentParams);
    if (!Device)
        return false;

    setUpDevice(window, antiAlias);
    ExposedData.D3D9.D3D9 = D3D;
    ExposedData.D3D9.D3DDev9 = Device;
    ExposedData.D3D9.HWnd = window;
    createMaterialRenderers();
    applyInitialStates();

    SDepthSurface* backBufferDepth = new SDepthSurface();
    Device->GetDepthStencilSurface(&backBufferDepth->Surface);
    backBufferDepth->Size = ScreenSize;
    DepthSurfaces.push_back(backBufferDepth);

    readBackBufferFormat();
    return true;
}

void CD3D9Driver::chooseAntiAliasing(bool fullscreen, bool& antiAlias)
{
    const D3DMULTISAMPLE_TYPE candidates[] = {D3DMULTISAMPLE_4_SAMPLES, D3DMULTISAMPLE_2_SAMPLES,
                                              D3DMULTISAMPLE_NONMASKABLE};
    for (D3DMULTISAMPLE_TYPE type : candidates) {
        DWORD qualityLevels = 0;
        if (SUCCEEDED(D3D->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL,
                                                      PresentParams.BackBufferFormat, !fullscreen, type,
                                                      &qualityLevels))) {
            PresentParams.MultiSampleType = type;
            // A reported count of 0 still means quality 0.
            PresentParams.MultiSampleQuality = qualityLevels ? qualityLevels - 1 : 0;
            PresentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
            return;
        }
    }
    logText("Anti aliasing disabled because hardware/driver lacks necessary caps.", LOG_WARNING);
    antiAlias = false;
}

void CD3D9Driver::readBackBufferFormat()
{
    BackBufferFormat = D3DFMT_A8R8G8B8;
    IDirect3DSurface9* backBuffer = nullptr;
    if (SUCCEEDED(Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        D3DSURFACE_DESC description;
        backBuffer->GetDesc(&description);
        BackBufferFormat = description.Format == D3DFMT_X8R8G8B8 ? D3DFMT_A8R8G8B8 : description.Format;
        backBuffer->Release();
    }
    ColorFormat = getColorFormatFromD3DFormat(BackBufferFormat);
}

void CD3D9Driver::createMaterialRenderers()
{
    addD3D9MaterialRenderers(Device, this);
}

// ---- reset ---------------------------------------------------------------------------

void CD3D9Driver::releaseDeviceResources()
{
    forEachRenderTarget<CD3D9Texture>([](CD3D9Texture* target) { target->releaseTexture(); });
    for (u32 i = 0; i < DepthSurfaces.size(); ++i) {
        if (DepthSurfaces[i]->Surface)
            DepthSurfaces[i]->Surface->Release();
        DepthSurfaces[i]->Surface = nullptr;
    }
    // Buffers in the default pool would make Reset fail; the next draw uploads them again.
    releaseHardwareBuffers();
}

void CD3D9Driver::restoreDeviceResources()
{
    if (DepthSurfaces.empty())
        return;
    Device->GetDepthStencilSurface(&DepthSurfaces[0]->Surface);
    D3DSURFACE_DESC description;
    if (!DepthSurfaces[0]->Surface || FAILED(DepthSurfaces[0]->Surface->GetDesc(&description)))
        return;
    for (u32 i = 1; i < DepthSurfaces.size(); ++i)
        Device->CreateDepthStencilSurface(DepthSurfaces[i]->Size.Width, DepthSurfaces[i]->Size.Height,
                                          description.Format, description.MultiSampleType,
                                          description.MultiSampleQuality, TRUE, &DepthSurfaces[i]->Surface, nullptr);
    forEachRenderTarget<CD3D9Texture>([](CD3D9Texture* target) { target->createRenderTarget(); });
}

void CD3D9Driver::logResetFailure(HRESULT hr)
{
    switch (hr) {
    case D3DERR_DEVICELOST:
        DeviceLost = true;
        logText("Resetting failed due to device lost.", LOG_WARNING);
        break;
    case D3DERR_DRIVERINTERNALERROR: logText("Resetting failed due to internal error.", LOG_WARNING); break;
    case D3DERR_OUTOFVIDEOMEMORY: logText("Resetting failed due to out of memory.", LOG_WARNING); break;
    case D3DERR_DEVICENOTRESET: logText("Resetting failed due to not reset.", LOG_WARNING); break;
    case D3DERR_INVALIDCALL:
        logTextWithHint("Resetting failed due to invalid call", "You need to release some more surfaces.",
                        LOG_WARNING);
        break;
    default: {
        c8 code[16];
        snprintf(code, sizeof(code), "%ld", static_cast<long>(hr));
        logTextWithHint("Resetting failed due to unknown reason.", code, LOG_WARNING);
    }
    }
}

// ---- features and textures ------------------------------------------------------------

bool CD3D9Driver::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
    if (static_cast<u32>(feature) >= EVDF_COUNT || !FeatureEnabled[feature])
        return false;
    switch (feature) {
    case EVDF_RENDER_TO_TARGET: return Caps.NumSimultaneousRTs > 0;
    case EVDF_HLSL: return Caps.VertexShaderVersion >= D3DVS_VERSION(1, 1);
    default: return d3d::capsFeature(Caps, feature, StencilBuffer);
    }
}

ITexture* CD3D9Driver::createDeviceDependentTexture(IImage* image, const c8* name)
{
    return new CD3D9Texture(image, this, TextureCreationFlags, name);
}

} // namespace video
} // namespace tarn
