// Checks shared by the image loaders and writers. Every size, count and offset in an image
// file is untrusted; these keep the products in 64 bits and bound what a file may ask for.
#ifndef TARN_VIDEO_IMAGE_FILE_HELPERS_H
#define TARN_VIDEO_IMAGE_FILE_HELPERS_H

#include <cstring>

#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "engine/video/CFormatConverter.h"

namespace tarn {
namespace video {

// Largest pixel storage a file may ask for (256 MiB); it also keeps Pitch x Height in 32 bits.
const s64 MAX_IMAGE_BYTES = s64(1) << 28;

// While one lives, the images read on its thread are held to its smaller limit of pixel
// storage, and it tells whether one was refused for it.
class CImageSizeLimit
{
public:
    explicit CImageSizeLimit(s64 bytes) : Outer(Bytes), OuterPassed(Passed)
    {
        Bytes = bytes < Bytes ? bytes : Bytes;
        Passed = false;
    }
    ~CImageSizeLimit()
    {
        Bytes = Outer;
        Passed = OuterPassed;
    }
    CImageSizeLimit(const CImageSizeLimit&) = delete;
    CImageSizeLimit& operator=(const CImageSizeLimit&) = delete;

    bool passed() const { return Passed; }
    static s64 bytes() { return Bytes; }
    static void tellPassed() { Passed = true; }

private:
    static inline thread_local s64 Bytes = MAX_IMAGE_BYTES;
    static inline thread_local bool Passed = false;
    s64 Outer;
    bool OuterPassed;
};

// Whether a width x height image of bytesPerPixel bytes is positive and within the limit. One
// past it, however far, is refused for its size, which the limit's holder is told; the
// loaders ask this from the header, before anything else about the file.
inline bool isImageSizeAllowed(s64 width, s64 height, s64 bytesPerPixel)
{
    if (width <= 0 || height <= 0)
        return false;
    if (width <= MAX_IMAGE_BYTES && height <= MAX_IMAGE_BYTES
        && width * height * bytesPerPixel <= CImageSizeLimit::bytes())
        return true;
    CImageSizeLimit::tellPassed();
    return false;
}

// Little-endian numbers in a header read as bytes.
inline u16 readLE16(const u8* p)
{
    return (u16)(p[0] | (p[1] << 8));
}

inline u32 readLE32(const u8* p)
{
    return (u32)p[0] | ((u32)p[1] << 8) | ((u32)p[2] << 16) | ((u32)p[3] << 24);
}

inline void writeLE16(u8* p, u16 v)
{
    p[0] = (u8)v;
    p[1] = (u8)(v >> 8);
}

inline void writeLE32(u8* p, u32 v)
{
    writeLE16(p, (u16)v);
    writeLE16(p + 2, (u16)(v >> 16));
}

// Reads exactly count bytes; false on a short read (or a count outside the s32 range).
inline bool readExactly(io::IReadFile* file, void* buffer, s64 count)
{
    if (count < 0 || count > 0x7FFFFFFF)
        return false;
    return file->read(buffer, (u32)count) == (s32)count;
}

// Bytes between the current position and the end of the file.
inline s64 bytesLeft(const io::IReadFile* file)
{
    const s64 left = (s64)file->getSize() - file->getPos();
    return left > 0 ? left : 0;
}

inline bool writeExactly(io::IWriteFile* file, const void* buffer, u32 count)
{
    return file->write(buffer, count) == (s32)count;
}

// The fewest bytes in which run-length packets give count units, when one packet of
// packetBytes bytes gives at most runLength units. A file that holds fewer cannot fill the
// image it claims.
inline s64 leastRunLengthBytes(s64 count, s64 runLength, s64 packetBytes)
{
    return (count + runLength - 1) / runLength * packetBytes;
}

// Row y of a locked image as ARGB words, the colours getPixel reports.
inline void convertRowToARGB(const IImage* image, const void* pixels, s32 y, u32* out)
{
    const u8* row = static_cast<const u8*>(pixels) + (size_t)y * image->getPitch();
    CFormatConverter::convertByFormat(row, image->getColorFormat(), image->getDimension().Width, out, ECF_A8R8G8B8);
}

// Whether the text from the last '.' of fileName is exactly one of the extensions.
inline bool hasExactExtension(const c8* fileName, const c8* first, const c8* second)
{
    const c8* dot = fileName ? std::strrchr(fileName, '.') : nullptr;
    return dot && (std::strcmp(dot, first) == 0 || std::strcmp(dot, second) == 0);
}

inline bool nameContains(const c8* fileName, const c8* part)
{
    return fileName && std::strstr(fileName, part) != nullptr;
}

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_IMAGE_FILE_HELPERS_H
