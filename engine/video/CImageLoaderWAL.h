// Quake 2 texture loader: 8-bit indices into the built-in texture palette; only by name.
#ifndef TARN_VIDEO_C_IMAGE_LOADER_WAL_H
#define TARN_VIDEO_C_IMAGE_LOADER_WAL_H

#include "engine/video/IImageLoader.h"

namespace tarn {
namespace video {

class CImageLoaderWAL : public IImageLoader
{
public:
    bool acceptsFileName(const c8* fileName) const override;
    bool acceptsFileContent(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_C_IMAGE_LOADER_WAL_H
