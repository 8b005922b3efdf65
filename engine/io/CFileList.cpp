#include "engine/io/CFileList.h"

#include "engine/io/ioPlatform.h"

namespace tarn {
namespace io {

namespace {

s32 foldedByte(c8 c)
{
    return static_cast<s8>(core::lowerAscii(c));
}

} // namespace

bool CFileList::FileEntry::operator<(const FileEntry& other) const
{
    if (IsDirectory != other.IsDirectory)
        return IsDirectory;
    const c8* a = Name.c_str();
    const c8* b = other.Name.c_str();
    for (; *a && *b; ++a, ++b) {
        if (foldedByte(*a) != foldedByte(*b))
            return foldedByte(*a) < foldedByte(*b);
    }
    return *a == 0 && *b != 0;
}

CFileList::CFileList()
{
    std::string workingDirectory;
    platform::getWorkingDirectory(workingDirectory);
    Path = workingDirectory.c_str();

    std::vector<platform::DirectoryEntry> found;
    platform::listDirectory(".", found);
    for (const platform::DirectoryEntry& item : found) {
        FileEntry entry;
        entry.Name = item.Name.c_str();
        entry.Size = item.Size;
        entry.IsDirectory = item.IsDirectory;
        Files.push_back(entry);
    }
    Files.sort();
}

CFileList::CFileList(const core::stringc& path, const core::array<FileEntry>& files) : Path(path), Files(files)
{
}

u32 CFileList::getFileCount() const
{
    return Files.size();
}

const c8* CFileList::getFileName(u32 index) const
{
    return index < Files.size() ? Files[index].Name.c_str() : nullptr;
}

// Built on first request. The separator is left out when the path is empty or already
// ends in one, as a root folder does.
const c8* CFileList::getFullFileName(u32 index)
{
    if (index >= Files.size())
        return nullptr;
    FileEntry& entry = Files[index];
    if (entry.FullName.size() < entry.Name.size()) {
        entry.FullName = Path;
        const c8 last = Path.size() ? Path[Path.size() - 1] : '/';
        if (last != '/' && last != '\\')
            entry.FullName.append('/');
        entry.FullName.append(entry.Name);
    }
    return entry.FullName.c_str();
}

bool CFileList::isDirectory(u32 index) const
{
    return index < Files.size() && Files[index].IsDirectory;
}

core::array<core::stringc> listDiskFiles(const core::stringc& path)
{
    core::array<core::stringc> names;
    std::vector<platform::DirectoryEntry> found;
    platform::listDirectory(path.size() != 0 ? path.c_str() : ".", found);
    for (const platform::DirectoryEntry& entry : found) {
        if (!entry.IsDirectory)
            names.push_back(entry.Name.c_str());
    }
    return names;
}

} // namespace io
} // namespace tarn
