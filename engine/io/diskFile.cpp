#include "engine/io/diskFile.h"

#include <climits>

namespace tarn {
namespace io {
namespace diskFile {

s32 measureSize(std::FILE* file)
{
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (size < 0)
        return 0;
    return size > INT_MAX ? INT_MAX : static_cast<s32>(size);
}

bool seek(std::FILE* file, s32 finalPos, bool relativeMovement)
{
    if (!file)
        return false;
    return std::fseek(file, finalPos, relativeMovement ? SEEK_CUR : SEEK_SET) == 0;
}

s32 position(std::FILE* file)
{
    if (!file)
        return 0;
    return static_cast<s32>(std::ftell(file));
}

} // namespace diskFile
} // namespace io
} // namespace tarn
