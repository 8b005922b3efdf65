#include "engine/io/CZipReader.h"

#include "engine/core/tarnLog.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>
#include <zlib.h>

namespace tarn {
namespace io {

namespace {

const u32 LOCAL_HEADER_SIGNATURE = 0x04034b50;
const s32 LOCAL_HEADER_SIZE = 30;
const u32 CENTRAL_HEADER_SIGNATURE = 0x02014b50;
const u32 CENTRAL_HEADER_SIZE = 46;
const u32 END_OF_CENTRAL_DIRECTORY_SIGNATURE = 0x06054b50;
const s32 END_OF_CENTRAL_DIRECTORY_SIZE = 22;
const s32 MAX_COMMENT_LENGTH = 65535;
const u32 DATA_DESCRIPTOR_SIGNATURE = 0x08074b50;

// Bit 3: crc-32 and sizes follow the data in a data descriptor; the header holds zeros.
const u16 FLAG_DATA_DESCRIPTOR = 0x0008;

const u16 METHOD_STORED = 0;
const u16 METHOD_DEFLATED = 8;

// Longer names are cut to this many bytes.
const u32 MAX_NAME_LENGTH = 1023;

// Deflate cannot expand data more than this: a longer claimed size is a lie.
const u64 MAX_DEFLATE_RATIO = 1032;

SZIPFileHeader decodeLocalHeader(const u8* raw)
{
    SZIPFileHeader header;
    header.Sig = readLittleEndian32(raw + 0);
    header.VersionToExtract = readLittleEndian16(raw + 4);
    header.GeneralBitFlag = readLittleEndian16(raw + 6);
    header.CompressionMethod = readLittleEndian16(raw + 8);
    header.LastModFileTime = readLittleEndian16(raw + 10);
    header.LastModFileDate = readLittleEndian16(raw + 12);
    header.CRC32 = readLittleEndian32(raw + 14);
    header.CompressedSize = readLittleEndian32(raw + 18);
    header.UncompressedSize = readLittleEndian32(raw + 22);
    header.FilenameLength = readLittleEndian16(raw + 26);
    header.ExtraFieldLength = readLittleEndian16(raw + 28);
    return header;
}

// Inflates raw deflate data; true only when the stream ends exactly at outputSize bytes.
bool inflateRaw(u8* input, u32 inputSize, u8* output, u32 outputSize)
{
    z_stream stream = z_stream();
    stream.next_in = input;
    stream.avail_in = inputSize;
    stream.next_out = output;
    stream.avail_out = outputSize;
    stream.zalloc = Z_NULL;
    stream.zfree = Z_NULL;
    stream.opaque = Z_NULL;

    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return result == Z_STREAM_END && stream.total_out == outputSize;
}

// Blocks in which the local headers are read: large ones while the headers follow each other,
// small ones after a jump over an entry's data.
const u32 SEQUENTIAL_BLOCK_SIZE = 64 * 1024;
const u32 JUMP_BLOCK_SIZE = 4096;

// Folder keys in byte order.
bool pathBefore(const core::stringc& path, const c8* other)
{
    return std::strcmp(path.c_str(), other) < 0;
}

} // namespace

// The bytes of the archive around the scan's position: one seek and read per block instead of
// several per entry. Each refill seeks, as the central directory may be read in between.
class CZipReader::CScanBlock
{
public:
    explicit CScanBlock(IReadFile* file) : File(file), Start(file->getPos()) {}

    // The bytes from position on, null when the archive ends before length bytes; valid until
    // the next call.
    const u8* bytesAt(s64 position, u32 length)
    {
        const s64 end = Start + static_cast<s64>(Held);
        if (position < Start || position + length > end)
            refill(position, std::max(length, position <= end ? SEQUENTIAL_BLOCK_SIZE : JUMP_BLOCK_SIZE));
        if (position < Start || position + length > Start + static_cast<s64>(Held))
            return nullptr;
        return Bytes.data() + (position - Start);
    }

private:
    void refill(s64 position, u32 size)
    {
        Start = position;
        Held = 0;
        if (position > INT_MAX || !File->seek(static_cast<s32>(position)))
            return;
        Bytes.resize(std::max<size_t>(Bytes.size(), size));
        Held = static_cast<u32>(std::max(File->read(Bytes.data(), size), 0));
    }

    IReadFile* File;
    std::vector<u8> Bytes;
    s64 Start;
    u32 Held = 0;
};

CZipReader::CZipReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
    : File(file), IgnoreCase(ignoreCase), IgnorePaths(ignorePaths), CentralDirectoryRead(false)
{
    if (!File)
        return;
    File->grab();
    CScanBlock block(File);
    s64 position = File->getPos();
    while (readNextLocalHeader(block, position)) {
    }
    CentralDirectory.clear();
    FileList.sort();
    indexEntriesByFolder();
}

CZipReader::~CZipReader()
{
    if (File)
        File->drop();
}

bool CZipReader::liesInArchive(s64 position, s64 length) const
{
    return position >= 0 && length >= 0 && position + length <= File->getSize();
}

void CZipReader::indexEntriesByFolder()
{
    for (u32 i = 0; i < FileList.size(); ++i) {
        if (FileList[i].FullName.size() > FileList[i].Path.size())
            EntriesByFolder.push_back(i);
    }
    std::stable_sort(EntriesByFolder.begin(), EntriesByFolder.end(), [this](u32 left, u32 right) {
        return pathBefore(FileList[left].Path, FileList[right].Path.c_str());
    });
}

// Reads the local header at position and moves position to the next one. False ends the
// scan: the central directory, the end of the file, anything that is no local header, or an
// entry that does not fit into the archive.
bool CZipReader::readNextLocalHeader(CScanBlock& block, s64& position)
{
    const u8* raw = block.bytesAt(position, LOCAL_HEADER_SIZE);
    if (!raw)
        return false;

    SZipFileEntry entry;
    entry.Header = decodeLocalHeader(raw);
    if (entry.Header.Sig != LOCAL_HEADER_SIGNATURE)
        return false;

    const s64 nameStart = position + LOCAL_HEADER_SIZE;
    const s64 dataPosition = nameStart + entry.Header.FilenameLength + entry.Header.ExtraFieldLength;
    if (!liesInArchive(nameStart, dataPosition - nameStart))
        return false;

    c8 name[MAX_NAME_LENGTH + 1] = { 0 };
    const u32 keptLength = entry.Header.FilenameLength < MAX_NAME_LENGTH ? entry.Header.FilenameLength
                                                                         : MAX_NAME_LENGTH;
    const u8* nameBytes = block.bytesAt(nameStart, keptLength);
    if (!nameBytes)
        return false;
    std::memcpy(name, nameBytes, keptLength);
    static_cast<SArchiveEntryNames&>(entry) = splitEntryName(name, IgnoreCase, IgnorePaths);

    const bool hasDataDescriptor = (entry.Header.GeneralBitFlag & FLAG_DATA_DESCRIPTOR) != 0;
    if (hasDataDescriptor && !takeSizesFromCentralDirectory(static_cast<s32>(position), entry.Header))
        return false;

    if (!liesInArchive(dataPosition, entry.Header.CompressedSize))
        return false;
    entry.DataPosition = static_cast<s32>(dataPosition);
    position = dataPosition + entry.Header.CompressedSize;
    // The descriptor holds crc-32, compressed and uncompressed size, optionally preceded by
    // its own signature.
    if (hasDataDescriptor) {
        const u8* descriptor = block.bytesAt(position, 4);
        if (descriptor)
            position += readLittleEndian32(descriptor) == DATA_DESCRIPTOR_SIGNATURE ? 16 : 12;
    }

    FileList.push_back(entry);
    return true;
}

bool CZipReader::takeSizesFromCentralDirectory(s32 headerPosition, SZIPFileHeader& header)
{
    if (!CentralDirectoryRead) {
        CentralDirectoryRead = true;
        readCentralDirectory();
    }
    SCentralDirectorySizes probe = SCentralDirectorySizes();
    probe.LocalHeaderOffset = headerPosition;
    const s32 index = CentralDirectory.binary_search(probe);
    if (index < 0)
        return false;
    header.CompressedSize = CentralDirectory[index].CompressedSize;
    header.UncompressedSize = CentralDirectory[index].UncompressedSize;
    return true;
}

// Finds the end-of-central-directory record (behind it only a comment may follow) and
// reads the directory it points to.
void CZipReader::readCentralDirectory()
{
    const s32 size = File->getSize();
    const s32 tailLength = size < END_OF_CENTRAL_DIRECTORY_SIZE + MAX_COMMENT_LENGTH
                         ? size : END_OF_CENTRAL_DIRECTORY_SIZE + MAX_COMMENT_LENGTH;
    std::vector<u8> tail(static_cast<u32>(tailLength));
    if (!File->seek(size - tailLength) || File->read(tail.data(), static_cast<u32>(tailLength)) != tailLength)
        return;

    for (s32 p = tailLength - END_OF_CENTRAL_DIRECTORY_SIZE; p >= 0; --p) {
        const u8* record = tail.data() + p;
        if (readLittleEndian32(record) == END_OF_CENTRAL_DIRECTORY_SIGNATURE) {
            readCentralDirectoryRecords(readLittleEndian32(record + 16), readLittleEndian32(record + 12));
            return;
        }
    }
}

void CZipReader::readCentralDirectoryRecords(u32 offset, u32 size)
{
    if (!liesInArchive(offset, size))
        return;
    std::vector<u8> records(size);
    if (!File->seek(static_cast<s32>(offset)) || File->read(records.data(), size) != static_cast<s32>(size))
        return;

    u64 p = 0;
    while (p + CENTRAL_HEADER_SIZE <= size) {
        const u8* record = records.data() + p;
        if (readLittleEndian32(record) != CENTRAL_HEADER_SIGNATURE)
            break;
        const u32 localHeaderOffset = readLittleEndian32(record + 42);
        if (localHeaderOffset <= INT_MAX) {
            SCentralDirectorySizes sizes;
            sizes.LocalHeaderOffset = static_cast<s32>(localHeaderOffset);
            sizes.CompressedSize = readLittleEndian32(record + 20);
            sizes.UncompressedSize = readLittleEndian32(record + 24);
            CentralDirectory.push_back(sizes);
        }
        p += CENTRAL_HEADER_SIZE + readLittleEndian16(record + 28) + readLittleEndian16(record + 30)
           + readLittleEndian16(record + 32);
    }
}

IReadFile* CZipReader::openFile(const c8* fileName)
{
    return openEntry(findEntry(fileName));
}

s32 CZipReader::findEntry(const c8* fileName)
{
    return findEntryByKey(FileList, entryLookupKey(fileName, IgnoreCase, IgnorePaths));
}

u32 CZipReader::getEntryCount() const
{
    return FileList.size();
}

core::array<core::stringc> CZipReader::listFolder(const c8* folder) const
{
    const core::stringc key = folderLookupKey(folder, IgnoreCase);
    auto entry = std::lower_bound(EntriesByFolder.begin(), EntriesByFolder.end(), key,
                                  [this](u32 index, const core::stringc& path) {
                                      return pathBefore(FileList[index].Path, path.c_str());
                                  });
    core::array<core::stringc> names;
    for (; entry != EntriesByFolder.end() && FileList[*entry].Path == key; ++entry) {
        const core::stringc& fullName = FileList[*entry].FullName;
        names.push_back(fullName.subString(key.size(), static_cast<s32>(fullName.size() - key.size())));
    }
    return names;
}

IReadFile* CZipReader::openEntry(s32 index)
{
    if (index < 0 || static_cast<u32>(index) >= FileList.size())
        return nullptr;

    const SZipFileEntry& entry = FileList[static_cast<u32>(index)];
    switch (entry.Header.CompressionMethod) {
    case METHOD_STORED:
        return openStoredEntry(entry);
    case METHOD_DEFLATED:
        return openDeflatedEntry(entry);
    default:
        logTextWithHint("file has unsupported compression method.", entry.SimpleName.c_str(), LOG_ERROR);
        return nullptr;
    }
}

IReadFile* CZipReader::openStoredEntry(const SZipFileEntry& entry)
{
    // Stored data is as long as it claims to be; a larger size would reach the next entry.
    if (entry.Header.UncompressedSize > entry.Header.CompressedSize)
        return nullptr;
    File->seek(entry.DataPosition);
    return createLimitReadFile(entry.SimpleName.c_str(), File,
                               static_cast<s32>(entry.Header.UncompressedSize));
}

IReadFile* CZipReader::openDeflatedEntry(const SZipFileEntry& entry)
{
    const u32 compressedSize = entry.Header.CompressedSize;
    const u32 uncompressedSize = entry.Header.UncompressedSize;
    if (uncompressedSize > INT_MAX || uncompressedSize > compressedSize * MAX_DEFLATE_RATIO) {
        logTextWithHint("Error decompressing", entry.SimpleName.c_str(), LOG_ERROR);
        return nullptr;
    }

    u8* output = new (std::nothrow) u8[uncompressedSize];
    u8* input = new (std::nothrow) u8[compressedSize];
    if (!output || !input) {
        delete[] output;
        delete[] input;
        logTextWithHint("Not enough memory for decompressing", entry.SimpleName.c_str(), LOG_ERROR);
        return nullptr;
    }

    const bool inflated = File->seek(entry.DataPosition)
                       && File->read(input, compressedSize) == static_cast<s32>(compressedSize)
                       && inflateRaw(input, compressedSize, output, uncompressedSize);
    delete[] input;
    if (!inflated) {
        logTextWithHint("Error decompressing", entry.SimpleName.c_str(), LOG_ERROR);
        delete[] output;
        return nullptr;
    }
    return createMemoryReadFile(output, static_cast<s32>(uncompressedSize), entry.FullName.c_str(), true);
}

} // namespace io
} // namespace tarn
