// The kinds of video driver a device can be created with.
#ifndef TARN_VIDEO_E_DRIVER_TYPES_H
#define TARN_VIDEO_E_DRIVER_TYPES_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace video {

// Any s32 is a value of the type: a driver type read from a file may name no driver, and
// device creation then fails as for an unknown driver.
enum E_DRIVER_TYPE : s32
{
    DRIVER_NULL = 0,
    DRIVER_SOFTWARE,
    // The second software renderer.
    DRIVER_CINDER,
    DRIVER_DIRECT3D8,
    DRIVER_DIRECT3D9,
    DRIVER_OPENGL
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_E_DRIVER_TYPES_H
