// The narrow text of a file, read a piece at a time: how long it can be is known from the size
// and the mark alone, and the text comes out as a whole read would give it, also where a
// character is cut short by the file's end or falls across the pieces.
#include "engine/io/CNarrowTextReader.h"
#include "engine/io/IReadFile.h"
#include "fuzz/fuzzTextFiles.h"
#include "tests/engine/io/testFiles.h"
#include "tests/seedCorpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tarn {
namespace test {
namespace {

// The mark, then count characters of the mark's form: the letters a to z in turn.
Bytes longText(const Bytes& mark, u32 unitSize, bool bigEndian, u32 count)
{
    Bytes bytes = mark;
    for (u32 i = 0; i < count; ++i) {
        Bytes unit(unitSize, 0);
        unit[bigEndian ? unitSize - 1 : 0] = static_cast<u8>('a' + i % 26);
        bytes.insert(bytes.end(), unit.begin(), unit.end());
    }
    return bytes;
}

std::string letters(u32 count)
{
    std::string text;
    for (u32 i = 0; i < count; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

TEST(NarrowTextReader, KnowsTheMostItCanReadAndReadsWhatAWholeReadGives)
{
    struct SCase
    {
        const char* Name;
        Bytes Content;
        u32 MaxLength;
        std::string Text;
    };
    const SCase cases[] = {
        {"plain", {'a', 'b', 'c'}, 3, "abc"},
        {"utf8", {0xEF, 0xBB, 0xBF, 'a'}, 1, "a"},
        {"utf16le, a last byte alone", {0xFF, 0xFE, 0x41, 0x00, 0x42}, 2, "AB"},
        {"utf16be, a last byte alone", {0xFE, 0xFF, 0x00, 0x41, 0x42}, 2, "A"},
        {"utf32le, three bytes of a last one", {0xFF, 0xFE, 0x00, 0x00, 0x41, 0, 0, 0, 0x42, 0, 0}, 2, "AB"},
        {"shorter than its mark", {0xFF, 0xFE}, 0, ""},
        {"zero ends the text", {'a', 0, 'b'}, 3, "a"},
        {"utf16le over many pieces", longText({0xFF, 0xFE}, 2, false, 100001), 100001, letters(100001)},
        {"utf32be over many pieces", longText({0x00, 0x00, 0xFE, 0xFF}, 4, true, 50001), 50001, letters(50001)},
        {"utf8 over many pieces", longText({0xEF, 0xBB, 0xBF}, 1, false, 200001), 200001, letters(200001)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        io::IReadFile* file = io::createMemoryReadFile(const_cast<u8*>(c.Content.data()),
                                                       static_cast<s32>(c.Content.size()), "text", false);
        io::CNarrowTextReader reader(file);
        EXPECT_EQ(reader.maxLength(), c.MaxLength);
        std::vector<c8> text(reader.maxLength());
        const s32 length = reader.read(text.data());
        ASSERT_GE(length, 0);
        EXPECT_EQ(std::string(text.data(), static_cast<size_t>(length)), c.Text);
        file->drop();
    }
}

// A file that changes as it is read: it gives its pieces one read at a time, each read as
// much of the next piece as is asked for, an empty piece as the end of the data.
class CChangingFile : public io::IReadFile
{
public:
    CChangingFile(s32 size, std::vector<Bytes> pieces) : Size(size), Pieces(std::move(pieces)) {}

    s32 read(void* buffer, u32 sizeToRead) override
    {
        if (Next == Pieces.size())
            return 0;
        const Bytes& piece = Pieces[Next++];
        const u32 count = std::min<u32>(sizeToRead, static_cast<u32>(piece.size()));
        std::copy(piece.begin(), piece.begin() + count, static_cast<u8*>(buffer));
        return static_cast<s32>(count);
    }
    bool seek(s32, bool) override { return false; }
    s32 getSize() const override { return Size; }
    s32 getPos() const override { return 0; }
    const c8* getFileName() const override { return "changing"; }

private:
    s32 Size;
    std::vector<Bytes> Pieces;
    size_t Next = 0;
};

// Its start seemed to end after two bytes, which then read as a UTF-32 mark, and then it gave
// more: the text takes no more than the room its size made.
TEST(NarrowTextReader, AFileThatGivesMoreThanItSeemedWritesNoMoreThanItsRoom)
{
    CChangingFile file(12, {{0xFF, 0xFE}, {}, {'A', 0, 0, 0, 'B', 0, 0, 0, 'C', 0}});
    io::CNarrowTextReader reader(&file);
    ASSERT_EQ(reader.maxLength(), 2u);
    c8 text[3] = {'-', '-', '-'};
    EXPECT_EQ(reader.read(text), 2);
    EXPECT_EQ(text[2], '-');
}

TEST(NarrowTextReader, AnEmptyFileGivesNothing)
{
    io::IReadFile* file = io::createMemoryReadFile(nullptr, 0, "empty", false);
    io::CNarrowTextReader reader(file);
    EXPECT_EQ(reader.maxLength(), 0u);
    EXPECT_EQ(reader.read(nullptr), -1);
    file->drop();
}

// The fuzz target's seed corpus: every seed reads to its end without fault.
TEST(NarrowTextReader, ReplaysTheFuzzSeedCorpus)
{
    const std::vector<Bytes> seeds = readSeedCorpus("text");
    EXPECT_FALSE(seeds.empty());
    for (const Bytes& seed : seeds)
        fuzz::fuzzTextFiles(seed.data(), seed.size());
}

} // namespace
} // namespace test
} // namespace tarn
