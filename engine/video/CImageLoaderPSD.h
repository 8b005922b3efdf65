// Photoshop loader: 8-bit RGB documents, raw or run-length, merged image only.
#ifndef TARN_VIDEO_C_IMAGE_LOADER_PSD_H
#define TARN_VIDEO_C_IMAGE_LOADER_PSD_H

#include "engine/video/IImageLoader.h"

namespace tarn {
namespace video {

class CImageLoaderPSD : public IImageLoader
{
public:
    bool acceptsFileName(const c8* fileName) const override;
    bool acceptsFileContent(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_C_IMAGE_LOADER_PSD_H
