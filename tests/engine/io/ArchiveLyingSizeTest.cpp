// Sizes and offsets in zip and pak archives that the archive cannot hold: the entry is
// refused, the scan ends, or the directory ends at the file's end, and nothing the size
// claims is allocated.
#include "engine/io/CPakReader.h"
#include "engine/io/CZipReader.h"
#include "tests/engine/io/archiveBuilders.h"
#include "tests/support/allocationCounting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tarn {
namespace test {
namespace {

const u32 LIE = 0x7FFFFFF0;
const u32 END_RECORD_SIZE = 22;

// An archive of "a.txt" and a 4000-byte "b.txt" (deflated in the zip, through a data
// descriptor when asked).
Bytes twoEntryZip(bool descriptor)
{
    return ZipBuilder()
        .add("a.txt", "first", ZipBuilder::STORED)
        .add("b.txt", std::string(4000, 'b'), ZipBuilder::DEFLATED, descriptor)
        .build();
}

PakBuilder twoEntryPak()
{
    PakBuilder pak;
    pak.add("a.txt", "first").add("b.txt", std::string(4000, 'b'));
    return pak;
}

u32 readLittleEndian32At(const Bytes& bytes, u32 at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<u32>(bytes[at + 3]) << 24;
}

// The zip's central directory record of its second entry.
u32 secondCentralRecord(const Bytes& zip)
{
    const u32 first = readLittleEndian32At(zip, static_cast<u32>(zip.size()) - END_RECORD_SIZE + 16);
    const u32 nameLength = zip[first + 28] | zip[first + 29] << 8;
    return first + 46 + nameLength;
}

struct SArchiveLie
{
    const char* What;
    bool Zip;
    std::function<Bytes()> Build;
    // A directory that claims more than the file holds ends at the file's end: "b.txt" reads whole.
    bool Kept = false;
};

Bytes lyingAt(Bytes bytes, u32 at)
{
    putLittleEndian32(bytes, at, LIE);
    return bytes;
}

TEST(ArchiveLyingSizes, RefuseTheEntryWithoutAllocatingWhatTheyClaim)
{
    ZipBuilder layout;
    layout.add("a.txt", "first", ZipBuilder::STORED).add("b.txt", "", ZipBuilder::DEFLATED);
    const u32 second = layout.localHeaderOffset(1);
    const SArchiveLie lies[] = {
        {"zip uncompressed size past deflate's ratio", true,
         [=] { return lyingAt(twoEntryZip(false), second + ZipBuilder::UNCOMPRESSED_SIZE_FIELD); }},
        {"zip compressed size past the archive", true,
         [=] { return lyingAt(twoEntryZip(false), second + ZipBuilder::COMPRESSED_SIZE_FIELD); }},
        {"zip central directory size", true,
         [] {
             const Bytes zip = twoEntryZip(true);
             return lyingAt(zip, static_cast<u32>(zip.size()) - END_RECORD_SIZE + 12);
         }},
        {"zip central directory offset", true,
         [] {
             const Bytes zip = twoEntryZip(true);
             return lyingAt(zip, static_cast<u32>(zip.size()) - END_RECORD_SIZE + 16);
         }},
        {"zip central uncompressed size of a descriptor entry", true,
         [] {
             const Bytes zip = twoEntryZip(true);
             return lyingAt(zip, secondCentralRecord(zip) + 24);
         }},
        {"pak directory length", false, [] { return lyingAt(twoEntryPak().build(), 8); }, true},
        {"pak entry length", false,
         [] {
             const PakBuilder pak = twoEntryPak();
             return lyingAt(pak.build(), pak.directoryOffset() + PakBuilder::ENTRY_SIZE + 60);
         }},
    };
    for (const SArchiveLie& lie : lies) {
        SCOPED_TRACE(lie.What);
        const Bytes bytes = lie.Build();
        std::string contents;
        AllocatedBytes = 0;
        CountAllocations = true;
        if (lie.Zip)
            contents = ArchiveUnderTest<io::CZipReader>(bytes).contentsOf("b.txt");
        else
            contents = ArchiveUnderTest<io::CPakReader>(bytes).contentsOf("b.txt");
        CountAllocations = false;
        EXPECT_EQ(contents, lie.Kept ? std::string(4000, 'b') : "<none>");
        EXPECT_LE(AllocatedBytes.load(), (1 << 20) + 16 * static_cast<long long>(bytes.size()));
    }
}

} // namespace
} // namespace test
} // namespace tarn
