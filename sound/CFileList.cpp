#include "sound/CFileList.h"

#include "sound/wavrelPlatform.h"

namespace wavrel {

CFileList::CFileList() : Path(platform::getWorkingDirectory())
{
    for (const platform::SFolderEntry& found : platform::listFolder(Path.c_str()))
        Entries.push_back({found.Name, std::string(), found.Size, found.IsDirectory});
}

const c8* CFileList::getFileName(s32 index) const
{
    return isValidIndex(index) ? Entries[index].Name.c_str() : nullptr;
}

const c8* CFileList::getFullFileName(s32 index)
{
    if (!isValidIndex(index))
        return nullptr;
    SEntry& entry = Entries[index];
    if (entry.FullName.empty()) {
        entry.FullName = Path;
        // A root folder already ends with its separator.
        if (!Path.empty() && Path.back() != '/' && Path.back() != '\\')
            entry.FullName += '/';
        entry.FullName += entry.Name;
    }
    return entry.FullName.c_str();
}

bool CFileList::isDirectory(s32 index) const
{
    return isValidIndex(index) && Entries[index].IsDirectory;
}

} // namespace wavrel
