// The engine's single entry point for files: archives searched before the disk, path
// helpers, folder listings and the factories of XML readers and writers.
#ifndef TARN_IO_I_FILE_SYSTEM_H
#define TARN_IO_I_FILE_SYSTEM_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/tarnString.h"
#include "engine/io/IFileList.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"

namespace tarn {

namespace video {
class IVideoDriver;
} // namespace video

namespace io {

template <class char_type, class super_class>
class ITarnXMLReader;
class IXMLWriter;
class IAttributes;

class IFileSystem : public virtual IReferenceCounted
{
public:
    // Asks the zip, then the pak, then the folder archives in the order they were added,
    // then the disk. A disk file reports its absolute path, an archive file the name the
    // archive gives it.
    virtual IReadFile* createAndOpenFile(const c8* fileName) = 0;

    // Null for null memory.
    virtual IReadFile* createMemoryReadFile(void* memory, s32 size, const c8* fileName,
                                            bool deleteMemoryWhenDropped) = 0;

    // Archives are never written.
    virtual IWriteFile* createAndWriteFile(const c8* fileName, bool append = false) = 0;

    // The archive file is opened through createAndOpenFile, so it may live inside an
    // archive added earlier. A file that is no archive still adds an empty archive.
    virtual bool addZipFileArchive(const c8* fileName, bool ignoreCase = true,
                                   bool ignorePaths = true) = 0;
    // The folder is not tested for existence; the options have no effect for folders.
    virtual bool addFolderFileArchive(const c8* folderName, bool ignoreCase = true,
                                      bool ignorePaths = true) = 0;
    virtual bool addPakFileArchive(const c8* fileName, bool ignoreCase = true,
                                   bool ignorePaths = true) = 0;

    // The returned text is overwritten by the next call.
    virtual const c8* getWorkingDirectory() = 0;
    virtual bool changeWorkingDirectoryTo(const c8* newDirectory) = 0;

    virtual core::stringc getAbsolutePath(const core::stringc& fileName) const = 0;

    // The part before the last '/' or '\'; "." when there is none.
    virtual core::stringc getFileDir(const core::stringc& fileName) const = 0;

    // The part after the last '/' or '\', without its extension unless keepExtension.
    virtual core::stringc getFileBasename(const core::stringc& fileName,
                                          bool keepExtension = true) const = 0;

    // A listing of the working folder (disk only).
    virtual IFileList* createFileList() = 0;

    virtual bool existFile(const core::stringc& fileName) = 0;
    virtual bool existFile(const c8* fileName) = 0;

    virtual ITarnXMLReader<wchar_t, IReferenceCounted>* createXMLReader(IReadFile* file) = 0;
    virtual ITarnXMLReader<wchar_t, IReferenceCounted>* createXMLReader(const c8* fileName) = 0;
    virtual ITarnXMLReader<c8, IReferenceCounted>* createXMLReaderUTF8(IReadFile* file) = 0;
    virtual ITarnXMLReader<c8, IReferenceCounted>* createXMLReaderUTF8(const c8* fileName) = 0;
    virtual IXMLWriter* createXMLWriter(IWriteFile* file) = 0;
    virtual IXMLWriter* createXMLWriter(const c8* fileName) = 0;
    virtual IAttributes* createEmptyAttributes(video::IVideoDriver* driver = nullptr) = 0;

    // One folder level; true also when it already exists.
    virtual bool createDirectory(const c8* path) = 0;

    // The files directly in folder (relative, as names given to createAndOpenFile; "" for
    // the top level), sub-folders left out, from every archive and the disk, without
    // changing the working folder. The sources come in the order createAndOpenFile asks
    // them: the zip, the pak, then the folder archives, each kind in the order added, then
    // the disk; within one source the names are sorted without regard to case, each once. A
    // name is left out where an earlier source opens it under its own case and path rules,
    // as opening it reaches that earlier copy. getFullFileName gives the name to open a file
    // by: the folder, '/' and the file's name.
    virtual IFileList* createFolderFileList(const c8* folder) = 0;
};

IFileSystem* createFileSystem();

// The absolute form of path; the file need not exist. "" when it cannot be formed.
core::stringc toAbsolutePath(const core::stringc& path);

// path relative to base, with '/' separators and no leading "./"; path unchanged when
// the two have no common root.
core::stringc toRelativePath(const c8* path, const c8* base, bool pathIsDirectory,
                             bool baseIsDirectory);

} // namespace io
} // namespace tarn

#endif // TARN_IO_I_FILE_SYSTEM_H
