#include "sound/CStdioFileReader.h"

#include "sound/wavrelPlatform.h"

#include <atomic>
#include <climits>

namespace wavrel {

namespace {

constexpr size_t BUFFER_BYTES = 8192;

std::atomic<s32> OpenFileBound{256};
std::atomic<s32> OpenFiles{0};

// Takes one of the bound's places; false when none is free.
bool takeOpenFilePlace()
{
    if (OpenFiles.fetch_add(1) < OpenFileBound.load())
        return true;
    OpenFiles.fetch_sub(1);
    return false;
}

} // namespace

// The buffer comes first: a reader that cannot have it takes no place and opens nothing.
CStdioFileReader::CStdioFileReader(const c8* fileName)
    : FileName(fileName ? fileName : ""), File(nullptr), Size(0), Buffer(new c8[BUFFER_BYTES])
{
    if (!takeOpenFilePlace())
        return;
    File = platform::openFileForReading(FileName.c_str());
    if (!File) {
        OpenFiles.fetch_sub(1);
        return;
    }
    std::setvbuf(File, Buffer.get(), _IOFBF, BUFFER_BYTES);
    std::fseek(File, 0, SEEK_END);
    const long end = std::ftell(File);
    std::fseek(File, 0, SEEK_SET);
    // Sizes are 32-bit here: a larger file reads as its first 2 GB.
    Size = end < 0 ? 0 : static_cast<s32>(end > INT_MAX ? INT_MAX : end);
}

CStdioFileReader::~CStdioFileReader()
{
    if (!File)
        return;
    std::fclose(File);
    OpenFiles.fetch_sub(1);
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

void CStdioFileReader::setOpenFileBound(s32 files)
{
    OpenFileBound.store(files);
}

bool CStdioFileReader::hasRoomForAnotherFile()
{
    return OpenFiles.load() < OpenFileBound.load();
}

} // namespace wavrel
