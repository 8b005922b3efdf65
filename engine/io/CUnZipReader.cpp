#include "engine/io/CUnZipReader.h"

#include "engine/io/CFileList.h"

namespace tarn {
namespace io {

CUnZipReader::CUnZipReader(const c8* folderName, bool ignoreCase, bool ignorePaths)
    : CZipReader(nullptr, ignoreCase, ignorePaths), FolderPath(folderName)
{
    FolderPath.append('/');
}

IReadFile* CUnZipReader::openFile(const c8* fileName)
{
    const core::stringc fullPath = FolderPath + fileName;
    CUnzipReadFile* file = new CUnzipReadFile(fullPath.c_str(), fileName);
    if (file->isOpen())
        return file;
    file->drop();
    return nullptr;
}

s32 CUnZipReader::findEntry(const c8* fileName)
{
    IReadFile* file = openFile(fileName);
    if (!file)
        return -1;
    file->drop();
    return 1;
}

core::array<core::stringc> CUnZipReader::listFolder(const c8* folder) const
{
    return listDiskFiles(FolderPath + folderLookupKey(folder, false));
}

CUnzipReadFile::CUnzipReadFile(const c8* fullPath, const c8* requestedName)
    : CReadFile(fullPath), RequestedName(requestedName)
{
}

const c8* CUnzipReadFile::getFileName() const
{
    return RequestedName.c_str();
}

} // namespace io
} // namespace tarn
