// The software renderers' factories of a build without those renderers: each logs why and
// answers null. The renderers' own factories take this file's place.
#include "engine/video/software/softwareDriverFactories.h"

#include "engine/core/tarnLog.h"

namespace tarn {
namespace video {

IVideoDriver* createSoftwareDriver(const core::dimension2d<s32>&, bool, io::IFileSystem*, IImagePresenter*)
{
    logText("The software driver is not part of this build.", LOG_ERROR);
    return nullptr;
}

IVideoDriver* createCinderDriver(const core::dimension2d<s32>&, bool, io::IFileSystem*, IImagePresenter*)
{
    logText("The Cinder software driver is not part of this build.", LOG_ERROR);
    return nullptr;
}

} // namespace video
} // namespace tarn
