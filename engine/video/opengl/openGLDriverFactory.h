// The factory of the OpenGL driver: creates the driver on the window of the creation
// parameters (WindowId) and initialises its context; null when that fails.
#ifndef TARN_VIDEO_OPENGL_OPEN_GL_DRIVER_FACTORY_H
#define TARN_VIDEO_OPENGL_OPEN_GL_DRIVER_FACTORY_H

#include "engine/device/SDeviceCreationParameters.h"

namespace tarn {

namespace io {
class IFileSystem;
} // namespace io

namespace video {

class IVideoDriver;

// The caller owns the returned driver.
IVideoDriver* createOpenGLDriver(const SDeviceCreationParameters& params, io::IFileSystem* fileSystem);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_OPENGL_OPEN_GL_DRIVER_FACTORY_H
