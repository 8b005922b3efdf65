// The entries of the working folder at the time of construction.
#ifndef TARN_SOUND_C_FILE_LIST_H
#define TARN_SOUND_C_FILE_LIST_H

#include "sound/IFileList.h"

#include <string>
#include <vector>

namespace wavrel {

class CFileList : public IFileList
{
public:
    CFileList();

    s32 getFileCount() const override { return static_cast<s32>(Entries.size()); }
    const c8* getFileName(s32 index) const override;
    const c8* getFullFileName(s32 index) override;
    bool isDirectory(s32 index) const override;

private:
    struct SEntry
    {
        std::string Name;
        std::string FullName; // built on first request
        s64 Size;
        bool IsDirectory;
    };

    bool isValidIndex(s32 index) const { return index >= 0 && index < getFileCount(); }

    std::string Path;
    std::vector<SEntry> Entries;
};

} // namespace wavrel

#endif // TARN_SOUND_C_FILE_LIST_H
