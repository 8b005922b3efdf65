#include "engine/io/CPakReader.h"

#include <cstring>

namespace tarn {
namespace io {

namespace {

const s32 HEADER_SIZE = 12;
const s32 ENTRY_SIZE = 64;
const u32 ENTRY_NAME_SIZE = 56;

} // namespace

CPakReader::CPakReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
    : File(file), Header(), IgnoreCase(ignoreCase), IgnorePaths(ignorePaths)
{
    if (!File)
        return;
    File->grab();
    if (readHeader())
        readDirectory();
    FileList.sort();
}

CPakReader::~CPakReader()
{
    if (File)
        File->drop();
}

bool CPakReader::readHeader()
{
    u8 raw[HEADER_SIZE];
    if (File->read(raw, HEADER_SIZE) != HEADER_SIZE)
        return false;
    std::memcpy(Header.Tag, raw, 4);
    Header.Offset = static_cast<s32>(readLittleEndian32(raw + 4));
    Header.Length = static_cast<s32>(readLittleEndian32(raw + 8));
    return Header.Tag[0] == 'P' && Header.Tag[1] == 'A';
}

// The directory ends early at an entry that cannot be read in full or whose data lies
// outside the file; a directory length that is no multiple of 64 leaves the rest unread.
void CPakReader::readDirectory()
{
    if (Header.Offset < 0 || Header.Length < 0 || !File->seek(Header.Offset))
        return;
    const s32 entryCount = Header.Length / ENTRY_SIZE;
    for (s32 i = 0; i < entryCount; ++i) {
        SPakFileEntry entry;
        if (!readDirectoryEntry(entry))
            return;
        FileList.push_back(entry);
    }
}

bool CPakReader::readDirectoryEntry(SPakFileEntry& entry)
{
    u8 raw[ENTRY_SIZE];
    if (File->read(raw, ENTRY_SIZE) != ENTRY_SIZE)
        return false;

    c8 name[ENTRY_NAME_SIZE + 1] = { 0 };
    std::memcpy(name, raw, ENTRY_NAME_SIZE);
    static_cast<SArchiveEntryNames&>(entry) = splitEntryName(name, IgnoreCase, IgnorePaths);
    entry.Position = static_cast<s32>(readLittleEndian32(raw + ENTRY_NAME_SIZE));
    entry.Length = static_cast<s32>(readLittleEndian32(raw + ENTRY_NAME_SIZE + 4));

    return entry.Position >= 0 && entry.Length >= 0
        && static_cast<s64>(entry.Position) + entry.Length <= File->getSize();
}

IReadFile* CPakReader::openFile(const c8* fileName)
{
    return openEntry(findEntry(fileName));
}

s32 CPakReader::findEntry(const c8* fileName)
{
    return findEntryByKey(FileList, entryLookupKey(fileName, IgnoreCase, IgnorePaths));
}

IReadFile* CPakReader::openEntry(s32 index)
{
    if (index < 0 || static_cast<u32>(index) >= FileList.size())
        return nullptr;
    const SPakFileEntry& entry = FileList[static_cast<u32>(index)];
    File->seek(entry.Position);
    return createLimitReadFile(entry.SimpleName.c_str(), File, entry.Length);
}

u32 CPakReader::getEntryCount() const
{
    return FileList.size();
}

core::array<core::stringc> CPakReader::listFolder(const c8* folder) const
{
    return entriesInFolder(FileList, folderLookupKey(folder, IgnoreCase));
}

} // namespace io
} // namespace tarn
