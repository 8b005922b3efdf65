// Reads a pak archive: one directory of fixed-size entries, every file stored uncompressed.
#ifndef TARN_IO_C_PAK_READER_H
#define TARN_IO_C_PAK_READER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/tarnArray.h"
#include "engine/io/IReadFile.h"
#include "engine/io/archiveEntry.h"

namespace tarn {
namespace io {

// The 12-byte pak header (little-endian).
struct SPAKFileHeader
{
    c8 Tag[4];        // "PACK"; only the first two letters are tested
    s32 Offset;       // where the directory starts
    s32 Length;       // the directory's size in bytes, 64 per entry
};

struct SPakFileEntry : SArchiveEntryNames
{
    SPakFileEntry() : Position(0), Length(0) {}

    s32 Position;
    s32 Length;
};

class CPakReader : public IReferenceCounted
{
public:
    // Reads the header and the directory from the file's current position.
    CPakReader(IReadFile* file, bool ignoreCase, bool ignorePaths);
    ~CPakReader() override;

    // An entry opens as a window onto the archive file, sharing its position.
    virtual IReadFile* openFile(const c8* fileName);

    s32 findEntry(const c8* fileName);
    IReadFile* openEntry(s32 index);

    u32 getEntryCount() const;

    // The names of the files directly in folder ("" for the top level), without the
    // folder's path, in entry order; folder names are compared as entry names are.
    core::array<core::stringc> listFolder(const c8* folder) const;

private:
    bool readHeader();
    void readDirectory();
    bool readDirectoryEntry(SPakFileEntry& entry);

    IReadFile* File;
    SPAKFileHeader Header;
    core::array<SPakFileEntry> FileList;
    bool IgnoreCase;
    bool IgnorePaths;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_PAK_READER_H
