#include "engine/io/readTextFile.h"
#include "engine/io/utfConversion.h"
#include "tests/engine/io/testFiles.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace tarn {
namespace test {
namespace {

core::stringw wideOf(const std::vector<u32>& units)
{
    core::stringw text;
    for (u32 unit : units)
        text.append(static_cast<wchar_t>(unit));
    return text;
}

std::vector<u32> unitsOf(const core::stringw& text)
{
    std::vector<u32> units;
    for (u32 i = 0; i < text.size(); ++i)
        units.push_back(static_cast<u32>(text[i]));
    return units;
}

TEST(Utf, ToUtf8)
{
    struct Case
    {
        std::vector<u32> Wide;
        std::string Utf8;
    };
    const Case cases[] = {
        { { 'A', 0xE9, 0x20AC }, "A\xC3\xA9\xE2\x82\xAC" },
        { { 0xD83D, 0xDE00 }, "\xF0\x9F\x98\x80" },
        { { 'a', 0xD800 }, "a" },                    // a lone high surrogate at the end is dropped
        { { 'a', 0xD800, 'b' }, "a\xED\xA0\x80" "b" }, // lenient: encoded like any unit
        { { 0xDC00 }, "\xED\xB0\x80" },
#if WCHAR_MAX > 0xFFFF
        { { 0x1F600 }, "\xF0\x9F\x98\x80" },          // a 32-bit wchar_t beyond U+FFFF
#endif
        { {}, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(core::toUTF8(wideOf(c.Wide)).c_str()), c.Utf8);
}

TEST(Utf, FromUtf8)
{
    struct Case
    {
        std::string Utf8;
        std::vector<u32> Wide;
    };
    const Case cases[] = {
        { "caf\xE9", { 'c', 'a', 'f' } },    // a lead byte without its trail bytes
        { "\xE9t\xE9", {} },                 // ill-formed first sequence
        { "\xF0\x9F\x98\x80", { 0xD83D, 0xDE00 } },
        { "\xED\xA0\x80", {} },              // an encoded surrogate
        { "\xC0\xAF", {} },                  // overlong
        { "\xF4\x90\x80\x80", {} },          // beyond U+10FFFF
        { "A\xC3\xA9\xE2\x82\xAC", { 'A', 0xE9, 0x20AC } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(unitsOf(core::fromUTF8(core::stringc(c.Utf8.c_str()))), c.Wide) << c.Utf8;
}

TEST(Utf, LegalUtf8Sequences)
{
    struct Case
    {
        std::vector<u8> Bytes;
        bool Legal;
    };
    const Case cases[] = {
        { { 0x41 }, true },
        { { 0x80 }, false },
        { { 0xC1, 0xBF }, false },
        { { 0xC2, 0x80 }, true },
        { { 0xC2, 0x41 }, false },
        { { 0xE0, 0x9F, 0x80 }, false },
        { { 0xE0, 0xA0, 0x80 }, true },
        { { 0xED, 0x9F, 0xBF }, true },
        { { 0xED, 0xA0, 0x80 }, false },
        { { 0xEF, 0xBF, 0xC0 }, false },
        { { 0xF0, 0x8F, 0xBF, 0xBF }, false },
        { { 0xF0, 0x90, 0x80, 0x80 }, true },
        { { 0xF4, 0x8F, 0xBF, 0xBF }, true },
        { { 0xF5, 0x80, 0x80, 0x80 }, false },
        { { 0xF8, 0x88, 0x80, 0x80, 0x80 }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::isLegalUtf8Sequence(c.Bytes.data(), static_cast<s32>(c.Bytes.size())), c.Legal)
            << "first byte " << int(c.Bytes[0]);
}

TEST(Utf, RoutinesStopAtTheRightPlaceAndReportWhy)
{
    // A 3-byte sequence does not fit into 2 bytes: nothing is consumed or produced.
    const u16 euro[] = { 0x20AC };
    const u16* source = euro;
    u8 small[2];
    u8* target = small;
    EXPECT_EQ(core::utf16ToUtf8(&source, euro + 1, &target, small + 2, core::EUCM_LENIENT),
              core::EUCR_TARGET_EXHAUSTED);
    EXPECT_EQ(source, euro);
    EXPECT_EQ(target, small);

    // Strict mode stops at an unpaired surrogate, after converting what precedes it.
    const u16 lone[] = { 'a', 0xDC00 };
    source = lone;
    u8 out[8];
    target = out;
    EXPECT_EQ(core::utf16ToUtf8(&source, lone + 2, &target, out + 8, core::EUCM_STRICT),
              core::EUCR_SOURCE_ILLEGAL);
    EXPECT_EQ(source, lone + 1);
    EXPECT_EQ(target, out + 1);

    // A supplementary character needs two units.
    const u8 emoji[] = { 0xF0, 0x9F, 0x98, 0x80 };
    const u8* bytes = emoji;
    u16 one[1];
    u16* unit = one;
    EXPECT_EQ(core::utf8ToUtf16(&bytes, emoji + 4, &unit, one + 1, core::EUCM_STRICT),
              core::EUCR_TARGET_EXHAUSTED);
    EXPECT_EQ(bytes, emoji);

    bytes = emoji;
    u16 two[2];
    unit = two;
    EXPECT_EQ(core::utf8ToUtf16(&bytes, emoji + 3, &unit, two + 2, core::EUCM_STRICT),
              core::EUCR_SOURCE_EXHAUSTED);
}

TEST(ReadTextFileNarrow, HonoursEachByteOrderMark)
{
    struct Case
    {
        const char* Name;
        Bytes Content;
        std::string Text;
    };
    const Case cases[] = {
        { "utf16le", { 0xFF, 0xFE, 0x41, 0x00, 0x42, 0x00 }, "AB" },
        { "utf16be", { 0xFE, 0xFF, 0x00, 0x41, 0x00, 0x42 }, "AB" },
        { "utf16stop", { 0xFF, 0xFE, 0x41, 0x00, 0x00, 0x01, 0x42, 0x00 }, "A" }, // U+0100 ends it
        { "utf16low", { 0xFF, 0xFE, 0xAC, 0x20 }, "\xAC" },
        { "utf32le", { 0xFF, 0xFE, 0x00, 0x00, 0x41, 0x00, 0x00, 0x00, 0x42, 0x01, 0x00, 0x00 }, "AB" },
        { "utf32be", { 0x00, 0x00, 0xFE, 0xFF, 0x00, 0x00, 0x00, 0x41 }, "A" },
        { "utf8", { 0xEF, 0xBB, 0xBF, 0x61 }, "a" },
        { "utf8bytes", { 0x63, 0xC3, 0xA9 }, "c\xC3\xA9" },
        { "zero", { 'a', 0, 'b' }, "a" },
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        folder.writeFile(c.Name, c.Content);
        const std::string name = (folder.path() / c.Name).string();
        const std::wstring wideName(name.begin(), name.end());
        core::stringc text("unchanged");
        ASSERT_TRUE(io::readTextFileNarrow(wideName.c_str(), text)) << c.Name;
        EXPECT_EQ(std::string(text.c_str(), text.size()), c.Text) << c.Name;
    }
}

TEST(ReadTextFileNarrow, FailsForEmptyAndMissingFilesAndLeavesTheText)
{
    ScratchFolder folder;
    folder.writeFile("empty", Bytes());
    for (const char* file : { "empty", "missing" }) {
        const std::string name = (folder.path() / file).string();
        const std::wstring wideName(name.begin(), name.end());
        core::stringc text("unchanged");
        EXPECT_FALSE(io::readTextFileNarrow(wideName.c_str(), text)) << file;
        EXPECT_EQ(std::string(text.c_str()), "unchanged");
    }
}

} // namespace
} // namespace test
} // namespace tarn
