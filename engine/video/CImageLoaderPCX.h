// PCX loader: 1-, 4- and 8-bit palette images and 24-bit three-plane images.
#ifndef TARN_VIDEO_C_IMAGE_LOADER_PCX_H
#define TARN_VIDEO_C_IMAGE_LOADER_PCX_H

#include "engine/video/IImageLoader.h"

namespace tarn {
namespace video {

class CImageLoaderPCX : public IImageLoader
{
public:
    bool acceptsFileName(const c8* fileName) const override;
    bool acceptsFileContent(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_C_IMAGE_LOADER_PCX_H
