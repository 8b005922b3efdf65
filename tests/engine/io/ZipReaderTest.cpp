#include "engine/io/CZipReader.h"
#include "tests/engine/io/archiveBuilders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarn {
namespace test {
namespace {

typedef ArchiveUnderTest<io::CZipReader> ZipArchive;

Bytes sampleZip()
{
    return ZipBuilder()
        .add("readme.txt", "read me", ZipBuilder::DEFLATED)
        .add("Data/Tex/Wall.JPG", "wall pixels", ZipBuilder::STORED)
        .add("Dir/A.txt", std::string(3000, 'a'), ZipBuilder::DEFLATED)
        .build();
}

TEST(ZipReader, LooksUpIgnoringCaseAndPaths)
{
    ZipArchive zip(sampleZip());
    EXPECT_EQ(zip->getEntryCount(), 3u);
    for (const char* name : { "wall.jpg", "WALL.JPG", "x/Wall.jpg", "x\\Wall.jpg", "data/tex/wall.jpg" })
        EXPECT_EQ(zip.contentsOf(name), "wall pixels") << name;
    EXPECT_EQ(zip.nameOf("wall.jpg"), "wall.jpg");        // stored: the simple name
    EXPECT_EQ(zip.nameOf("a.txt"), "dir/a.txt");          // deflated: the full name
    EXPECT_EQ(zip.contentsOf("a.txt"), std::string(3000, 'a'));
    EXPECT_EQ(zip.contentsOf("readme.txt"), "read me");
    EXPECT_EQ(zip.contentsOf("missing.txt"), "<none>");
    EXPECT_EQ(zip->findEntry("missing.txt"), -1);
}

TEST(ZipReader, LooksUpWithPathsAndCase)
{
    ZipArchive withPaths(sampleZip(), true, false);
    EXPECT_EQ(withPaths.contentsOf("data/tex/wall.jpg"), "wall pixels");
    EXPECT_EQ(withPaths.contentsOf("wall.jpg"), "<none>");
    EXPECT_EQ(withPaths.contentsOf("data\\tex\\wall.jpg"), "<none>"); // '\' is no separator here

    ZipArchive exact(sampleZip(), false, false);
    EXPECT_EQ(exact.contentsOf("Data/Tex/Wall.JPG"), "wall pixels");
    EXPECT_EQ(exact.contentsOf("data/tex/wall.jpg"), "<none>");
    EXPECT_EQ(exact.nameOf("Dir/A.txt"), "Dir/A.txt");
}

std::vector<std::string> listedNames(const ZipArchive& zip, const char* folder)
{
    const core::array<core::stringc> listed = zip->listFolder(folder);
    std::vector<std::string> names;
    for (u32 i = 0; i < listed.size(); ++i)
        names.push_back(listed[i].c_str());
    return names;
}

// Only files directly in the folder are listed, the folder compared as entry names are.
TEST(ZipReader, ListsTheFilesOfOneFolder)
{
    const Bytes bytes = ZipBuilder()
                            .add("Scripts/", "", ZipBuilder::STORED)
                            .add("Scripts/Sky.shader", "s", ZipBuilder::STORED)
                            .add("Scripts/sub/deep.shader", "d", ZipBuilder::DEFLATED)
                            .add("scripts.shader", "t", ZipBuilder::STORED)
                            .add("maps/Scripts/map.shader", "m", ZipBuilder::STORED)
                            .build();
    struct Case
    {
        bool IgnoreCase;
        const char* Folder;
        std::vector<std::string> Names;
    };
    const Case cases[] = {
        { true, "scripts", { "sky.shader" } },
        { true, "SCRIPTS\\", { "sky.shader" } },
        { true, "", { "scripts.shader" } },
        { false, "Scripts/", { "Sky.shader" } },
        { false, "scripts", {} },
        { true, "scripts/sub", { "deep.shader" } },
        { true, "missing", {} },
    };
    for (const Case& c : cases) {
        ZipArchive zip(bytes, c.IgnoreCase, true);
        EXPECT_EQ(listedNames(zip, c.Folder), c.Names) << c.Folder;
    }
}

// A folder lists in entry order (sorted by name, as the archive compares names), however its
// entries are spread over the archive, and never takes a neighbouring folder's entries.
TEST(ZipReader, ListsEachFolderInEntryOrder)
{
    ZipBuilder builder;
    for (const char* name : { "b/zeta", "a/alpha", "ab/one", "b/alpha", "a/b/deep", "b/", "a/zeta", "b/Mid", "top",
                              "b/alpha" })
        builder.add(name, "x", ZipBuilder::STORED);
    const Bytes bytes = builder.build();
    struct Case
    {
        bool IgnoreCase;
        const char* Folder;
        std::vector<std::string> Names;
    };
    const Case cases[] = {
        { true, "b", { "alpha", "alpha", "mid", "zeta" } },
        { false, "b", { "Mid", "alpha", "alpha", "zeta" } },
        { true, "a", { "alpha", "zeta" } },
        { true, "a/b", { "deep" } },
        { true, "ab", { "one" } },
        { false, "", { "top" } },
        { true, "a/b/deep", {} },
    };
    for (const Case& c : cases) {
        ZipArchive zip(bytes, c.IgnoreCase, true);
        EXPECT_EQ(listedNames(zip, c.Folder), c.Names) << c.Folder << (c.IgnoreCase ? " ignoring case" : "");
    }
}

TEST(ZipReader, StoredWindowsShareTheArchivePosition)
{
    ZipArchive zip(ZipBuilder().add("one", "11111", ZipBuilder::STORED).add("two", "22222", ZipBuilder::STORED).build());
    io::IReadFile* one = zip->openFile("one");
    io::IReadFile* two = zip->openFile("two");
    u8 buffer[5];
    EXPECT_EQ(one->read(buffer, 5), 0); // the position is at the second entry's data
    ASSERT_TRUE(one->seek(0));
    EXPECT_EQ(readRest(one), bytesOf("11111"));
    two->drop();
    one->drop();
}

// A memory file that counts the seeks made on it.
class CSeekCountingFile : public io::IReadFile
{
public:
    explicit CSeekCountingFile(Bytes& bytes)
        : Memory(io::createMemoryReadFile(bytes.data(), static_cast<s32>(bytes.size()), "counted.zip", false))
    {
    }
    ~CSeekCountingFile() override { Memory->drop(); }

    s32 read(void* buffer, u32 sizeToRead) override { return Memory->read(buffer, sizeToRead); }
    bool seek(s32 finalPos, bool relativeMovement) override
    {
        ++Seeks;
        return Memory->seek(finalPos, relativeMovement);
    }
    s32 getSize() const override { return Memory->getSize(); }
    s32 getPos() const override { return Memory->getPos(); }
    const c8* getFileName() const override { return Memory->getFileName(); }

    u32 Seeks = 0;

private:
    io::IReadFile* Memory;
};

// The local headers are read in blocks: the scan seeks once per block, not once per entry,
// and names that cross a block's end are read whole.
TEST(ZipReader, ScanSeeksPerBlockOfHeaders)
{
    ZipBuilder builder;
    for (u32 i = 0; i < 10000; ++i)
        builder.add("folder" + std::to_string(i % 100) + "/entry" + std::to_string(i) + ".txt", "",
                    ZipBuilder::STORED);
    Bytes bytes = builder.build();
    CSeekCountingFile* file = new CSeekCountingFile(bytes);
    io::CZipReader* reader = new io::CZipReader(file, false, false);
    EXPECT_EQ(reader->getEntryCount(), 10000u);
    EXPECT_LT(file->Seeks, 20u);
    for (u32 i = 0; i < 10000; ++i) {
        const std::string name = "folder" + std::to_string(i % 100) + "/entry" + std::to_string(i) + ".txt";
        ASSERT_GE(reader->findEntry(name.c_str()), 0) << name;
    }
    reader->drop();
    file->drop();
}

TEST(ZipReader, EmptyArchiveHasNoEntries)
{
    ZipArchive zip(ZipBuilder().build());
    EXPECT_EQ(zip->getEntryCount(), 0u);
    EXPECT_EQ(zip.contentsOf("a"), "<none>");
}

TEST(ZipReader, DataDescriptorEntriesAreSizedFromTheCentralDirectory)
{
    ZipArchive zip(ZipBuilder()
                       .add("first.txt", "first", ZipBuilder::DEFLATED, true)
                       .add("second.txt", "second entry", ZipBuilder::STORED, true)
                       .add("third.txt", "third", ZipBuilder::DEFLATED)
                       .build());
    EXPECT_EQ(zip->getEntryCount(), 3u);
    EXPECT_EQ(zip.contentsOf("first.txt"), "first");
    EXPECT_EQ(zip.contentsOf("second.txt"), "second entry");
    EXPECT_EQ(zip.contentsOf("third.txt"), "third");
}

TEST(ZipReader, DataDescriptorEntryMissingFromTheCentralDirectoryEndsTheScan)
{
    ZipBuilder builder;
    builder.add("kept.txt", "kept", ZipBuilder::STORED).add("lost.txt", "lost", ZipBuilder::DEFLATED, true);
    Bytes bytes = builder.build();
    bytes.resize(builder.localHeaderOffset(2)); // cut off the central directory
    ZipArchive zip(bytes);
    EXPECT_EQ(zip->getEntryCount(), 1u);
    EXPECT_EQ(zip.contentsOf("kept.txt"), "kept");
}

TEST(ZipReader, OverLongNamesAreCut)
{
    const std::string longName(2000, 'n');
    ZipArchive zip(ZipBuilder().add(longName, "long", ZipBuilder::STORED).add("next.txt", "next", ZipBuilder::STORED).build(),
                   false, false);
    EXPECT_EQ(zip->getEntryCount(), 2u);
    EXPECT_EQ(zip.contentsOf(longName.substr(0, 1023).c_str()), "long");
    EXPECT_EQ(zip.contentsOf("next.txt"), "next");
}

TEST(ZipReader, TruncatedArchivesKeepTheEntriesReadBefore)
{
    ZipBuilder builder;
    builder.add("a.txt", "first entry", ZipBuilder::STORED).add("b.txt", std::string(500, 'b'), ZipBuilder::DEFLATED);
    const Bytes whole = builder.build();
    for (u32 length = 0; length < whole.size(); ++length) {
        ZipArchive zip(Bytes(whole.begin(), whole.begin() + length));
        const u32 complete = length >= builder.localHeaderOffset(2) ? 2 : length >= builder.localHeaderOffset(1) ? 1 : 0;
        ASSERT_EQ(zip->getEntryCount(), complete) << "length " << length;
        if (complete >= 1) {
            EXPECT_EQ(zip.contentsOf("a.txt"), "first entry");
        }
        if (complete == 2) {
            EXPECT_EQ(zip.contentsOf("b.txt"), std::string(500, 'b'));
        }
    }
}

struct Corruption
{
    const char* What;
    u32 Field;      // offset within the second entry's local header
    u32 Value;
    bool Wide;      // a 32-bit field, else 16-bit
    u32 EntriesLeft;
};

TEST(ZipReader, LyingHeadersAreRefusedOrEndTheScan)
{
    const Corruption corruptions[] = {
        { "compressed size beyond the archive", ZipBuilder::COMPRESSED_SIZE_FIELD, 0x7FFFFFF0, true, 1 },
        { "compressed size of 4 GB", ZipBuilder::COMPRESSED_SIZE_FIELD, 0xFFFFFFFF, true, 1 },
        { "name length beyond the archive", ZipBuilder::NAME_LENGTH_FIELD, 0xFFFF, false, 1 },
        { "uncompressed size too large", ZipBuilder::UNCOMPRESSED_SIZE_FIELD, 5000, true, 3 },
        { "uncompressed size too small", ZipBuilder::UNCOMPRESSED_SIZE_FIELD, 100, true, 3 },
        { "uncompressed size of 4 GB", ZipBuilder::UNCOMPRESSED_SIZE_FIELD, 0xFFFFFFFF, true, 3 },
        { "unsupported method", 8, 12, false, 3 },
    };
    for (const Corruption& c : corruptions) {
        ZipBuilder builder;
        builder.add("a.txt", "first", ZipBuilder::STORED)
            .add("b.txt", std::string(1000, 'b'), ZipBuilder::DEFLATED)
            .add("c.txt", "third", ZipBuilder::STORED);
        Bytes bytes = builder.build();
        const u32 at = builder.localHeaderOffset(1) + c.Field;
        if (c.Wide)
            putLittleEndian32(bytes, at, c.Value);
        else
            putLittleEndian16(bytes, at, c.Value);

        ZipArchive zip(bytes);
        EXPECT_EQ(zip->getEntryCount(), c.EntriesLeft) << c.What;
        EXPECT_EQ(zip.contentsOf("a.txt"), "first") << c.What;
        EXPECT_EQ(zip.contentsOf("b.txt"), "<none>") << c.What;
    }
}

TEST(ZipReader, StoredEntryClaimingMoreThanItsDataIsRefused)
{
    ZipBuilder builder;
    builder.add("a.txt", "abc", ZipBuilder::STORED).add("b.txt", "def", ZipBuilder::STORED);
    Bytes bytes = builder.build();
    putLittleEndian32(bytes, builder.localHeaderOffset(0) + ZipBuilder::UNCOMPRESSED_SIZE_FIELD, 40);
    ZipArchive zip(bytes);
    EXPECT_EQ(zip.contentsOf("a.txt"), "<none>");
    EXPECT_EQ(zip.contentsOf("b.txt"), "def");
}

TEST(ZipReader, DamagedDeflateStreamIsRefused)
{
    ZipBuilder builder;
    builder.add("a.txt", std::string(2000, 'x') + "tail", ZipBuilder::DEFLATED);
    const Bytes good = builder.build();
    const u32 data = ZipBuilder::LOCAL_HEADER_SIZE + 5;
    for (u8 pattern : { 0x00, 0xFF, 0x5A }) {
        Bytes bytes = good;
        ASSERT_GE(bytes.size(), data + 4);
        for (u32 i = data; i < data + 4; ++i)
            bytes[i] = pattern;
        ZipArchive zip(bytes);
        EXPECT_EQ(zip.contentsOf("a.txt"), "<none>") << "pattern " << int(pattern);
    }
}

} // namespace
} // namespace test
} // namespace tarn
