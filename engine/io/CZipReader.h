// Reads a zip file through an already opened read file: stored and deflated entries.
#ifndef TARN_IO_C_ZIP_READER_H
#define TARN_IO_C_ZIP_READER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/tarnArray.h"
#include "engine/io/IReadFile.h"
#include "engine/io/archiveEntry.h"

#include <vector>

namespace tarn {
namespace io {

// The zip local file header (30 bytes, little-endian).
struct SZIPFileHeader
{
    u32 Sig;
    u16 VersionToExtract;
    u16 GeneralBitFlag;
    u16 CompressionMethod;
    u16 LastModFileTime;
    u16 LastModFileDate;
    u32 CRC32;
    u32 CompressedSize;
    u32 UncompressedSize;
    u16 FilenameLength;
    u16 ExtraFieldLength;
};

struct SZipFileEntry : SArchiveEntryNames
{
    SZipFileEntry() : DataPosition(0), Header() {}

    s32 DataPosition; // offset of the entry's data in the archive file
    SZIPFileHeader Header;
};

class CZipReader : public virtual IReferenceCounted
{
public:
    // Scans the local headers from the file's current position; a null file gives an
    // archive without entries.
    CZipReader(IReadFile* file, bool ignoreCase, bool ignorePaths);
    ~CZipReader() override;

    // Null when the archive has no such entry or it cannot be opened.
    virtual IReadFile* openFile(const c8* fileName);

    // The entry index, or -1.
    s32 findEntry(const c8* fileName);

    // A stored entry opens as a window onto the archive file (sharing its position), a
    // deflated one as a memory file of the inflated data.
    IReadFile* openEntry(s32 index);

    u32 getEntryCount() const;

    // The names of the files directly in folder ("" for the top level), without the
    // folder's path, in entry order; folder names are compared as entry names are.
    virtual core::array<core::stringc> listFolder(const c8* folder) const;

private:
    class CScanBlock;

    bool readNextLocalHeader(CScanBlock& block, s64& position);
    bool takeSizesFromCentralDirectory(s32 headerPosition, SZIPFileHeader& header);
    void readCentralDirectory();
    void readCentralDirectoryRecords(u32 offset, u32 size);
    bool liesInArchive(s64 position, s64 length) const;
    void indexEntriesByFolder();

    IReadFile* openStoredEntry(const SZipFileEntry& entry);
    IReadFile* openDeflatedEntry(const SZipFileEntry& entry);

    // Sizes of an entry as the central directory gives them, keyed by the offset of its
    // local header.
    struct SCentralDirectorySizes
    {
        s32 LocalHeaderOffset;
        u32 CompressedSize;
        u32 UncompressedSize;

        bool operator<(const SCentralDirectorySizes& other) const
        {
            return LocalHeaderOffset < other.LocalHeaderOffset;
        }
    };

    IReadFile* File;
    bool IgnoreCase;
    bool IgnorePaths;
    core::array<SZipFileEntry> FileList;
    // Read on demand while scanning, for entries whose sizes follow their data.
    core::array<SCentralDirectorySizes> CentralDirectory;
    bool CentralDirectoryRead;
    // The indices of the file entries (folder entries left out) ordered by their folder
    // key and, within a folder, in entry order: a folder's listing is one run of it.
    std::vector<u32> EntriesByFolder;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_ZIP_READER_H
