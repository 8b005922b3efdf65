#include "sound/CStdioFileReader.h"

#include "sound/wavrelPlatform.h"

#include <climits>

namespace wavrel {

CStdioFileReader::CStdioFileReader(const c8* fileName)
    : FileName(fileName ? fileName : ""), File(nullptr), Size(0)
{
    File = platform::openFileForReading(FileName.c_str());
    if (!File)
        return;
    std::fseek(File, 0, SEEK_END);
    const long end = std::ftell(File);
    std::fseek(File, 0, SEEK_SET);
    // Sizes are 32-bit here: a larger file reads as its first 2 GB.
    Size = end < 0 ? 0 : static_cast<s32>(end > INT_MAX ? INT_MAX : end);
}

CStdioFileReader::~CStdioFileReader()
{
    if (File)
        std::fclose(File);
}

s32 CStdioFileReader::read(void* buffer, s32 bytes)
{
    if (!File || bytes <= 0)
        return 0;
    return static_cast<s32>(std::fread(buffer, 1, static_cast<size_t>(bytes), File));
}

bool CStdioFileReader::seek(s32 position, bool relative)
{
    return File && std::fseek(File, position, relative ? SEEK_CUR : SEEK_SET) == 0;
}

s32 CStdioFileReader::getPosition() const
{
    return File ? static_cast<s32>(std::ftell(File)) : 0;
}

} // namespace wavrel
