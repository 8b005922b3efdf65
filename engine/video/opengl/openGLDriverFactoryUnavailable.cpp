// The OpenGL factory of a build without the OpenGL driver: no driver, so the device logs
// its failure message. The driver's own factory takes this file's place.
#include "engine/video/opengl/openGLDriverFactory.h"

namespace tarn {
namespace video {

IVideoDriver* createOpenGLDriver(const SDeviceCreationParameters&, io::IFileSystem*)
{
    return nullptr;
}

} // namespace video
} // namespace tarn
