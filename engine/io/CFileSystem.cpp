#include "engine/io/CFileSystem.h"

#include "engine/io/CAttributes.h"
#include "engine/io/CFileList.h"
#include "engine/io/CPakReader.h"
#include "engine/io/CUnZipReader.h"
#include "engine/io/CXMLReader.h"
#include "engine/io/CXMLWriter.h"
#include "engine/io/CZipReader.h"
#include "engine/io/archiveEntry.h"
#include "engine/io/ioPlatform.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tarn {
namespace io {

namespace {

template <class TReader>
void dropAll(core::array<TReader*>& archives)
{
    for (u32 i = 0; i < archives.size(); ++i)
        archives[i]->drop();
}

template <class TReader>
IReadFile* openInArchives(const core::array<TReader*>& archives, const c8* fileName)
{
    for (u32 i = 0; i < archives.size(); ++i) {
        if (IReadFile* file = archives[i]->openFile(fileName))
            return file;
    }
    return nullptr;
}

template <class TReader>
bool foundInArchives(const core::array<TReader*>& archives, const c8* fileName)
{
    for (u32 i = 0; i < archives.size(); ++i) {
        if (archives[i]->findEntry(fileName) != -1)
            return true;
    }
    return false;
}

// Whether one of the sources before the one being listed opens a file name, each under its
// own case and path rules.
typedef std::vector<std::function<bool(const c8*)>> EarlierSources;

bool openedEarlier(const EarlierSources& earlier, const core::stringc& fileName)
{
    for (const std::function<bool(const c8*)>& opens : earlier) {
        if (opens(fileName.c_str()))
            return true;
    }
    return false;
}

// Appends one source's files of the folder at path, each name once, sorted without regard to
// case, leaving out the names that an earlier source opens: opening them never reaches this
// source.
void appendSource(const core::array<core::stringc>& names, const core::stringc& path, const EarlierSources& earlier,
                  core::array<CFileList::FileEntry>& files)
{
    std::set<core::stringc> given;
    core::array<CFileList::FileEntry> source;
    for (u32 i = 0; i < names.size(); ++i) {
        if (given.insert(names[i]).second && !openedEarlier(earlier, path + names[i]))
            source.push_back(CFileList::FileEntry{names[i], core::stringc(), 0, false});
    }
    source.sort();
    for (u32 i = 0; i < source.size(); ++i)
        files.push_back(source[i]);
}

template <class TReader>
void appendArchiveSources(const core::array<TReader*>& archives, const core::stringc& path, EarlierSources& earlier,
                          core::array<CFileList::FileEntry>& files)
{
    for (u32 i = 0; i < archives.size(); ++i) {
        TReader* archive = archives[i];
        appendSource(archive->listFolder(path.c_str()), path, earlier, files);
        earlier.push_back([archive](const c8* fileName) { return archive->findEntry(fileName) != -1; });
    }
}

// The position of the last '/' or '\', or -1.
s32 lastSeparator(const core::stringc& name)
{
    const s32 slash = name.findLast('/');
    const s32 backslash = name.findLast('\\');
    return slash > backslash ? slash : backslash;
}

// Opens the file, lets the reader take in all of it and lets the file go again.
template <class TReader>
TReader* readWholeFile(IFileSystem* fileSystem, const c8* fileName, TReader* (*createReader)(IReadFile*))
{
    IReadFile* file = fileSystem->createAndOpenFile(fileName);
    if (!file)
        return nullptr;
    TReader* reader = createReader(file);
    file->drop();
    return reader;
}

} // namespace

CFileSystem::CFileSystem()
{
}

CFileSystem::~CFileSystem()
{
    dropAll(ZipFileSystems);
    dropAll(PakFileSystems);
    dropAll(UnZipFileSystems);
}

IReadFile* CFileSystem::createAndOpenFile(const c8* fileName)
{
    if (IReadFile* file = openInArchives(ZipFileSystems, fileName))
        return file;
    if (IReadFile* file = openInArchives(PakFileSystems, fileName))
        return file;
    if (IReadFile* file = openInArchives(UnZipFileSystems, fileName))
        return file;
    return createReadFile(getAbsolutePath(fileName).c_str());
}

IReadFile* CFileSystem::createMemoryReadFile(void* memory, s32 size, const c8* fileName,
                                             bool deleteMemoryWhenDropped)
{
    if (!memory)
        return nullptr;
    return io::createMemoryReadFile(memory, size, fileName, deleteMemoryWhenDropped);
}

IWriteFile* CFileSystem::createAndWriteFile(const c8* fileName, bool append)
{
    return createWriteFile(fileName, append);
}

template <class TReader>
bool CFileSystem::addArchive(core::array<TReader*>& archives, const c8* fileName, bool ignoreCase,
                             bool ignorePaths)
{
    IReadFile* file = createAndOpenFile(fileName);
    if (!file)
        return false;
    archives.push_back(new TReader(file, ignoreCase, ignorePaths));
    file->drop();
    return true;
}

bool CFileSystem::addZipFileArchive(const c8* fileName, bool ignoreCase, bool ignorePaths)
{
    return addArchive(ZipFileSystems, fileName, ignoreCase, ignorePaths);
}

bool CFileSystem::addPakFileArchive(const c8* fileName, bool ignoreCase, bool ignorePaths)
{
    return addArchive(PakFileSystems, fileName, ignoreCase, ignorePaths);
}

bool CFileSystem::addFolderFileArchive(const c8* folderName, bool ignoreCase, bool ignorePaths)
{
    UnZipFileSystems.push_back(new CUnZipReader(folderName, ignoreCase, ignorePaths));
    return true;
}

const c8* CFileSystem::getWorkingDirectory()
{
    std::string directory;
    WorkingDirectory = platform::getWorkingDirectory(directory) ? directory.c_str() : "";
    return WorkingDirectory.c_str();
}

bool CFileSystem::changeWorkingDirectoryTo(const c8* newDirectory)
{
    return newDirectory && platform::changeWorkingDirectory(newDirectory);
}

core::stringc CFileSystem::getAbsolutePath(const core::stringc& fileName) const
{
    return toAbsolutePath(fileName);
}

core::stringc CFileSystem::getFileDir(const core::stringc& fileName) const
{
    const s32 separator = lastSeparator(fileName);
    if (static_cast<u32>(separator) < fileName.size())
        return fileName.subString(0, separator);
    return core::stringc(".");
}

// Only a '.' after the last separator starts an extension: "dir.x/file" has none.
core::stringc CFileSystem::getFileBasename(const core::stringc& fileName, bool keepExtension) const
{
    const s32 length = static_cast<s32>(fileName.size());
    const s32 separator = lastSeparator(fileName);
    s32 extensionLength = 0;
    if (!keepExtension) {
        const s32 dot = fileName.findLast('.');
        if (dot != -1 && dot > separator)
            extensionLength = length - dot;
    }

    if (static_cast<u32>(separator) < fileName.size())
        return fileName.subString(static_cast<u32>(separator + 1), length - separator - 1 - extensionLength);
    if (extensionLength > 0)
        return fileName.subString(0, length - extensionLength);
    return fileName;
}

IFileList* CFileSystem::createFileList()
{
    return new CFileList();
}

bool CFileSystem::existFile(const core::stringc& fileName)
{
    return existFile(fileName.c_str());
}

// The disk test takes the name as given, relative to the working folder.
bool CFileSystem::existFile(const c8* fileName)
{
    if (foundInArchives(ZipFileSystems, fileName) || foundInArchives(PakFileSystems, fileName)
        || foundInArchives(UnZipFileSystems, fileName))
        return true;

    IReadFile* file = createReadFile(fileName);
    if (!file)
        return false;
    file->drop();
    return true;
}

ITarnXMLReader<wchar_t, IReferenceCounted>* CFileSystem::createXMLReader(IReadFile* file)
{
    return createWideXMLReader(file);
}

ITarnXMLReader<wchar_t, IReferenceCounted>* CFileSystem::createXMLReader(const c8* fileName)
{
    return readWholeFile(this, fileName, createWideXMLReader);
}

ITarnXMLReader<c8, IReferenceCounted>* CFileSystem::createXMLReaderUTF8(IReadFile* file)
{
    return createNarrowXMLReader(file);
}

ITarnXMLReader<c8, IReferenceCounted>* CFileSystem::createXMLReaderUTF8(const c8* fileName)
{
    return readWholeFile(this, fileName, createNarrowXMLReader);
}

// A null file gives a writer that writes nothing.
IXMLWriter* CFileSystem::createXMLWriter(IWriteFile* file)
{
    return new CXMLWriter(file);
}

IXMLWriter* CFileSystem::createXMLWriter(const c8* fileName)
{
    IWriteFile* file = createAndWriteFile(fileName, false);
    IXMLWriter* writer = new CXMLWriter(file);
    if (file)
        file->drop();
    return writer;
}

IAttributes* CFileSystem::createEmptyAttributes(video::IVideoDriver* driver)
{
    return new CAttributes(driver);
}

bool CFileSystem::createDirectory(const c8* path)
{
    return path && platform::createDirectory(path);
}

IFileList* CFileSystem::createFolderFileList(const c8* folder)
{
    const core::stringc path = folderLookupKey(folder, false);
    EarlierSources earlier;
    core::array<CFileList::FileEntry> files;
    appendArchiveSources(ZipFileSystems, path, earlier, files);
    appendArchiveSources(PakFileSystems, path, earlier, files);
    appendArchiveSources(UnZipFileSystems, path, earlier, files);
    appendSource(listDiskFiles(path), path, earlier, files);
    return new CFileList(path, files);
}

IFileSystem* createFileSystem()
{
    return new CFileSystem();
}

core::stringc toAbsolutePath(const core::stringc& path)
{
    return core::stringc(platform::absolutePath(path.c_str()).c_str());
}

core::stringc toRelativePath(const c8* path, const c8* base, bool pathIsDirectory, bool baseIsDirectory)
{
    std::string relative;
    if (!path || !base)
        return core::stringc(path);
    if (!platform::relativePath(path, base, pathIsDirectory, baseIsDirectory, relative))
        return core::stringc(path);

    core::stringc result(relative.c_str());
    if (result.size() >= 2 && result[0] == '.' && (result[1] == '\\' || result[1] == '/'))
        result = result.subString(2, static_cast<s32>(result.size()) - 2);
    result.replace('\\', '/');
    return result;
}

} // namespace io
} // namespace tarn
