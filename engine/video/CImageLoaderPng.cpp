// PNG loader through libpng. Palettes, low bit depths, transparency chunks, 16-bit samples
// and grey are all expanded to 8-bit RGB (or RGBA, stored as blue, green, red, alpha).
#include "engine/video/CImageLoaderPng.h"

#include <cstring>

#include "engine/core/tarnLog.h"
#include "engine/video/CImage.h"
#include "engine/video/imageFileHelpers.h"
#include "engine/video/pngErrorHandling.h"

namespace tarn {
namespace video {

namespace {

const u32 PNG_SIGNATURE_SIZE = 8;

void readThroughFile(png_structp png, png_bytep data, png_size_t length)
{
    io::IReadFile* file = static_cast<io::IReadFile*>(png_get_io_ptr(png));
    if (length > 0x7FFFFFFF || file->read(data, (u32)length) != (s32)length)
        png_error(png, "Read Error");
}

// Deflate gives at most 1032 bytes for one, so a file smaller than that share of the rows
// its header announces (each with its filter byte) cannot hold them.
bool fileCanHoldRows(png_structp png, png_infop info, const io::IReadFile* file)
{
    const s64 rowsBytes = ((s64)png_get_rowbytes(png, info) + 1) * png_get_image_height(png, info);
    return (s64)file->getSize() * 1032 >= rowsBytes;
}

void setTransformations(png_structp png, png_infop info)
{
    const png_byte colorType = png_get_color_type(png, info);
    const png_byte bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (bitDepth < 8) {
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_expand_gray_1_2_4_to_8(png);
        else
            png_set_packing(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB_ALPHA)
        png_set_bgr(png);
}

// Reads the image after the signature; null after a libpng error. No C++ object with a
// destructor lives in this frame, as a libpng error leaves it through longjmp.
CImage* readPng(png_structp png, png_infop info, io::IReadFile* file)
{
    CImage* volatile image = nullptr;
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        delete[] rows;
        if (image)
            image->drop();
        return nullptr;
    }
    png_set_read_fn(png, file, readThroughFile);
    png_set_sig_bytes(png, PNG_SIGNATURE_SIZE);
    png_read_info(png, info);
    const u32 width = png_get_image_width(png, info);
    const u32 height = png_get_image_height(png, info);
    if (!isImageSizeAllowed(width, height, 4) || !fileCanHoldRows(png, info, file))
        return nullptr;
    setTransformations(png, info);

    const bool alpha = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB_ALPHA;
    if (png_get_bit_depth(png, info) != 8 || png_get_rowbytes(png, info) != width * (alpha ? 4u : 3u))
        return nullptr;
    image = new CImage(alpha ? ECF_A8R8G8B8 : ECF_R8G8B8, core::dimension2d<s32>((s32)width, (s32)height));
    rows = new png_bytep[height];
    u8* pixels = static_cast<u8*>(image->lock());
    for (u32 y = 0; y < height; ++y)
        rows[y] = pixels + (size_t)y * image->getPitch();
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    image->unlock();
    delete[] rows;
    return image;
}

} // namespace

bool CImageLoaderPng::acceptsFileName(const c8* fileName) const
{
    return hasExactExtension(fileName, ".PNG", ".png");
}

bool CImageLoaderPng::acceptsFileContent(io::IReadFile* file) const
{
    png_byte signature[PNG_SIGNATURE_SIZE];
    return file && readExactly(file, signature, PNG_SIGNATURE_SIZE)
           && png_sig_cmp(signature, 0, PNG_SIGNATURE_SIZE) == 0;
}

IImage* CImageLoaderPng::loadImage(io::IReadFile* file) const
{
    if (!file)
        return nullptr;
    png_byte signature[PNG_SIGNATURE_SIZE];
    if (!readExactly(file, signature, PNG_SIGNATURE_SIZE)) {
        logTextWithHint("LOAD PNG: can't read file\n", file->getFileName(), LOG_ERROR);
        return nullptr;
    }
    if (png_sig_cmp(signature, 0, PNG_SIGNATURE_SIZE) != 0) {
        logTextWithHint("LOAD PNG: not really a png\n", file->getFileName(), LOG_ERROR);
        return nullptr;
    }
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngErrorHandler, pngWarningHandler);
    if (!png) {
        logTextWithHint("LOAD PNG: Internal PNG create read struct failure\n", file->getFileName(), LOG_ERROR);
        return nullptr;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        logTextWithHint("LOAD PNG: Internal PNG create info struct failure\n", file->getFileName(), LOG_ERROR);
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    CImage* image = readPng(png, info, file);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

} // namespace video
} // namespace tarn
