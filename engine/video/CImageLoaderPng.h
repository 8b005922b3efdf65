// PNG loader through libpng: every colour type becomes 8-bit RGB, or RGBA with alpha.
#ifndef TARN_VIDEO_C_IMAGE_LOADER_PNG_H
#define TARN_VIDEO_C_IMAGE_LOADER_PNG_H

#include "engine/video/IImageLoader.h"

namespace tarn {
namespace video {

class CImageLoaderPng : public IImageLoader
{
public:
    bool acceptsFileName(const c8* fileName) const override;
    bool acceptsFileContent(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_C_IMAGE_LOADER_PNG_H
