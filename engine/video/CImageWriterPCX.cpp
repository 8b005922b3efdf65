// Writes run-length PCX files: 8 bits per pixel, three planes (red, green, blue) per scan
// line, no 256-colour palette.
#include "engine/video/CImageWriterPCX.h"

#include <vector>

#include "engine/video/imageFileHelpers.h"

namespace tarn {
namespace video {

namespace {

const u32 WRITTEN_PCX_HEADER_SIZE = 128;
const u32 MAX_RUN = 63;

// Run-length coder of one scan line; runs carry over from one plane to the next.
class CRunEncoder
{
public:
    explicit CRunEncoder(std::vector<u8>& out) : Out(out), Count(0), Value(0) {}

    void put(u8 value)
    {
        if (Count > 0 && value == Value && Count < MAX_RUN) {
            ++Count;
            return;
        }
        flush();
        Count = 1;
        Value = value;
    }

    // Values with both top bits set need a run byte even when they stand alone.
    void flush()
    {
        if (Count == 0)
            return;
        if (Count > 1 || Value > 191)
            Out.push_back((u8)(0xC0 | Count));
        Out.push_back(Value);
        Count = 0;
    }

private:
    std::vector<u8>& Out;
    u32 Count;
    u8 Value;
};

void fillHeader(u8* header, s32 width, s32 height, u16 bytesPerLine)
{
    header[0] = 10;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    writeLE16(header + 8, (u16)(width - 1));
    writeLE16(header + 10, (u16)(height - 1));
    writeLE16(header + 12, 300);
    writeLE16(header + 14, 300);
    header[65] = 3;
    writeLE16(header + 66, bytesPerLine);
    writeLE16(header + 68, 1);
    writeLE16(header + 70, 800);
    writeLE16(header + 72, 600);
}

} // namespace

bool CImageWriterPCX::isAWriteableFileExtension(const c8* fileName) const
{
    return nameContains(fileName, ".pcx");
}

bool CImageWriterPCX::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
    if (!file || !image)
        return false;
    const core::dimension2d<s32>& size = image->getDimension();
    // The header holds 16-bit coordinates.
    if (size.Width <= 0 || size.Height <= 0 || size.Width >= 0xFFFF || size.Height > 0xFFFF)
        return false;
    const bool oddWidth = (size.Width & 1) != 0;
    u8 header[WRITTEN_PCX_HEADER_SIZE] = {};
    fillHeader(header, size.Width, size.Height, (u16)(size.Width + (oddWidth ? 1 : 0)));
    if (!writeExactly(file, header, WRITTEN_PCX_HEADER_SIZE))
        return false;

    const void* pixels = image->lock();
    if (!pixels)
        return false;
    std::vector<u32> colors((size_t)size.Width);
    std::vector<u8> line;
    bool complete = true;
    for (s32 y = 0; y < size.Height && complete; ++y) {
        convertRowToARGB(image, pixels, y, colors.data());
        line.clear();
        CRunEncoder encoder(line);
        for (u32 shift : {16u, 8u, 0u}) {
            for (u32 color : colors)
                encoder.put((u8)(color >> shift));
            // Every plane line holds bytes-per-line bytes, which is even.
            if (oddWidth)
                encoder.put(0);
        }
        encoder.flush();
        complete = writeExactly(file, line.data(), (u32)line.size());
    }
    image->unlock();
    return complete;
}

} // namespace video
} // namespace tarn
