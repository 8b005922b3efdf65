// Photoshop loader. Numbers are big-endian. Only the merged image of 8-bit RGB documents is
// read; its channels are stored as planes, raw or run-length per row.
#include "engine/video/CImageLoaderPSD.h"

#include <cstring>
#include <vector>

#include "engine/core/tarnByteSwap.h"
#include "engine/core/tarnLog.h"
#include "engine/video/CImage.h"
#include "engine/video/imageFileHelpers.h"

namespace tarn {
namespace video {

namespace {

const u32 PSD_HEADER_SIZE = 26;
const u32 PSD_MODE_RGB = 3;

inline u16 readBE16(const u8* p)
{
    return byteSwap16(readLE16(p));
}

inline u32 readBE32(const u8* p)
{
    return byteSwap32(readLE32(p));
}

// Bit position of a channel's byte in the ARGB word, or -1 for a skipped channel.
s32 channelShift(u32 channel, u32 channelCount)
{
    switch (channel) {
    case 0: return 16;
    case 1: return 8;
    case 2: return 0;
    case 3: return channelCount == 4 ? 24 : -1;
    case 4: return 24;
    default: return -1;
    }
}

bool hasAlphaChannel(u32 channelCount)
{
    return channelCount == 4 || channelCount >= 5;
}

// Channels past the fifth never reach the image.
u32 usedChannelCount(u32 channelCount)
{
    return core::min_(channelCount, 5u);
}

void mergePlane(const u8* plane, size_t count, s32 shift, u32* words)
{
    for (size_t i = 0; i < count; ++i)
        words[i] |= (u32)plane[i] << shift;
}

// Skips a section introduced by its big-endian length.
bool skipSection(io::IReadFile* file)
{
    u8 length[4];
    if (!readExactly(file, length, 4))
        return false;
    const u32 bytes = readBE32(length);
    return bytes <= bytesLeft(file) && file->seek((s32)bytes, true);
}

// One row of signed-count runs: n >= 0 copies n + 1 bytes, -127..-1 repeats the next byte
// 1 - n times, -128 is nothing. Each byte goes into its word at shift; output beyond the
// row is cut off.
void decodeRLERow(const u8* in, size_t inBytes, u32* row, size_t width, s32 shift)
{
    size_t i = 0;
    size_t x = 0;
    while (i < inBytes) {
        const s8 n = (s8)in[i++];
        if (n >= 0) {
            const size_t count = core::min_((size_t)n + 1, inBytes - i);
            const size_t kept = core::min_(count, width - x);
            mergePlane(in + i, kept, shift, row + x);
            x += kept;
            i += count;
        } else if (n != -128 && i < inBytes) {
            const size_t kept = core::min_((size_t)(1 - n), width - x);
            const u32 value = (u32)in[i++] << shift;
            for (size_t k = 0; k < kept; ++k)
                row[x + k] |= value;
            x += kept;
        }
    }
}

// Raw planes: only the first three channels are read. Returns the number of pixels whose
// three channels were all read.
size_t readRawChannels(io::IReadFile* file, u32 channelCount, size_t pixels, u32* words)
{
    std::vector<u8> plane(pixels);
    for (u32 channel = 0; channel < 3 && channel < channelCount; ++channel) {
        const s32 read = file->read(plane.data(), (u32)pixels);
        const size_t got = read > 0 ? (size_t)read : 0;
        mergePlane(plane.data(), got, channelShift(channel, channelCount), words);
        if (got < pixels) {
            logTextWithHint("Error reading color channel\n", file->getFileName(), LOG_ERROR);
            return got;
        }
    }
    return pixels;
}

// The run-length rows of every channel: the byte count of each row (channel by channel,
// top to bottom) and all compressed bytes.
struct SRunLengthRows
{
    std::vector<u16> Counts;
    std::vector<u8> Data;
};

// Reads the rows; false when the file does not hold them, or holds too few bytes for the
// used channels to fill width x height pixels. Nothing is sized before the file is known
// to hold it.
bool readRunLengthRows(io::IReadFile* file, u32 channelCount, u32 width, u32 height, SRunLengthRows& rows)
{
    const size_t rowCount = (size_t)channelCount * height;
    if ((s64)rowCount * 2 > bytesLeft(file))
        return false;
    std::vector<u8> counts(rowCount * 2);
    if (!readExactly(file, counts.data(), (s64)counts.size()))
        return false;
    rows.Counts.resize(rowCount);
    size_t total = 0;
    size_t used = 0;
    const size_t usedRows = (size_t)usedChannelCount(channelCount) * height;
    for (size_t r = 0; r < rowCount; ++r) {
        rows.Counts[r] = readBE16(&counts[r * 2]);
        total += rows.Counts[r];
        if (r < usedRows)
            used += rows.Counts[r];
    }
    // A two-byte run gives at most 128 bytes of a row.
    const s64 leastUsed = leastRunLengthBytes(width, 128, 2) * height * core::max_(usedChannelCount(channelCount), 1u);
    if ((s64)total > bytesLeft(file) || (s64)used < leastUsed)
        return false;
    rows.Data.resize(total);
    return readExactly(file, rows.Data.data(), (s64)total);
}

// Decodes the rows of the channels that reach the image into the words.
void decodeRunLengthRows(const SRunLengthRows& rows, u32 channelCount, u32 width, u32 height, u32* words)
{
    size_t offset = 0;
    for (u32 channel = 0; channel < usedChannelCount(channelCount); ++channel) {
        const s32 shift = channelShift(channel, channelCount);
        for (u32 y = 0; y < height; ++y) {
            const size_t rowBytes = rows.Counts[(size_t)channel * height + y];
            if (shift >= 0)
                decodeRLERow(rows.Data.data() + offset, rowBytes, words + (size_t)y * width, width, shift);
            offset += rowBytes;
        }
    }
}

} // namespace

bool CImageLoaderPSD::acceptsFileName(const c8* fileName) const
{
    return nameContains(fileName, ".psd");
}

bool CImageLoaderPSD::acceptsFileContent(io::IReadFile* file) const
{
    u8 signature[4];
    return file && readExactly(file, signature, 4) && std::memcmp(signature, "8BPS", 4) == 0;
}

IImage* CImageLoaderPSD::loadImage(io::IReadFile* file) const
{
    u8 header[PSD_HEADER_SIZE];
    if (!readExactly(file, header, PSD_HEADER_SIZE) || std::memcmp(header, "8BPS", 4) != 0)
        return nullptr;
    const u32 version = readBE16(header + 4);
    const u32 channelCount = readBE16(header + 12);
    const u32 height = readBE32(header + 14);
    const u32 width = readBE32(header + 18);
    const u32 depth = readBE16(header + 22);
    const u32 mode = readBE16(header + 24);
    if (version != 1) {
        logTextWithHint("Unsupported PSD file version", file->getFileName(), LOG_ERROR);
        return nullptr;
    }
    if (mode != PSD_MODE_RGB || depth != 8) {
        logTextWithHint("Unsupported PSD color mode or depth.\n", file->getFileName(), LOG_ERROR);
        return nullptr;
    }
    const c8* const sectionErrors[] = {"Error seeking file pos to image resources.\n",
                                       "Error seeking file pos to layer and mask.\n",
                                       "Error seeking file pos to image data section.\n"};
    for (const c8* error : sectionErrors) {
        if (!skipSection(file)) {
            logTextWithHint(error, file->getFileName(), LOG_ERROR);
            return nullptr;
        }
    }
    u8 compressionBytes[2];
    const u32 compression = readExactly(file, compressionBytes, 2) ? readBE16(compressionBytes) : 0xFFFF;
    if (compression > 1) {
        logTextWithHint("Unsupported psd compression mode.\n", file->getFileName(), LOG_ERROR);
        return nullptr;
    }
    if (!isImageSizeAllowed(width, height, 4))
        return nullptr;
    SRunLengthRows rows;
    if (compression == 1 && !readRunLengthRows(file, channelCount, width, height, rows)) {
        logTextWithHint("Error reading rle rows\n", file->getFileName(), LOG_ERROR);
        return nullptr;
    }

    const size_t pixels = (size_t)width * height;
    u8* buffer = new u8[pixels * 4]();
    u32* words = reinterpret_cast<u32*>(buffer);
    size_t completePixels = pixels;
    bool alphaRead = false;
    if (compression == 0) {
        completePixels = readRawChannels(file, channelCount, pixels, words);
    } else {
        decodeRunLengthRows(rows, channelCount, width, height, words);
        alphaRead = hasAlphaChannel(channelCount);
    }
    // Pixels without an alpha channel are opaque; pixels a cut-short file did not fill are 0.
    for (size_t i = 0; i < pixels; ++i) {
        if (i >= completePixels)
            words[i] = 0;
        else if (!alphaRead)
            words[i] |= 0xFF000000u;
    }
    return new CImage(ECF_A8R8G8B8, core::dimension2d<s32>((s32)width, (s32)height), buffer, true, true);
}

} // namespace video
} // namespace tarn
