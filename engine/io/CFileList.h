// A folder's entries when the list was made: those of the working folder on the disk,
// directories first, then files, each group by name without regard to case; or entries
// gathered by the file system, in its order.
#ifndef TARN_IO_C_FILE_LIST_H
#define TARN_IO_C_FILE_LIST_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/io/IFileList.h"

namespace tarn {
namespace io {

class CFileList : public IFileList
{
public:
    struct FileEntry
    {
        core::stringc Name;
        core::stringc FullName; // empty until first asked for
        s32 Size;
        bool IsDirectory;

        // Directories first; then names compared with 'A'-'Z' folded, as signed bytes,
        // the shorter first on a common prefix.
        bool operator<(const FileEntry& other) const;
    };

    // The working folder.
    CFileList();
    // The files of the folder at path, in the order given.
    CFileList(const core::stringc& path, const core::array<FileEntry>& files);

    u32 getFileCount() const override;
    const c8* getFileName(u32 index) const override;
    const c8* getFullFileName(u32 index) override;
    bool isDirectory(u32 index) const override;

private:
    core::stringc Path;
    core::array<FileEntry> Files;
};

// The names of the files (no folders) in the folder at path on the disk ("" for the
// working folder), in the order the system gives them.
core::array<core::stringc> listDiskFiles(const core::stringc& path);

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_FILE_LIST_H
