#include "player/tools/CByteWriteFile.h"

#include <cstring>

using namespace tarn;

s32 CByteWriteFile::write(const void* buffer, u32 sizeToWrite)
{
    if (Position + sizeToWrite > Bytes.size())
        Bytes.resize(Position + sizeToWrite);
    if (sizeToWrite > 0)
        std::memcpy(Bytes.data() + Position, buffer, sizeToWrite);
    Position += sizeToWrite;
    return static_cast<s32>(sizeToWrite);
}

bool CByteWriteFile::seek(s32 finalPos, bool relativeMovement)
{
    const s64 target = static_cast<s64>(finalPos) + (relativeMovement ? static_cast<s64>(Position) : 0);
    if (target < 0 || target > static_cast<s64>(Bytes.size()))
        return false;
    Position = static_cast<std::size_t>(target);
    return true;
}
