// Loader of Windows bitmaps: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or RLE.
#ifndef TARN_VIDEO_C_IMAGE_LOADER_BMP_H
#define TARN_VIDEO_C_IMAGE_LOADER_BMP_H

#include <vector>

#include "engine/video/IImageLoader.h"

namespace tarn {
namespace video {

class CImageLoaderBMP : public IImageLoader
{
public:
    bool acceptsFileName(const c8* fileName) const override;
    bool acceptsFileContent(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;

    // Decode RLE data into rows of lineBytes bytes (height rows in all); the rows start
    // with the bottom image row, as the file stores them. Runs that reach past the rows
    // are cut off.
    static std::vector<u8> decompress8BitRLE(const std::vector<u8>& compressed, u32 lineBytes, u32 height);
    static std::vector<u8> decompress4BitRLE(const std::vector<u8>& compressed, u32 lineBytes, u32 height);
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_C_IMAGE_LOADER_BMP_H
