#include "sound/CMemoryFileReader.h"

#include <cstring>

namespace wavrel {

CMemoryFileReader::CMemoryFileReader(const void* data, s32 size, const c8* fileName,
                                     bool freeWhenDropped)
    : Data(static_cast<const u8*>(data)), Size(data && size > 0 ? size : 0), Position(0),
      FileName(fileName ? fileName : ""), FreeWhenDropped(freeWhenDropped)
{
}

CMemoryFileReader::~CMemoryFileReader()
{
    if (FreeWhenDropped)
        delete[] Data;
}

s32 CMemoryFileReader::read(void* buffer, s32 bytes)
{
    const s32 available = Size - Position;
    const s32 count = bytes < available ? bytes : available;
    if (count <= 0)
        return 0;
    std::memcpy(buffer, Data + Position, static_cast<size_t>(count));
    Position += count;
    return count;
}

bool CMemoryFileReader::seek(s32 position, bool relative)
{
    // 64-bit sum: a huge relative offset must not wrap around to a valid position.
    const s64 target = static_cast<s64>(position) + (relative ? Position : 0);
    if (target < 0 || target > Size)
        return false;
    Position = static_cast<s32>(target);
    return true;
}

} // namespace wavrel
