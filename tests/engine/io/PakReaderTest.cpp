#include "engine/io/CPakReader.h"
#include "tests/engine/io/archiveBuilders.h"

#include <gtest/gtest.h>

#include <string>

namespace tarn {
namespace test {
namespace {

typedef ArchiveUnderTest<io::CPakReader> PakArchive;

TEST(PakReader, LooksUpIgnoringPaths)
{
    const Bytes pak = PakBuilder().add("maps/e1m1.bsp", "level").add("README", "text").build();
    PakArchive ignoring(pak);
    EXPECT_EQ(ignoring->getEntryCount(), 2u);
    EXPECT_EQ(ignoring.contentsOf("e1m1.bsp"), "level");
    EXPECT_EQ(ignoring.contentsOf("x\\E1M1.BSP"), "level");
    EXPECT_EQ(ignoring.contentsOf("readme"), "text");

    PakArchive withPaths(pak, true, false);
    EXPECT_EQ(withPaths.contentsOf("e1m1.bsp"), "<none>");
    EXPECT_EQ(withPaths.contentsOf("maps/e1m1.bsp"), "level");
    EXPECT_EQ(withPaths.contentsOf("MAPS/E1M1.BSP"), "level");

    PakArchive exact(pak, false, false);
    EXPECT_EQ(exact.contentsOf("MAPS/E1M1.BSP"), "<none>");
    EXPECT_EQ(exact.contentsOf("README"), "text");
}

TEST(PakReader, NameMayFillAllFiftySixBytes)
{
    const std::string name(56, 'q');
    PakArchive pak(PakBuilder().add(name, "full").build(), false, false);
    EXPECT_EQ(pak.contentsOf(name.c_str()), "full");
    io::IReadFile* file = pak->openFile(name.c_str());
    EXPECT_EQ(std::string(file->getFileName()), name);
    file->drop();
}

TEST(PakReader, RefusesOtherMagic)
{
    const Bytes zipLike = { 'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0 };
    PakArchive pak(zipLike);
    EXPECT_EQ(pak->getEntryCount(), 0u);
    PakArchive empty(Bytes {});
    EXPECT_EQ(empty->getEntryCount(), 0u);
}

TEST(PakReader, DirectoryLengthBeyondWholeEntriesIsIgnored)
{
    PakBuilder builder;
    builder.add("a", "1").add("b", "2");
    Bytes bytes = builder.build();
    putLittleEndian32(bytes, 8, 2 * PakBuilder::ENTRY_SIZE - 1);
    PakArchive pak(bytes);
    EXPECT_EQ(pak->getEntryCount(), 1u);
    EXPECT_EQ(pak.contentsOf("a"), "1");
}

TEST(PakReader, LyingValuesEndTheDirectory)
{
    struct Case
    {
        const char* What;
        u32 Offset;      // in the file; the directory starts at its builder's offset
        u32 Value;
        u32 EntriesLeft;
    };
    PakBuilder builder;
    builder.add("a", "one").add("b", "two").add("c", "three");
    const u32 directory = builder.directoryOffset();
    const u32 secondEntry = directory + PakBuilder::ENTRY_SIZE;
    const Case cases[] = {
        { "negative directory offset", 4, 0x80000000, 0 },
        { "directory offset beyond the file", 4, 100000, 0 },
        { "negative directory length", 8, 0xFFFFFFC0, 0 },
        { "huge directory length", 8, 0x7FFFFFC0, 3 },  // ends at the file's end
        { "negative position", secondEntry + 56, 0xFFFFFFFF, 1 },
        { "position beyond the file", secondEntry + 56, 5000, 1 },
        { "length beyond the file", secondEntry + 60, 5000, 1 },
        { "negative length", secondEntry + 60, 0x80000000, 1 },
    };
    for (const Case& c : cases) {
        Bytes bytes = builder.build();
        putLittleEndian32(bytes, c.Offset, c.Value);
        PakArchive pak(bytes);
        EXPECT_EQ(pak->getEntryCount(), c.EntriesLeft) << c.What;
        if (c.EntriesLeft > 0) {
            EXPECT_EQ(pak.contentsOf("a"), "one") << c.What;
        }
        EXPECT_EQ(pak.contentsOf("b") == "two", c.EntriesLeft > 1) << c.What;
    }
}

TEST(PakReader, TruncatedArchivesKeepWholeEntries)
{
    PakBuilder builder;
    builder.add("a", "one").add("b", "two");
    const Bytes whole = builder.build();
    const u32 directory = builder.directoryOffset();
    for (u32 length = 0; length < whole.size(); ++length) {
        PakArchive pak(Bytes(whole.begin(), whole.begin() + length));
        const u32 complete = length < directory ? 0 : (length - directory) / PakBuilder::ENTRY_SIZE;
        EXPECT_EQ(pak->getEntryCount(), complete) << "length " << length;
    }
}

} // namespace
} // namespace test
} // namespace tarn
