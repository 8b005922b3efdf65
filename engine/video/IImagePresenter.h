// Shows a finished software frame in a window; implemented by the window device and used
// by the software drivers at the end of each frame.
#ifndef TARN_VIDEO_I_IMAGE_PRESENTER_H
#define TARN_VIDEO_I_IMAGE_PRESENTER_H

#include <cstdint>

#include "engine/core/rect.h"
#include "engine/video/IImage.h"

namespace tarn {
namespace video {

class IImagePresenter
{
public:
    virtual ~IImagePresenter() {}

    // Stretches the image (or only sourceRect of it) over the whole client area of the
    // window windowId, or of the device's own window when windowId is 0. The image stays
    // the caller's. True also when the window cannot be drawn into.
    virtual bool present(IImage* image, uintptr_t windowId = 0, const core::rect<s32>* sourceRect = nullptr) = 0;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_I_IMAGE_PRESENTER_H
