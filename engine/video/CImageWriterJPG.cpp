// Writes baseline JPEG files through libjpeg from 8-bit RGB rows. Output goes through a
// 4096-byte buffer; a short write is a libjpeg error and fails the write.
#include "engine/video/CImageWriterJPG.h"

#include <cstring>
#include <vector>

#include "engine/video/CFormatConverter.h"
#include "engine/video/imageFileHelpers.h"
#include "engine/video/jpegErrorManager.h"

namespace tarn {
namespace video {

namespace {

const u32 OUTPUT_BUFFER_SIZE = 4096;
const u32 DEFAULT_QUALITY = 75;

struct SDestination
{
    jpeg_destination_mgr Manager;
    io::IWriteFile* File;
    JOCTET Buffer[OUTPUT_BUFFER_SIZE];
};

void initDestination(j_compress_ptr cinfo)
{
    SDestination* dest = reinterpret_cast<SDestination*>(cinfo->dest);
    dest->Manager.next_output_byte = dest->Buffer;
    dest->Manager.free_in_buffer = OUTPUT_BUFFER_SIZE;
}

boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
    SDestination* dest = reinterpret_cast<SDestination*>(cinfo->dest);
    if (!writeExactly(dest->File, dest->Buffer, OUTPUT_BUFFER_SIZE))
        ERREXIT(cinfo, JERR_FILE_WRITE);
    initDestination(cinfo);
    return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
    SDestination* dest = reinterpret_cast<SDestination*>(cinfo->dest);
    const u32 used = OUTPUT_BUFFER_SIZE - (u32)dest->Manager.free_in_buffer;
    if (!writeExactly(dest->File, dest->Buffer, used))
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

typedef void (*RowToRGB)(const void* in, s32 count, void* out);

RowToRGB chooseRGBConverter(E_COLOR_FORMAT format)
{
    switch (format) {
    case ECF_A1R5G5B5: return CFormatConverter::convert_A1R5G5B5toR8G8B8;
    case ECF_R5G6B5: return CFormatConverter::convert_R5G6B5toR8G8B8;
    case ECF_R8G8B8: return CFormatConverter::convert_R8G8B8toR8G8B8;
    case ECF_A8R8G8B8: return CFormatConverter::convert_A8R8G8B8toR8G8B8;
    }
    return nullptr;
}

// Compresses the locked pixels; false after a libjpeg error (the message is logged). No
// C++ object with a destructor lives in this frame, as a libjpeg error leaves it through
// longjmp.
bool compress(io::IWriteFile* file, IImage* image, const u8* pixels, RowToRGB convert, u32 quality, u8* row)
{
    jpeg_compress_struct cinfo;
    SJPEGErrorManager errors;
    SDestination dest;
    cinfo.err = initJPEGErrorManager(errors);
    if (setjmp(errors.Jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    dest.Manager.init_destination = initDestination;
    dest.Manager.empty_output_buffer = emptyOutputBuffer;
    dest.Manager.term_destination = termDestination;
    dest.File = file;
    cinfo.dest = &dest.Manager;

    const core::dimension2d<s32>& size = image->getDimension();
    cinfo.image_width = (JDIMENSION)size.Width;
    cinfo.image_height = (JDIMENSION)size.Height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, (int)quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        convert(pixels + (size_t)cinfo.next_scanline * image->getPitch(), size.Width, row);
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

bool CImageWriterJPG::isAWriteableFileExtension(const c8* fileName) const
{
    return hasExactExtension(fileName, ".jpg", ".jpeg");
}

bool CImageWriterJPG::writeImage(io::IWriteFile* file, IImage* image, u32 quality) const
{
    if (!file || !image)
        return false;
    const RowToRGB convert = chooseRGBConverter(image->getColorFormat());
    const core::dimension2d<s32>& size = image->getDimension();
    if (!convert || size.Width <= 0 || size.Height <= 0)
        return false;
    const u8* pixels = static_cast<const u8*>(image->lock());
    if (!pixels)
        return false;
    std::vector<u8> row((size_t)size.Width * 3);
    const bool written = compress(file, image, pixels, convert, quality ? quality : DEFAULT_QUALITY, row.data());
    image->unlock();
    return written;
}

} // namespace video
} // namespace tarn
