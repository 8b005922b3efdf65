// The factories of the Direct3D 8 and 9 drivers. Each creates the driver for the window and
// initialises it; null when that fails (the driver is dropped again). Where Direct3D does
// not exist they always answer null, and the device falls back as for any failed driver.
#ifndef TARN_VIDEO_D3D_DRIVER_FACTORIES_H
#define TARN_VIDEO_D3D_DRIVER_FACTORIES_H

#include "engine/core/dimension2d.h"
#include "engine/core/tarnTypes.h"

namespace tarn {

namespace io {
class IFileSystem;
} // namespace io

namespace video {

class IVideoDriver;

// pureSoftware asks for Direct3D's software device; preserveFPUPrecision asks Direct3D to
// leave the floating-point precision unchanged. The caller owns the returned driver.
IVideoDriver* createDirect3D8Driver(const core::dimension2d<s32>& screenSize, void* window, u32 bits,
                                    bool fullscreen, bool stencilBuffer, io::IFileSystem* fileSystem,
                                    bool pureSoftware, bool preserveFPUPrecision, bool vsync, bool antiAlias);

IVideoDriver* createDirect3D9Driver(const core::dimension2d<s32>& screenSize, void* window, u32 bits,
                                    bool fullscreen, bool stencilBuffer, io::IFileSystem* fileSystem,
                                    bool pureSoftware, bool preserveFPUPrecision, bool vsync, bool antiAlias);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_DRIVER_FACTORIES_H
