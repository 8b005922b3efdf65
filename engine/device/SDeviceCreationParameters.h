// What the application asks of a new device: window size, video driver, buffers and the
// receiver of its events.
#ifndef TARN_DEVICE_S_DEVICE_CREATION_PARAMETERS_H
#define TARN_DEVICE_S_DEVICE_CREATION_PARAMETERS_H

#include "engine/core/IEventReceiver.h"
#include "engine/core/dimension2d.h"
#include "engine/core/tarnTypes.h"
#include "engine/video/EDriverTypes.h"

namespace tarn {

// Each side of a device window is 1 to this many pixels; a device refuses other sizes.
const s32 MAX_WINDOW_SIDE = 16384;

struct SDeviceCreationParameters
{
    SDeviceCreationParameters()
        : DriverType(video::DRIVER_SOFTWARE), WindowSize(800, 600), Bits(16), ZBufferBits(16),
          Fullscreen(false), Stencilbuffer(false), Vsync(false), AntiAlias(false), HighPrecisionFPU(false),
          WithAlphaChannel(false), PreserveFPUPrecision(false), EventReceiver(nullptr), WindowId(nullptr),
          SDKVersion("1.5")
    {
    }

    SDeviceCreationParameters(const SDeviceCreationParameters& other) : SDKVersion("1.5") { *this = other; }

    // Copies every field except SDKVersion: a device always reports its own version.
    SDeviceCreationParameters& operator=(const SDeviceCreationParameters& other)
    {
        DriverType = other.DriverType;
        WindowSize = other.WindowSize;
        Bits = other.Bits;
        ZBufferBits = other.ZBufferBits;
        Fullscreen = other.Fullscreen;
        Stencilbuffer = other.Stencilbuffer;
        Vsync = other.Vsync;
        AntiAlias = other.AntiAlias;
        HighPrecisionFPU = other.HighPrecisionFPU;
        WithAlphaChannel = other.WithAlphaChannel;
        PreserveFPUPrecision = other.PreserveFPUPrecision;
        EventReceiver = other.EventReceiver;
        WindowId = other.WindowId;
        return *this;
    }

    video::E_DRIVER_TYPE DriverType;
    // Client size of the window in pixels.
    core::dimension2d<s32> WindowSize;
    // Colour bits per pixel, for the full-screen mode and the drivers.
    u8 Bits;
    u8 ZBufferBits;
    bool Fullscreen;
    bool Stencilbuffer;
    bool Vsync;
    bool AntiAlias;
    // Two flags the device does not read.
    bool HighPrecisionFPU;
    bool WithAlphaChannel;
    // Asks the Direct3D drivers to leave the floating-point precision alone.
    bool PreserveFPUPrecision;
    // The application's receiver, not owned; may be null.
    IEventReceiver* EventReceiver;
    // A window to render into, or null for a window of the device's own. On Windows a
    // window handle, with the SDL device an SDL_Window*.
    void* WindowId;
    // The engine version the application was built for.
    const c8* SDKVersion;
};

} // namespace tarn

#endif // TARN_DEVICE_S_DEVICE_CREATION_PARAMETERS_H
