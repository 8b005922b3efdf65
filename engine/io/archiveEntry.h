// What the zip and pak readers share: entry names, name lookup and little-endian fields.
#ifndef TARN_IO_ARCHIVE_ENTRY_H
#define TARN_IO_ARCHIVE_ENTRY_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"

namespace tarn {
namespace io {

// The three names of an archive entry. Entries sort and are looked up by simple name.
struct SArchiveEntryNames
{
    // The name as stored, lower-cased when the archive ignores case.
    core::stringc FullName;
    // The lookup key: the part after the last '/' when the archive ignores paths, else
    // the full name.
    core::stringc SimpleName;
    // The full name up to and including its last '/'; "" when there is none.
    core::stringc Path;

    bool operator<(const SArchiveEntryNames& other) const { return SimpleName < other.SimpleName; }
};

// Only '/' separates directories in stored names; a '\' is an ordinary character there.
SArchiveEntryNames splitEntryName(const core::stringc& storedName, bool ignoreCase, bool ignorePaths);

// The key a requested name is looked up under: lower-cased when ignoring case, cut after
// its last '/' or '\' when ignoring paths.
core::stringc entryLookupKey(const c8* fileName, bool ignoreCase, bool ignorePaths);

// The key a folder is listed under: '/' separators, ending in '/' unless it is the top
// level (""), lower-cased when the archive ignores case.
core::stringc folderLookupKey(const c8* folder, bool ignoreCase);

// The names (after the folder's path) of the file entries directly in the folder whose
// key is folderKey, in entry order; entries of sub-folders and folder entries are left out.
template <class TEntry>
core::array<core::stringc> entriesInFolder(const core::array<TEntry>& entries, const core::stringc& folderKey)
{
    core::array<core::stringc> names;
    for (u32 i = 0; i < entries.size(); ++i) {
        const SArchiveEntryNames& entry = entries[i];
        const u32 pathLength = entry.Path.size();
        if (entry.Path == folderKey && entry.FullName.size() > pathLength)
            names.push_back(entry.FullName.subString(pathLength, static_cast<s32>(entry.FullName.size() - pathLength)));
    }
    return names;
}

// The index of the entry whose simple name is key, or -1; sorts the entries first when
// they are not sorted.
template <class TEntry>
s32 findEntryByKey(core::array<TEntry>& entries, const core::stringc& key)
{
    TEntry probe;
    probe.SimpleName = key;
    return entries.binary_search(probe);
}

inline u16 readLittleEndian16(const u8* bytes)
{
    return static_cast<u16>(bytes[0] | (bytes[1] << 8));
}

inline u32 readLittleEndian32(const u8* bytes)
{
    return static_cast<u32>(bytes[0]) | (static_cast<u32>(bytes[1]) << 8)
         | (static_cast<u32>(bytes[2]) << 16) | (static_cast<u32>(bytes[3]) << 24);
}

} // namespace io
} // namespace tarn

#endif // TARN_IO_ARCHIVE_ENTRY_H
