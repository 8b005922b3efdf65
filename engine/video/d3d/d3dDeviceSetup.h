// Device set-up and frame steps both Direct3D drivers share, written once over a per-API
// traits type. Include it after d3d8.h or d3d9.h. The traits name the API's types and texts:
//   Direct3D, Device, PresentParameters: the API's interfaces and present parameters;
//   SoftwareDeviceFailed, DeviceFailed, NoDevice: the device creation errors;
//   ClearFailed, BeginSceneFailed: the frame warnings.
#ifndef TARN_VIDEO_D3D_D3D_DEVICE_SETUP_H
#define TARN_VIDEO_D3D_D3D_DEVICE_SETUP_H

#include <cstdio>

#include "engine/core/dimension2d.h"
#include "engine/core/rect.h"
#include "engine/core/tarnLog.h"
#include "engine/video/EDriverFeatures.h"
#include "engine/video/SColor.h"

namespace tarn {

namespace io {
class IFileSystem;
} // namespace io

namespace video {
namespace d3d {

// A driver of the type, made and initialised for the window; null when that failed.
template <class TDriver>
TDriver* createDriver(const core::dimension2d<s32>& screenSize, void* window, u32 bits, bool fullscreen,
                      bool stencilBuffer, io::IFileSystem* fileSystem, bool pureSoftware, bool preserveFPUPrecision,
                      bool vsync, bool antiAlias)
{
    const HWND hwnd = static_cast<HWND>(window);
    TDriver* driver = new TDriver(screenSize, hwnd, fullscreen, stencilBuffer, fileSystem, pureSoftware);
    if (!driver->initDriver(screenSize, hwnd, bits, fullscreen, pureSoftware, preserveFPUPrecision, vsync,
                            antiAlias)) {
        driver->drop();
        return nullptr;
    }
    return driver;
}

// Logs the adapter's description, driver and driver version.
template <class TIdentifier>
void logAdapter(const TIdentifier& identifier)
{
    c8 text[1024];
    const LARGE_INTEGER version = identifier.DriverVersion;
    snprintf(text, sizeof(text), "%s %s %d.%d.%d.%d", identifier.Description, identifier.Driver,
             HIWORD(version.HighPart), LOWORD(version.HighPart), HIWORD(version.LowPart), LOWORD(version.LowPart));
    logText(text, LOG_INFORMATION);
}

// What both APIs' present parameters hold alike, the rest zero: in a window the display's
// format with copied frames, on the whole screen the bit depth's format with flipped frames.
template <class TApi>
void fillPresentParameters(typename TApi::PresentParameters& params, D3DFORMAT displayFormat,
                           const core::dimension2d<s32>& screenSize, u32 bits, bool fullscreen)
{
    params = typename TApi::PresentParameters();
    params.EnableAutoDepthStencil = TRUE;
    if (fullscreen) {
        params.BackBufferWidth = screenSize.Width;
        params.BackBufferHeight = screenSize.Height;
        params.BackBufferFormat = bits == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
        params.SwapEffect = D3DSWAPEFFECT_FLIP;
        params.Windowed = FALSE;
    } else {
        params.BackBufferFormat = displayFormat;
        params.SwapEffect = D3DSWAPEFFECT_COPY;
        params.Windowed = TRUE;
    }
}

// Switches the stencil buffer off, with a warning, when the device cannot count with it.
template <class TCaps>
void checkStencilCaps(const TCaps& caps, bool& stencilBuffer)
{
    const DWORD needed = D3DSTENCILCAPS_DECRSAT | D3DSTENCILCAPS_INCRSAT | D3DSTENCILCAPS_KEEP;
    if (stencilBuffer && (caps.StencilCaps & needed) != needed) {
        logText("Device not able to use stencil buffer, disabling stencil buffer.", LOG_WARNING);
        stencilBuffer = false;
    }
}

template <class TApi>
bool tryDepthFormat(typename TApi::Direct3D* direct3D, typename TApi::PresentParameters& params, D3DFORMAT format)
{
    params.AutoDepthStencilFormat = format;
    return SUCCEEDED(direct3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, params.BackBufferFormat,
                                                 D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format));
}

// Picks the present parameters' depth-stencil format; a stencil buffer nothing supports is
// switched off. False when no depth format is supported at all.
template <class TApi>
bool chooseDepthStencilFormat(typename TApi::Direct3D* direct3D, typename TApi::PresentParameters& params,
                              bool& stencilBuffer)
{
    if (stencilBuffer) {
        if (tryDepthFormat<TApi>(direct3D, params, D3DFMT_D24S8)) {
            if (FAILED(direct3D->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, params.BackBufferFormat,
                                                        params.BackBufferFormat, D3DFMT_D24S8))) {
                logText("Depth-stencil format is not compatible with display format, disabling stencil buffer.",
                        LOG_WARNING);
                stencilBuffer = false;
            }
        } else if (!tryDepthFormat<TApi>(direct3D, params, D3DFMT_D24X4S4)
                   && !tryDepthFormat<TApi>(direct3D, params, D3DFMT_D15S1)) {
            logText("Device does not support stencilbuffer, disabling stencil buffer.", LOG_WARNING);
            stencilBuffer = false;
        }
    }
    if (!stencilBuffer && !tryDepthFormat<TApi>(direct3D, params, D3DFMT_D32)
        && !tryDepthFormat<TApi>(direct3D, params, D3DFMT_D24X8) && !tryDepthFormat<TApi>(direct3D, params, D3DFMT_D16)) {
        logText("Device does not support required depth buffer.", LOG_WARNING);
        return false;
    }
    return true;
}

// The reference device for pureSoftware, else the first hardware device that hardware,
// mixed or software vertex processing gives; null with the failure logged.
template <class TApi>
typename TApi::Device* createDevice(typename TApi::Direct3D* direct3D, HWND window, bool pureSoftware,
                                    bool highPrecisionFPU, typename TApi::PresentParameters& params)
{
    typename TApi::Device* device = nullptr;
    const DWORD base = highPrecisionFPU ? D3DCREATE_FPU_PRESERVE : 0;
    if (pureSoftware) {
        if (FAILED(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, window,
                                          base | D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device))) {
            device = nullptr;
            logText(TApi::SoftwareDeviceFailed, LOG_ERROR);
        }
    } else {
        const DWORD processing[] = {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_MIXED_VERTEXPROCESSING,
                                    D3DCREATE_SOFTWARE_VERTEXPROCESSING};
        bool created = false;
        for (DWORD flags : processing) {
            created = SUCCEEDED(
                direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, base | flags, &params, &device));
            if (created)
                break;
            device = nullptr;
        }
        if (!created)
            logText(TApi::DeviceFailed, LOG_ERROR);
    }
    if (!device)
        logText(TApi::NoDevice, LOG_ERROR);
    return device;
}

// After a lost device: waits once for it to come back and resets it when it can be; false
// while it stays lost or the reset failed.
template <class TDevice, class TReset>
bool recoverLostDevice(TDevice* device, TReset reset)
{
    HRESULT hr = device->TestCooperativeLevel();
    if (hr == D3DERR_DEVICELOST) {
        Sleep(100);
        hr = device->TestCooperativeLevel();
        if (hr == D3DERR_DEVICELOST)
            return false;
    }
    return hr != D3DERR_DEVICENOTRESET || reset();
}

// Clears what is asked and begins the scene; false when the scene could not begin.
template <class TApi>
bool clearAndBeginScene(typename TApi::Device* device, bool backBuffer, bool zBuffer, bool stencil, SColor color)
{
    DWORD flags = 0;
    if (backBuffer)
        flags |= D3DCLEAR_TARGET;
    if (zBuffer)
        flags |= D3DCLEAR_ZBUFFER;
    if (stencil)
        flags |= D3DCLEAR_STENCIL;
    if (FAILED(device->Clear(0, nullptr, flags, color.color, 1.0f, 0)))
        logText(TApi::ClearFailed, LOG_WARNING);
    if (FAILED(device->BeginScene())) {
        logText(TApi::BeginSceneFailed, LOG_WARNING);
        return false;
    }
    return true;
}

// Presents the frame (the whole back buffer without a source rectangle) to the window.
template <class TDevice>
HRESULT presentFrame(TDevice* device, const core::rect<s32>* sourceRect, HWND window)
{
    if (!sourceRect)
        return device->Present(nullptr, nullptr, window, nullptr);
    const RECT source = {sourceRect->UpperLeftCorner.X, sourceRect->UpperLeftCorner.Y, sourceRect->LowerRightCorner.X,
                         sourceRect->LowerRightCorner.Y};
    return device->Present(&source, nullptr, window, nullptr);
}

// The features the capabilities decide alike in both APIs; false for any other.
template <class TCaps>
bool capsFeature(const TCaps& caps, E_VIDEO_DRIVER_FEATURE feature, bool stencilBuffer)
{
    switch (feature) {
    case EVDF_HARDWARE_TL: return (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
    case EVDF_MULTITEXTURE:
    case EVDF_BILINEAR_FILTER: return true;
    case EVDF_MIP_MAP: return (caps.TextureCaps & D3DPTEXTURECAPS_MIPMAP) != 0;
    case EVDF_STENCIL_BUFFER: return stencilBuffer && caps.StencilCaps;
    case EVDF_VERTEX_SHADER_1_1: return caps.VertexShaderVersion >= D3DVS_VERSION(1, 1);
    case EVDF_VERTEX_SHADER_2_0: return caps.VertexShaderVersion >= D3DVS_VERSION(2, 0);
    case EVDF_VERTEX_SHADER_3_0: return caps.VertexShaderVersion >= D3DVS_VERSION(3, 0);
    case EVDF_PIXEL_SHADER_1_1: return caps.PixelShaderVersion >= D3DPS_VERSION(1, 1);
    case EVDF_PIXEL_SHADER_1_2: return caps.PixelShaderVersion >= D3DPS_VERSION(1, 2);
    case EVDF_PIXEL_SHADER_1_3: return caps.PixelShaderVersion >= D3DPS_VERSION(1, 3);
    case EVDF_PIXEL_SHADER_1_4: return caps.PixelShaderVersion >= D3DPS_VERSION(1, 4);
    case EVDF_PIXEL_SHADER_2_0: return caps.PixelShaderVersion >= D3DPS_VERSION(2, 0);
    case EVDF_PIXEL_SHADER_3_0: return caps.PixelShaderVersion >= D3DPS_VERSION(3, 0);
    case EVDF_TEXTURE_NSQUARE: return !(caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY);
    case EVDF_TEXTURE_NPOT: return !(caps.TextureCaps & D3DPTEXTURECAPS_POW2);
    default: return false;
    }
}

} // namespace d3d
} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_D3D_DEVICE_SETUP_H
