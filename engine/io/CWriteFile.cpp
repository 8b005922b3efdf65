#include "engine/io/CWriteFile.h"

#include "engine/io/CFileWait.h"
#include "engine/io/diskFile.h"
#include "engine/io/ioPlatform.h"
#include "engine/io/utfConversion.h"

namespace tarn {
namespace io {

CWriteFile::CWriteFile(const c8* fileName, bool append)
    : Filename(fileName), File(nullptr)
{
    FilenameW = core::fromUTF8(Filename);
    openFile(append);
}

CWriteFile::CWriteFile(const wchar_t* fileName, bool append)
    : FilenameW(fileName), File(nullptr)
{
    Filename = core::toUTF8(FilenameW);
    openFile(append);
}

CWriteFile::~CWriteFile()
{
    if (File)
        std::fclose(File);
}

void CWriteFile::openFile(bool append)
{
    if (FilenameW.size() == 0)
        return;
    File = platform::openFile(core::toUTF8(FilenameW).c_str(), append ? "ab" : "wb");
    if (!File)
        return;
    Interruptible = platform::isInterruptible(File);
    // The position starts at 0; in append mode every write still goes to the end.
    diskFile::seek(File, 0, false);
}

s32 CWriteFile::write(const void* buffer, u32 sizeToWrite)
{
    if (!File)
        return 0;
    if (!Interruptible)
        return static_cast<s32>(std::fwrite(buffer, 1, sizeToWrite, File));
    return writeWaiting(static_cast<const c8*>(buffer), sizeToWrite);
}

// A pipe's write waits for its reader. The writes go straight to the file, so that what one
// wrote before an interrupt cut it short is known, and closing the file writes nothing more.
s32 CWriteFile::writeWaiting(const c8* bytes, u32 sizeToWrite)
{
    const CFileWait wait;
    std::size_t done = 0;
    do
        done += platform::writeStraight(File, bytes + done, sizeToWrite - done);
    while (done < sizeToWrite && wait.triesAgain());
    return static_cast<s32>(done);
}

bool CWriteFile::seek(s32 finalPos, bool relativeMovement)
{
    return diskFile::seek(File, finalPos, relativeMovement);
}

s32 CWriteFile::getPos() const
{
    return diskFile::position(File);
}

const c8* CWriteFile::getFileName() const
{
    return Filename.c_str();
}

const wchar_t* CWriteFile::getFileNameW() const
{
    return FilenameW.c_str();
}

bool CWriteFile::isOpen() const
{
    return File != nullptr;
}

namespace {

IWriteFile* openedForWritingOrNull(CWriteFile* file)
{
    if (file->isOpen())
        return file;
    file->drop();
    return nullptr;
}

} // namespace

IWriteFile* createWriteFile(const c8* fileName, bool append)
{
    if (!fileName)
        return nullptr;
    return openedForWritingOrNull(new CWriteFile(fileName, append));
}

IWriteFile* createWriteFile(const wchar_t* fileName, bool append)
{
    if (!fileName)
        return nullptr;
    return openedForWritingOrNull(new CWriteFile(fileName, append));
}

} // namespace io
} // namespace tarn
