// A folder on disk used like an archive: a name is looked up by opening the file under
// that folder.
#ifndef TARN_IO_C_UN_ZIP_READER_H
#define TARN_IO_C_UN_ZIP_READER_H

#include "engine/io/CReadFile.h"
#include "engine/io/CZipReader.h"

namespace tarn {
namespace io {

class CUnZipReader : public CZipReader
{
public:
    // The two options are kept for symmetry with the other archives; folders ignore them.
    CUnZipReader(const c8* folderName, bool ignoreCase, bool ignorePaths);

    // Opens folder + "/" + fileName from disk, as given (no case or path processing); the
    // file reports the requested name.
    IReadFile* openFile(const c8* fileName) override;

    // 1 when the file opens, else -1.
    s32 findEntry(const c8* fileName);

    // The files in folder under the archive's folder on disk, in the order the system
    // gives them.
    core::array<core::stringc> listFolder(const c8* folder) const override;

private:
    core::stringc FolderPath;
};

// A disk file that reports the name it was requested under rather than its full path.
class CUnzipReadFile : public CReadFile
{
public:
    CUnzipReadFile(const c8* fullPath, const c8* requestedName);

    const c8* getFileName() const override;

private:
    core::stringc RequestedName;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_UN_ZIP_READER_H
