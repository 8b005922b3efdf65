#include "sound/CFileAccess.h"

#include "sound/CFileList.h"
#include "sound/CStdioFileReader.h"
#include "sound/wavrelPlatform.h"

namespace wavrel {

namespace {

// Length of the drive and folder part: up to and including the last separator, or the
// drive ("C:") when there is no separator.
size_t folderPartLength(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    if (separator != std::string::npos)
        return separator + 1;
    return (path.size() >= 2 && path[1] == ':') ? 2 : 0;
}

} // namespace

CFileAccess::~CFileAccess()
{
    for (IByteReaderFactory* factory : Factories)
        factory->drop();
}

IByteReader* CFileAccess::createFileReader(const c8* fileName)
{
    for (IByteReaderFactory* factory : Factories)
        if (IByteReader* reader = factory->createFileReader(fileName))
            return reader;

    CStdioFileReader* reader = new CStdioFileReader(fileName);
    if (reader->isOpen())
        return reader;
    reader->drop();
    return nullptr;
}

const c8* CFileAccess::getFileDir(const c8* path)
{
    const std::string text(path ? path : "");
    FileDirText = text.substr(0, folderPartLength(text));
    return FileDirText.c_str();
}

const c8* CFileAccess::getFileBasename(const c8* path)
{
    const std::string text(path ? path : "");
    BasenameText = text.substr(folderPartLength(text));
    return BasenameText.c_str();
}

const c8* CFileAccess::getWorkingDirectory()
{
    WorkingDirectoryText = platform::getWorkingDirectory();
    return WorkingDirectoryText.c_str();
}

bool CFileAccess::changeWorkingDirectoryTo(const c8* folder)
{
    return platform::changeWorkingDirectory(folder);
}

bool CFileAccess::createDirectory(const c8* folder)
{
    return platform::createDirectory(folder);
}

bool CFileAccess::existFile(const c8* fileName)
{
    std::FILE* file = platform::openFileForReading(fileName);
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

void CFileAccess::addFileFactory(IByteReaderFactory* factory)
{
    if (!factory)
        return;
    factory->grab();
    Factories.push_back(factory);
}

IFileList* CFileAccess::createFileList()
{
    return new CFileList();
}

} // namespace wavrel
