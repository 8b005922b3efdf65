// The kinds of video driver a device can be created with.
#ifndef TARN_VIDEO_E_DRIVER_TYPES_H
#define TARN_VIDEO_E_DRIVER_TYPES_H

namespace tarn {
namespace video {

enum E_DRIVER_TYPE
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
