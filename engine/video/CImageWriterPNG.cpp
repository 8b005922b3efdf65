// Writes 8-bit PNG files through libpng: RGB for images without alpha, RGBA for A1R5G5B5
// and A8R8G8B8 images.
#include "engine/video/CImageWriterPNG.h"

#include <vector>

#include "engine/core/tarnLog.h"
#include "engine/video/CFormatConverter.h"
#include "engine/video/imageFileHelpers.h"
#include "engine/video/pngErrorHandling.h"

namespace tarn {
namespace video {

namespace {

void writeThroughFile(png_structp png, png_bytep data, png_size_t length)
{
    io::IWriteFile* file = static_cast<io::IWriteFile*>(png_get_io_ptr(png));
    if (length > 0x7FFFFFFF || !writeExactly(file, data, (u32)length))
        png_error(png, "Write Error");
}

// Runs libpng over the prepared rows; false after a libpng error. No C++ object with a
// destructor lives in this frame, as a libpng error leaves it through longjmp.
bool writePng(png_structp png, png_infop info, io::IWriteFile* file, const core::dimension2d<s32>& size, bool alpha,
              png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, file, writeThroughFile, nullptr);
    png_set_IHDR(png, info, (png_uint_32)size.Width, (png_uint_32)size.Height, 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows);
    // The 32-bit rows hold blue, green, red, alpha.
    png_write_png(png, info, alpha ? PNG_TRANSFORM_BGR : PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

} // namespace

bool CImageWriterPNG::isAWriteableFileExtension(const c8* fileName) const
{
    return nameContains(fileName, ".png");
}

bool CImageWriterPNG::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
    if (!file || !image)
        return false;
    const core::dimension2d<s32>& size = image->getDimension();
    const E_COLOR_FORMAT format = image->getColorFormat();
    const void* pixels = image->lock();
    if (!pixels || size.Width <= 0 || size.Height <= 0 || (u32)format > ECF_A8R8G8B8) {
        image->unlock();
        return false;
    }

    const bool alpha = format == ECF_A1R5G5B5 || format == ECF_A8R8G8B8;
    const E_COLOR_FORMAT rowFormat = alpha ? ECF_A8R8G8B8 : ECF_R8G8B8;
    const size_t rowBytes = (size_t)size.Width * (alpha ? 4 : 3);
    std::vector<u8> buffer(rowBytes * (size_t)size.Height);
    std::vector<png_bytep> rows((size_t)size.Height);
    for (s32 y = 0; y < size.Height; ++y) {
        rows[(size_t)y] = &buffer[rowBytes * (size_t)y];
        CFormatConverter::convertByFormat(static_cast<const u8*>(pixels) + (size_t)y * image->getPitch(), format,
                                          size.Width, rows[(size_t)y], rowFormat);
    }
    image->unlock();

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngErrorHandler, pngWarningHandler);
    if (!png) {
        logTextWithHint("PNGWriter: Internal PNG create write struct failure\n", file->getFileName(), LOG_ERROR);
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        logTextWithHint("PNGWriter: Internal PNG create info struct failure\n", file->getFileName(), LOG_ERROR);
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const bool written = writePng(png, info, file, size, alpha, rows.data());
    png_destroy_write_struct(&png, &info);
    return written;
}

} // namespace video
} // namespace tarn
