#include "engine/io/CMemoryReadFile.h"

#include <cstring>

namespace tarn {
namespace io {

CMemoryReadFile::CMemoryReadFile(const void* memory, s32 length, const c8* fileName,
                                 bool deleteMemoryWhenDropped)
    : Buffer(memory), Length(length < 0 ? 0 : length), Pos(0), Filename(fileName),
      DeleteMemoryWhenDropped(deleteMemoryWhenDropped)
{
}

CMemoryReadFile::~CMemoryReadFile()
{
    if (DeleteMemoryWhenDropped)
        delete[] static_cast<const u8*>(Buffer);
}

s32 CMemoryReadFile::read(void* buffer, u32 sizeToRead)
{
    s64 count = sizeToRead;
    if (Pos + count > Length)
        count = Length - Pos;
    if (count <= 0)
        return 0;
    std::memcpy(buffer, static_cast<const u8*>(Buffer) + Pos, static_cast<std::size_t>(count));
    Pos += static_cast<s32>(count);
    return static_cast<s32>(count);
}

bool CMemoryReadFile::seek(s32 finalPos, bool relativeMovement)
{
    const s64 target = relativeMovement ? static_cast<s64>(Pos) + finalPos : finalPos;
    if (target < 0 || target > Length)
        return false;
    Pos = static_cast<s32>(target);
    return true;
}

s32 CMemoryReadFile::getSize() const
{
    return Length;
}

s32 CMemoryReadFile::getPos() const
{
    return Pos;
}

const c8* CMemoryReadFile::getFileName() const
{
    return Filename.c_str();
}

IReadFile* createMemoryReadFile(void* memory, s32 size, const c8* fileName,
                                bool deleteMemoryWhenDropped)
{
    return new CMemoryReadFile(memory, size, fileName, deleteMemoryWhenDropped);
}

} // namespace io
} // namespace tarn
