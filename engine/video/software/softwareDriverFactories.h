// The factories of the two software renderers. Each draws into memory and shows its frames
// through the presenter (the window device). The caller owns the returned driver.
#ifndef TARN_VIDEO_SOFTWARE_SOFTWARE_DRIVER_FACTORIES_H
#define TARN_VIDEO_SOFTWARE_SOFTWARE_DRIVER_FACTORIES_H

#include "engine/core/dimension2d.h"
#include "engine/video/IImagePresenter.h"

namespace tarn {

namespace io {
class IFileSystem;
} // namespace io

namespace video {

class IVideoDriver;

// The first software renderer.
IVideoDriver* createSoftwareDriver(const core::dimension2d<s32>& screenSize, bool fullscreen,
                                   io::IFileSystem* fileSystem, IImagePresenter* presenter);

// The second software renderer.
IVideoDriver* createCinderDriver(const core::dimension2d<s32>& screenSize, bool fullscreen,
                                 io::IFileSystem* fileSystem, IImagePresenter* presenter);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_SOFTWARE_DRIVER_FACTORIES_H
