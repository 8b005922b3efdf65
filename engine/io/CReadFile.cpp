#include "engine/io/CReadFile.h"

#include "engine/io/CFileWait.h"
#include "engine/io/diskFile.h"
#include "engine/io/ioPlatform.h"
#include "engine/io/utfConversion.h"

#include <cerrno>


namespace tarn {
namespace io {

CReadFile::CReadFile(const c8* fileName)
    : File(nullptr), FileSize(0), Filename(fileName)
{
    FilenameW = core::fromUTF8(Filename);
    openFile();
}

CReadFile::CReadFile(const wchar_t* fileName)
    : File(nullptr), FileSize(0), FilenameW(fileName)
{
    Filename = FilenameW.c_str();
    openFile();
}

CReadFile::~CReadFile()
{
    if (File)
        std::fclose(File);
}

void CReadFile::openFile()
{
    if (Filename.size() == 0)
        return;
    const core::stringc name = core::toUTF8(FilenameW);
    const bool mayWait = mayFileWait();
    File = mayWait ? platform::openFile(name.c_str(), "rb") : platform::openRegularFile(name.c_str());
    if (!File && !mayWait && errno == EPERM)
        tellFileRefused(name.c_str());
    if (!File)
        return;
    FileSize = diskFile::measureSize(File);
    Interruptible = platform::isInterruptible(File);
}

namespace {

// Whether a read that stopped short was cut short by an interrupt and the wait goes on; the
// stream's error is cleared then. Nothing read is lost: the stream keeps what came before.
bool readsOn(std::FILE* file, const CFileWait& wait)
{
    if (!std::ferror(file) || !wait.triesAgain())
        return false;
    std::clearerr(file);
    return true;
}

} // namespace

s32 CReadFile::read(void* buffer, u32 sizeToRead)
{
    if (!File)
        return 0;
    if (!Interruptible)
        return static_cast<s32>(std::fread(buffer, 1, sizeToRead, File));
    return readWaiting(static_cast<c8*>(buffer), sizeToRead);
}

// A pipe's read waits for its writer. One given up ends the pipe: a trickling writer would
// otherwise hold every later read of a stopped reader until its next byte.
s32 CReadFile::readWaiting(c8* bytes, u32 sizeToRead)
{
    if (Ended)
        return 0;
    const CFileWait wait;
    std::size_t done = 0;
    do {
        platform::forgetInterruption();
        done += std::fread(bytes + done, 1, sizeToRead - done, File);
    } while (done < sizeToRead && readsOn(File, wait));
    Ended = std::ferror(File) != 0;
    return static_cast<s32>(done);
}

bool CReadFile::seek(s32 finalPos, bool relativeMovement)
{
    return diskFile::seek(File, finalPos, relativeMovement);
}

s32 CReadFile::getSize() const
{
    return FileSize;
}

s32 CReadFile::getPos() const
{
    return diskFile::position(File);
}

const c8* CReadFile::getFileName() const
{
    return Filename.c_str();
}

bool CReadFile::isOpen() const
{
    return File != nullptr;
}

const wchar_t* CReadFile::getFileNameW() const
{
    return FilenameW.c_str();
}

namespace {

// errno keeps the open's reason past the drop, for callers that tell the user why.
IReadFile* openedOrNull(CReadFile* file)
{
    if (file->isOpen())
        return file;
    const int reason = errno;
    file->drop();
    errno = reason;
    return nullptr;
}

} // namespace

IReadFile* createReadFile(const c8* fileName)
{
    return openedOrNull(new CReadFile(fileName));
}

IReadFile* createReadFile(const wchar_t* fileName)
{
    return openedOrNull(new CReadFile(fileName));
}

} // namespace io
} // namespace tarn
