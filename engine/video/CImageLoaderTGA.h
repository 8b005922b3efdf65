// Truevision TGA loader: uncompressed and run-length true colour, 16, 24 and 32 bits.
#ifndef TARN_VIDEO_C_IMAGE_LOADER_TGA_H
#define TARN_VIDEO_C_IMAGE_LOADER_TGA_H

#include "engine/video/IImageLoader.h"

namespace tarn {
namespace video {

class CImageLoaderTGA : public IImageLoader
{
public:
    bool acceptsFileName(const c8* fileName) const override;
    bool acceptsFileContent(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_C_IMAGE_LOADER_TGA_H
