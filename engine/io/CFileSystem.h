// The file system: archives searched before the disk.
#ifndef TARN_IO_C_FILE_SYSTEM_H
#define TARN_IO_C_FILE_SYSTEM_H

#include "engine/core/tarnArray.h"
#include "engine/io/IFileSystem.h"

namespace tarn {
namespace io {

class CZipReader;
class CPakReader;
class CUnZipReader;

class CFileSystem : public IFileSystem
{
public:
    CFileSystem();
    ~CFileSystem() override;

    IReadFile* createAndOpenFile(const c8* fileName) override;
    IReadFile* createMemoryReadFile(void* memory, s32 size, const c8* fileName,
                                    bool deleteMemoryWhenDropped) override;
    IWriteFile* createAndWriteFile(const c8* fileName, bool append = false) override;

    bool addZipFileArchive(const c8* fileName, bool ignoreCase = true, bool ignorePaths = true) override;
    bool addFolderFileArchive(const c8* folderName, bool ignoreCase = true,
                              bool ignorePaths = true) override;
    bool addPakFileArchive(const c8* fileName, bool ignoreCase = true, bool ignorePaths = true) override;

    const c8* getWorkingDirectory() override;
    bool changeWorkingDirectoryTo(const c8* newDirectory) override;
    core::stringc getAbsolutePath(const core::stringc& fileName) const override;
    core::stringc getFileDir(const core::stringc& fileName) const override;
    core::stringc getFileBasename(const core::stringc& fileName, bool keepExtension = true) const override;

    IFileList* createFileList() override;

    bool existFile(const core::stringc& fileName) override;
    bool existFile(const c8* fileName) override;

    ITarnXMLReader<wchar_t, IReferenceCounted>* createXMLReader(IReadFile* file) override;
    ITarnXMLReader<wchar_t, IReferenceCounted>* createXMLReader(const c8* fileName) override;
    ITarnXMLReader<c8, IReferenceCounted>* createXMLReaderUTF8(IReadFile* file) override;
    ITarnXMLReader<c8, IReferenceCounted>* createXMLReaderUTF8(const c8* fileName) override;
    IXMLWriter* createXMLWriter(IWriteFile* file) override;
    IXMLWriter* createXMLWriter(const c8* fileName) override;
    IAttributes* createEmptyAttributes(video::IVideoDriver* driver = nullptr) override;

    bool createDirectory(const c8* path) override;

    IFileList* createFolderFileList(const c8* folder) override;

private:
    template <class TReader>
    bool addArchive(core::array<TReader*>& archives, const c8* fileName, bool ignoreCase,
                    bool ignorePaths);

    core::array<CZipReader*> ZipFileSystems;
    core::array<CPakReader*> PakFileSystems;
    core::array<CUnZipReader*> UnZipFileSystems;
    core::stringc WorkingDirectory;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_FILE_SYSTEM_H
