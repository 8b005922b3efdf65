// Memory files for the loader and writer tests.
#ifndef TARN_TESTS_VIDEO_IMAGE_TEST_FILES_H
#define TARN_TESTS_VIDEO_IMAGE_TEST_FILES_H

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>
#include <zlib.h>

#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "engine/video/IImageLoader.h"

namespace tarn {
namespace testing {

typedef std::vector<u8> Bytes;

// A write file that keeps what is written in memory and takes at most Capacity bytes.
class CMemoryWriteFile : public io::IWriteFile
{
public:
    explicit CMemoryWriteFile(const c8* name, size_t capacity = (size_t)-1) : Name(name), Capacity(capacity) {}

    s32 write(const void* buffer, u32 sizeToWrite) override
    {
        const size_t n = std::min((size_t)sizeToWrite, Capacity - Data.size());
        Data.insert(Data.end(), static_cast<const u8*>(buffer), static_cast<const u8*>(buffer) + n);
        return (s32)n;
    }
    bool seek(s32, bool) override { return false; }
    s32 getPos() const override { return (s32)Data.size(); }
    const c8* getFileName() const override { return Name.c_str(); }

    Bytes Data;

private:
    std::string Name;
    size_t Capacity;
};

// Loads bytes through loader; the caller drops the image (may be null).
inline video::IImage* loadFromBytes(const video::IImageLoader& loader, const Bytes& bytes,
                                    const c8* name = "test")
{
    u8* copy = new u8[bytes.size() + 1];
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    io::IReadFile* file = io::createMemoryReadFile(copy, (s32)bytes.size(), name, true);
    video::IImage* image = loader.loadImage(file);
    file->drop();
    return image;
}

inline void putLE16(Bytes& b, u32 v)
{
    b.push_back((u8)v);
    b.push_back((u8)(v >> 8));
}

inline void putLE32(Bytes& b, u32 v)
{
    putLE16(b, v & 0xFFFF);
    putLE16(b, v >> 16);
}

inline void putBE16(Bytes& b, u32 v)
{
    b.push_back((u8)(v >> 8));
    b.push_back((u8)v);
}

inline void putBE32(Bytes& b, u32 v)
{
    putBE16(b, v >> 16);
    putBE16(b, v & 0xFFFF);
}

inline void append(Bytes& b, std::initializer_list<u8> values)
{
    b.insert(b.end(), values);
}

inline const Bytes PngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Appends a PNG chunk with its length and checksum.
inline void appendPngChunk(Bytes& b, const c8* type, const Bytes& data)
{
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    putBE32(b, (u32)data.size());
    b.insert(b.end(), typed.begin(), typed.end());
    putBE32(b, (u32)crc32(0, typed.data(), (uInt)typed.size()));
}

} // namespace testing
} // namespace tarn

#endif // TARN_TESTS_VIDEO_IMAGE_TEST_FILES_H
