// The first software renderer's factory of a build without that renderer: it logs why and
// answers null. The renderer's own factory takes this file's place.
#include "engine/video/software/softwareDriverFactories.h"

#include "engine/core/tarnLog.h"

namespace tarn {
namespace video {

IVideoDriver* createSoftwareDriver(const core::dimension2d<s32>&, bool, io::IFileSystem*, IImagePresenter*)
{
    logText("The software driver is not part of this build.", LOG_ERROR);
    return nullptr;
}

} // namespace video
} // namespace tarn
