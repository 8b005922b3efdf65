// Portable bitmap, grey map and pixmap loader (P1 to P6). Headers are whitespace-separated
// tokens with '#' comments; samples are used as they are, not scaled by the maximum value. A
// binary raster (P4 to P6) starts after exactly one whitespace byte behind the header's last
// token, so its first bytes may be whitespace too.
#include "engine/video/CImageLoaderPPM.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/numberParsing.h"
#include "engine/video/CFormatConverter.h"
#include "engine/video/CImage.h"
#include "engine/video/imageFileHelpers.h"

namespace tarn {
namespace video {

namespace {

bool isWhitespace(u8 c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

// Tokens over the file's bytes held in memory.
class CTokenReader
{
public:
    explicit CTokenReader(const std::vector<u8>& bytes) : Bytes(bytes), Pos(0) {}

    size_t remaining() const { return Bytes.size() - Pos; }

    const u8* current() const { return Bytes.data() + Pos; }

    // Skips whitespace and comments up to the first other byte.
    void skipToNextToken()
    {
        while (Pos < Bytes.size()) {
            if (Bytes[Pos] == '#')
                skipComment();
            else if (isWhitespace(Bytes[Pos]))
                ++Pos;
            else
                return;
        }
    }

    // A run of other bytes up to the next whitespace; a '#' inside it skips a comment and
    // the token continues after it.
    std::string nextToken()
    {
        skipToNextToken();
        std::string token;
        while (Pos < Bytes.size() && !isWhitespace(Bytes[Pos])) {
            if (Bytes[Pos] == '#')
                skipComment();
            else
                token += (c8)Bytes[Pos++];
        }
        return token;
    }

    s32 nextNumber() { return core::parseDecimalInt(nextToken().c_str()); }

    // Moves to the raster: behind the one whitespace byte that ends a binary header, to the
    // first sample's token of a text one; false when a binary header has no such byte.
    bool skipToRaster(bool binary)
    {
        if (!binary) {
            skipToNextToken();
            return true;
        }
        if (Pos >= Bytes.size() || !isWhitespace(Bytes[Pos]))
            return false;
        ++Pos;
        return true;
    }

    void skip(size_t count) { Pos += count; }

private:
    // A comment runs to the end of the line; the line end belongs to it, so a token
    // interrupted by a comment continues on the next line.
    void skipComment()
    {
        while (Pos < Bytes.size() && Bytes[Pos] != '\n' && Bytes[Pos] != '\r')
            ++Pos;
        if (Pos < Bytes.size())
            ++Pos;
    }

    const std::vector<u8>& Bytes;
    size_t Pos;
};

IImage* loadBitmap(CTokenReader& reader, s32 width, s32 height, bool binary)
{
    if (!reader.skipToRaster(binary))
        return nullptr;
    const size_t lineBytes = ((size_t)width + 7) / 8;
    const size_t bytes = lineBytes * (size_t)height;
    if (reader.remaining() < (binary ? bytes : 2 * (size_t)width * height))
        return nullptr;
    std::vector<u8> bits(bytes, 0);
    if (binary) {
        std::copy(reader.current(), reader.current() + bytes, bits.begin());
    } else {
        for (s32 y = 0; y < height; ++y)
            for (s32 x = 0; x < width; ++x)
                if (reader.nextToken() == "1")
                    bits[y * lineBytes + (x >> 3)] |= (u8)(0x80 >> (x & 7));
    }
    CImage* image = new CImage(ECF_A1R5G5B5, core::dimension2d<s32>(width, height));
    CFormatConverter::convert1BitTo16Bit(bits.data(), (u16*)image->lock(), width, height);
    image->unlock();
    return image;
}

// Grey maps (samplesPerPixel 1) and colour maps (3) become opaque A8R8G8B8 images.
IImage* loadSamples(CTokenReader& reader, s32 width, s32 height, bool binary, u32 samplesPerPixel)
{
    if ((u32)reader.nextNumber() > 255 || !reader.skipToRaster(binary))
        return nullptr;
    const size_t samples = (size_t)width * height * samplesPerPixel;
    if (reader.remaining() < (binary ? samples : 2 * samples))
        return nullptr;
    CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(width, height));
    u32* out = static_cast<u32*>(image->lock());
    const u8* in = reader.current();
    for (size_t i = 0; i < (size_t)width * height; ++i) {
        u32 rgb[3];
        for (u32 s = 0; s < samplesPerPixel; ++s)
            rgb[s] = binary ? *in++ : (u32)reader.nextNumber();
        if (samplesPerPixel == 1)
            rgb[1] = rgb[2] = rgb[0];
        out[i] = SColor(255, rgb[0], rgb[1], rgb[2]).color;
    }
    image->unlock();
    return image;
}

} // namespace

bool CImageLoaderPPM::acceptsFileName(const c8* fileName) const
{
    return nameContains(fileName, ".ppm") || nameContains(fileName, ".pgm") || nameContains(fileName, ".pbm");
}

bool CImageLoaderPPM::acceptsFileContent(io::IReadFile* file) const
{
    u8 id[2];
    return file && readExactly(file, id, 2) && id[0] == 'P' && id[1] >= '1' && id[1] <= '6';
}

IImage* CImageLoaderPPM::loadImage(io::IReadFile* file) const
{
    if (file->getSize() <= 11)
        return nullptr;
    std::vector<u8> bytes((size_t)bytesLeft(file));
    if (!readExactly(file, bytes.data(), (s64)bytes.size()) || bytes.size() < 2 || bytes[0] != 'P' || bytes[1] < '1'
        || bytes[1] > '6')
        return nullptr;
    const u32 kind = bytes[1] - '0';
    const bool binary = kind >= 4;
    CTokenReader reader(bytes);
    reader.skip(2);
    const s32 width = reader.nextNumber();
    const s32 height = reader.nextNumber();
    if (!isImageSizeAllowed(width, height, 4))
        return nullptr;
    switch (kind) {
    case 1:
    case 4:
        return loadBitmap(reader, width, height, binary);
    case 2:
    case 5:
        return loadSamples(reader, width, height, binary, 1);
    default:
        return loadSamples(reader, width, height, binary, 3);
    }
}

} // namespace video
} // namespace tarn
