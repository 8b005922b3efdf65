// Builds zip and pak archives in memory for the archive tests.
#ifndef TARN_TESTS_IO_ARCHIVE_BUILDERS_H
#define TARN_TESTS_IO_ARCHIVE_BUILDERS_H

#include "tests/engine/io/testFiles.h"

#include <string>

namespace tarn {
namespace test {

Bytes deflateRaw(const Bytes& data);

class ZipBuilder
{
public:
    enum Method { STORED = 0, DEFLATED = 8 };

    // With dataDescriptor the local header carries zero crc and sizes (general purpose
    // bit 3) and a signed descriptor follows the data.
    ZipBuilder& add(const std::string& name, const std::string& data, Method method,
                    bool dataDescriptor = false);

    // Local headers, then the central directory and its end record.
    Bytes build() const;

    // Offsets into build()'s result, to corrupt single fields.
    u32 localHeaderOffset(u32 entry) const;
    static const u32 COMPRESSED_SIZE_FIELD = 18;
    static const u32 UNCOMPRESSED_SIZE_FIELD = 22;
    static const u32 NAME_LENGTH_FIELD = 26;
    static const u32 LOCAL_HEADER_SIZE = 30;

private:
    struct Entry
    {
        std::string Name;
        Bytes Stored;
        u32 UncompressedSize;
        u32 Crc;
        Method Kind;
        bool DataDescriptor;
    };
    std::vector<Entry> Entries;
};

class PakBuilder
{
public:
    PakBuilder& add(const std::string& name, const std::string& data);

    // Header, file data, then the directory.
    Bytes build() const;

    static const u32 HEADER_SIZE = 12;
    static const u32 ENTRY_SIZE = 64;

    // Offset of the directory in build()'s result.
    u32 directoryOffset() const;

private:
    std::vector<std::pair<std::string, std::string>> Files;
};

// A zip or pak reader over bytes the object holds.
template <class TReader>
class ArchiveUnderTest
{
public:
    explicit ArchiveUnderTest(const Bytes& bytes, bool ignoreCase = true, bool ignorePaths = true)
        : Data(bytes)
    {
        io::IReadFile* file = io::createMemoryReadFile(Data.data(), static_cast<s32>(Data.size()), "archive", false);
        Reader = new TReader(file, ignoreCase, ignorePaths);
        file->drop();
    }
    ~ArchiveUnderTest() { Reader->drop(); }

    TReader* operator->() const { return Reader; }

    // The entry's contents, or "<none>" when it does not open.
    std::string contentsOf(const c8* name) const { return takeContents(Reader->openFile(name)); }

    // The name the opened entry reports, or "<none>".
    std::string nameOf(const c8* name) const
    {
        io::IReadFile* file = Reader->openFile(name);
        if (!file)
            return "<none>";
        const std::string reported = file->getFileName();
        file->drop();
        return reported;
    }

private:
    Bytes Data;
    TReader* Reader;
};

void putLittleEndian16(Bytes& bytes, u32 offset, u32 value);
void putLittleEndian32(Bytes& bytes, u32 offset, u32 value);

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_IO_ARCHIVE_BUILDERS_H
