// Portable pixmap loader: bitmaps, grey maps and colour maps in text and binary form.
#ifndef TARN_VIDEO_C_IMAGE_LOADER_PPM_H
#define TARN_VIDEO_C_IMAGE_LOADER_PPM_H

#include "engine/video/IImageLoader.h"

namespace tarn {
namespace video {

class CImageLoaderPPM : public IImageLoader
{
public:
    bool acceptsFileName(const c8* fileName) const override;
    bool acceptsFileContent(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_C_IMAGE_LOADER_PPM_H
