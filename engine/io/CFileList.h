// The entries of the working folder when the list was made: directories first, then
// files, each group by name without regard to case. Only the disk is listed.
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
    CFileList();

    u32 getFileCount() const override;
    const c8* getFileName(u32 index) const override;
    const c8* getFullFileName(u32 index) override;
    bool isDirectory(u32 index) const override;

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

private:
    core::stringc Path;
    core::array<FileEntry> Files;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_FILE_LIST_H
