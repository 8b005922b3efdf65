#include "engine/core/tarnString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

using tarn::core::stringc;
using tarn::core::stringw;

TEST(String, DefaultAndNullAssignment)
{
    stringc s;
    EXPECT_EQ(s.size(), 0u);
    EXPECT_STREQ(s.c_str(), "");

    s = "abc";
    const char* buffer = s.c_str();
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s.size(), 0u);
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_EQ(s.c_str(), buffer) << "a null text keeps the buffer";

    stringc fromNullBuffer(static_cast<const char*>(nullptr), 5);
    EXPECT_EQ(fromNullBuffer.size(), 0u);
}

TEST(String, SelfAssignmentChangesNothing)
{
    stringc s("text");
    const char* buffer = s.c_str();
    const stringc& alias = s;
    s = alias;
    s = s.c_str();
    EXPECT_EQ(s, "text");
    EXPECT_EQ(s.c_str(), buffer);

    // A text inside the own buffer is copied before the old buffer goes.
    s = s.c_str() + 2;
    EXPECT_EQ(s, "xt");
}

TEST(String, MovingTakesTheBufferAndLeavesTheSourceEmpty)
{
    stringc source("a long enough text");
    const char* buffer = source.c_str();
    stringc target("old");
    target = std::move(source);
    EXPECT_EQ(target, "a long enough text");
    EXPECT_EQ(target.c_str(), buffer);
    EXPECT_EQ(source.size(), 0u);
    EXPECT_EQ(source, "");
    source.append("again");
    EXPECT_EQ(source, "again");

    stringc& alias = target;
    target = std::move(alias);
    EXPECT_EQ(target, "a long enough text");
}

TEST(String, FilledEndsAtTheFirstZeroAndIsEmptyWhenTheFillFails)
{
    const auto writing = [](const char* text) {
        return [text](char* buffer) {
            std::memcpy(buffer, text, 5);
            return true;
        };
    };
    EXPECT_EQ(stringc::filled(5, writing("abcde")), "abcde");
    const stringc cut = stringc::filled(5, writing("ab\0de"));
    EXPECT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut, "ab");
    EXPECT_EQ(stringc::filled(0, [](char*) { return true; }), "");
    EXPECT_EQ(stringc::filled(5, [](char* buffer) {
                  buffer[0] = 'x';
                  return false;
              }).size(),
              0u);
}

TEST(String, WideningSignExtendsTo16BitsAndNarrowingKeepsLowByte)
{
    const stringw wide("\xE9" "a");
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(static_cast<unsigned>(wide[0]), 0xFFE9u);
    EXPECT_EQ(static_cast<unsigned>(wide[1]), static_cast<unsigned>('a'));

    const wchar_t euro[] = {0x20AC, 0x41, 0};
    const stringc narrow(euro);
    EXPECT_EQ(static_cast<unsigned char>(narrow[0]), 0xACu);
    EXPECT_EQ(narrow[1], 'A');

    const stringc roundTrip(stringw(stringc("\x80z")));
    EXPECT_EQ(roundTrip, "\x80z");

    stringw assigned;
    assigned = stringc("hi");
    EXPECT_EQ(assigned, L"hi");
}

TEST(String, NumberConstructors)
{
    EXPECT_EQ(stringc(-123), "-123");
    EXPECT_EQ(stringc(0), "0");
    EXPECT_EQ(stringc(INT_MAX), "2147483647");
    EXPECT_EQ(stringc(INT_MIN), "-2147483648");
    EXPECT_EQ(stringc(4294967295u), "4294967295");
    EXPECT_EQ(stringw(-5), L"-5");

    EXPECT_EQ(stringc(2.5), "2.500000");
    EXPECT_EQ(stringc(-0.0000004), "-0.000000");
    EXPECT_EQ(stringc(0.1234567), "0.123457");
    EXPECT_EQ(stringw(1.25), L"1.250000");

    stringc appended("n=");
    appended += -7;
    EXPECT_EQ(appended, "n=-7");
}

TEST(String, HugeDoubleGivesItsFullText)
{
    char expected[400];
    for (double value : {1e57, -1.7976931348623157e308}) {
        std::snprintf(expected, sizeof(expected), "%0.6f", value);
        EXPECT_EQ(stringc(value), expected);
    }
}

TEST(String, SubString)
{
    const stringc s("abcdef");
    EXPECT_EQ(s.subString(2, 100), "cdef");
    EXPECT_EQ(s.subString(1, 3), "bcd");
    EXPECT_EQ(s.subString(6, 1), "");
    EXPECT_EQ(s.subString(0, 0), "");
    EXPECT_EQ(s.subString(0, -1), "");
    EXPECT_EQ(s.subString(static_cast<tarn::u32>(-1), 2), "");
}

TEST(String, Search)
{
    const stringc s("abcdab");
    EXPECT_EQ(s.find("cd", 0), 2);
    EXPECT_EQ(s.find("ab", 1), 4);
    EXPECT_EQ(s.find("abcdabx", 0), -1);
    EXPECT_EQ(s.find("", 0), -1);
    EXPECT_EQ(s.find(nullptr, 0), -1);
    EXPECT_EQ(s.find("ba", 0), -1);

    EXPECT_EQ(s.findFirst('b'), 1);
    EXPECT_EQ(s.findFirst('z'), -1);
    EXPECT_EQ(s.findNext('b', 2), 5);
    EXPECT_EQ(s.findNext('b', 7), -1);
    EXPECT_EQ(s.findLast('a'), 4);
    EXPECT_EQ(s.findLast('a', 3), 0);
    EXPECT_EQ(s.findLast('a', 100), 4);

    const stringc padded("  x y\t");
    EXPECT_EQ(padded.findFirstOutsideSet(" \t", 2), 2);
    EXPECT_EQ(padded.findLastOutsideSet(" \t", 2), 4);
    EXPECT_EQ(stringc("   ").findFirstOutsideSet(" ", 1), -1);
}

TEST(String, Comparisons)
{
    EXPECT_FALSE(stringc("ab") == stringc("abc"));
    EXPECT_FALSE(stringc("abc") == stringc("ab"));
    EXPECT_FALSE(stringc("ab") == "abc");
    EXPECT_FALSE(stringc("abc") == "ab");
    EXPECT_FALSE(stringc("") == static_cast<const char*>(nullptr));
    EXPECT_TRUE(stringc("ab") == "ab");
    EXPECT_TRUE(stringc("ab") != stringc("ac"));

    EXPECT_TRUE(stringc("ab") < stringc("abc"));
    EXPECT_FALSE(stringc("abc") < stringc("ab"));
    EXPECT_FALSE(stringc("ab") < stringc("ab"));
    EXPECT_TRUE(stringc("\xE9") < stringc("a")) << "characters compare as signed";
    EXPECT_TRUE(stringc("ab") < stringc("ab\xE9")) << "the shorter text comes first";

    EXPECT_TRUE(stringc("ABC").equalsIgnoreCase(stringc("abc")));
    EXPECT_FALSE(stringc("AB").equalsIgnoreCase(stringc("abc")));
    EXPECT_FALSE(stringc("\xC9").equalsIgnoreCase(stringc("\xE9"))) << "only A-Z fold";
    EXPECT_FALSE(stringc("[").equalsIgnoreCase(stringc("{")));
}

// The comparisons walk long texts a word at a time; every pair of these texts (a difference or
// a zero inside or across a word, high bytes, embedded zeros) must order and match as a walk of
// single signed characters up to the first zero of either side does.
TEST(String, LongTextsCompareAsSignedCharactersUpToTheFirstZero)
{
    const std::string texts[] = {"",
                                 "scripts/folder100123.shader",
                                 "scripts/folder100124.shader",
                                 "scripts/folder100123.shade",
                                 "scripts/folder100123.shader2",
                                 "scripts/\xE9older100123.shader",
                                 "scripts/folder1001\xE9" "3.shader",
                                 "scripts/folder1001a3.shader",
                                 "scripts/",
                                 "scripts",
                                 "scripts/a",
                                 std::string("scripts/\0b", 10),
                                 std::string("scripts/\0c", 10),
                                 std::string("scripts/folder\0b", 16),
                                 std::string("scripts/folder\0c", 16),
                                 std::string("scripts/folder\0", 15)};
    const auto referenceLess = [](const std::string& a, const std::string& b) {
        for (size_t i = 0; a.c_str()[i] && b.c_str()[i]; ++i)
            if (a[i] != b[i])
                return static_cast<signed char>(a[i]) < static_cast<signed char>(b[i]);
        return a.size() < b.size();
    };
    const auto referenceEqual = [](const std::string& a, const std::string& b) {
        for (size_t i = 0; a.c_str()[i] && b.c_str()[i]; ++i)
            if (a[i] != b[i])
                return false;
        return a.size() == b.size();
    };
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            const stringc left(a.data(), static_cast<tarn::u32>(a.size()));
            const stringc right(b.data(), static_cast<tarn::u32>(b.size()));
            EXPECT_EQ(left < right, referenceLess(a, b)) << a << " < " << b;
            EXPECT_EQ(left == right, referenceEqual(a, b)) << a << " == " << b;
        }
    }
}

// Bytes from 0x80 on are negative characters: at any place of the words walked, such a byte
// orders before one from 1 to 127 (read as an unsigned byte it would come after).
TEST(String, HighBytesOrderFirstAtEveryPlaceOfAWord)
{
    const std::string text = "scripts/folder100123.shader";
    for (size_t at = 0; at < 24; ++at) {
        for (char high : {'\x80', '\xFF'}) {
            for (char low : {'\x01', '\x7F'}) {
                std::string highText = text, lowText = text;
                highText[at] = high;
                lowText[at] = low;
                EXPECT_TRUE(stringc(highText.c_str()) < stringc(lowText.c_str())) << at << " " << int(high) << " " << int(low);
                EXPECT_FALSE(stringc(lowText.c_str()) < stringc(highText.c_str())) << at << " " << int(high) << " " << int(low);
            }
        }
    }
}

TEST(String, MakeLowerFoldsOnlyAsciiLetters)
{
    stringc s("AbZ@[\xC9");
    s.makeLower();
    EXPECT_EQ(s, "abz@[\xC9");
}

TEST(String, Trim)
{
    const stringc set(" \t");
    stringc s("  a b \t");
    s.trim(set);
    EXPECT_EQ(s, "a b");
    stringc blank("    ");
    blank.trim(set);
    EXPECT_EQ(blank, "");
    stringc untouched("x");
    untouched.trim(set);
    EXPECT_EQ(untouched, "x");
}

TEST(String, AppendGrowsToTheExactSize)
{
    stringc s("ab");
    const char* before = s.c_str();
    s.append('c');
    EXPECT_NE(s.c_str(), before) << "no spare capacity, so every append reallocates";
    EXPECT_EQ(s, "abc");

    s.append(stringc("defg"), 2);
    EXPECT_EQ(s, "abcde");
    s.append(stringc("xy"), 10);
    EXPECT_EQ(s, "abcdexy");
    s.append(static_cast<const char*>(nullptr));
    EXPECT_EQ(s, "abcdexy");

    // After shrinking through erase there is room, so appending keeps the buffer.
    s.erase(0);
    EXPECT_EQ(s, "bcdexy");
    before = s.c_str();
    s += 'z';
    EXPECT_EQ(s.c_str(), before);
    EXPECT_EQ(s, "bcdexyz");
}

TEST(String, AppendingItselfOrItsOwnText)
{
    stringc s("abc");
    s.append(s);
    EXPECT_EQ(s, "abcabc");
    s.append(s.c_str() + 3);
    EXPECT_EQ(s, "abcabcabc");
    s += s;
    EXPECT_EQ(s.size(), 18u);
}

TEST(String, Concatenation)
{
    const stringc left("ab");
    EXPECT_EQ(left + stringc("cd"), "abcd");
    EXPECT_EQ(left + "x", "abx");
    EXPECT_EQ(left + static_cast<const char*>(nullptr), "ab");
    EXPECT_EQ(left, "ab");
}

TEST(String, ReplaceSubstrings)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* what;
        const wchar_t* with;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"a.b.c", L".", L"/", L"a/b/c"},
        {L"aaaa", L"aa", L"b", L"bb"},
        {L"aaa", L"aa", L"b", L"ba"},
        {L"xabx", L"ab", L"", L"xx"},
        {L"a-b-", L"-", L"--", L"a--b--"},
        {L"aa", L"a", L"aa", L"aaaa"},
        {L"abc", L"", L"x", L"abc"},
        {L"abc", L"d", L"xyz", L"abc"},
    };
    for (const Case& c : cases) {
        stringw s(c.text);
        s.replace(stringw(c.what), stringw(c.with));
        EXPECT_EQ(s, c.expected) << "replacing in " << stringc(c.text).c_str();
    }

    stringw self(L"ab");
    self.replace(self, stringw(L"x"));
    EXPECT_EQ(self, L"x");
}

TEST(String, ReplaceCharacter)
{
    stringc path("a\\b\\c");
    path.replace('\\', '/');
    EXPECT_EQ(path, "a/b/c");
}
