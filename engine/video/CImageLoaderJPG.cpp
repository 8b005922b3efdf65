// JPEG loader through libjpeg. The whole file is read into memory and decoded from there
// into 8-bit RGB rows; fancy upsampling is off.
#include "engine/video/CImageLoaderJPG.h"

#include <cstring>
#include <vector>

#include "engine/video/CImage.h"
#include "engine/video/imageFileHelpers.h"
#include "engine/video/jpegErrorManager.h"

namespace tarn {
namespace video {

namespace {

// Handed to libjpeg when the data runs out, so that a truncated file ends as an image
// instead of a read past the buffer.
const JOCTET FAKE_EOI[2] = {0xFF, JPEG_EOI};

void initSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    WARNMS(cinfo, JWRN_JPEG_EOF);
    cinfo->src->next_input_byte = FAKE_EOI;
    cinfo->src->bytes_in_buffer = 2;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = cinfo->src;
    if ((size_t)count > source->bytes_in_buffer) {
        fillInputBuffer(cinfo);
        return;
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= (size_t)count;
}

void termSource(j_decompress_ptr) {}

// Decodes the JPEG in data into new RGB rows (new u8[]); null after a libjpeg error or
// for an image too large to hold. No C++ object with a destructor lives in this frame,
// as a libjpeg error leaves it through longjmp.
u8* decodeJPEG(const u8* data, size_t size, s32& width, s32& height)
{
    jpeg_decompress_struct cinfo;
    SJPEGErrorManager errors;
    u8* volatile output = nullptr;
    cinfo.err = initJPEGErrorManager(errors);
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete[] output;
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);

    jpeg_source_mgr source;
    source.init_source = initSource;
    source.fill_input_buffer = fillInputBuffer;
    source.skip_input_data = skipInputData;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = termSource;
    source.next_input_byte = data;
    source.bytes_in_buffer = size;
    cinfo.src = &source;

    jpeg_read_header(&cinfo, TRUE);
    // Checked before jpeg_start_decompress, which sizes its buffers from the header (a
    // progressive file gets whole-image coefficient buffers).
    if (!isImageSizeAllowed(cinfo.image_width, cinfo.image_height, 3)) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    cinfo.out_color_space = JCS_RGB;
    cinfo.out_color_components = 3;
    cinfo.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&cinfo);

    width = (s32)cinfo.output_width;
    height = (s32)cinfo.output_height;
    if (cinfo.output_components != 3 || !isImageSizeAllowed(width, height, 3)) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    const size_t rowBytes = (size_t)width * 3;
    output = new u8[rowBytes * (size_t)height];
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = output + rowBytes * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return output;
}

} // namespace

bool CImageLoaderJPG::acceptsFileName(const c8* fileName) const
{
    return nameContains(fileName, ".jpg");
}

bool CImageLoaderJPG::acceptsFileContent(io::IReadFile* file) const
{
    u8 header[10];
    if (!file || !readExactly(file, header, 10))
        return false;
    return std::memcmp(header + 6, "JFIF", 4) == 0 || std::memcmp(header + 6, "FIFJ", 4) == 0;
}

IImage* CImageLoaderJPG::loadImage(io::IReadFile* file) const
{
    std::vector<u8> data((size_t)bytesLeft(file));
    if (data.empty() || !readExactly(file, data.data(), (s64)data.size()))
        return nullptr;
    s32 width = 0;
    s32 height = 0;
    u8* rows = decodeJPEG(data.data(), data.size(), width, height);
    if (!rows)
        return nullptr;
    return new CImage(ECF_R8G8B8, core::dimension2d<s32>(width, height), rows, true, true);
}

} // namespace video
} // namespace tarn
