// JPEG loader through libjpeg: the whole file is decoded from memory into RGB.
#ifndef TARN_VIDEO_C_IMAGE_LOADER_JPG_H
#define TARN_VIDEO_C_IMAGE_LOADER_JPG_H

#include "engine/video/IImageLoader.h"

namespace tarn {
namespace video {

class CImageLoaderJPG : public IImageLoader
{
public:
    bool acceptsFileName(const c8* fileName) const override;
    bool acceptsFileContent(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_C_IMAGE_LOADER_JPG_H
