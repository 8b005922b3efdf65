#include "game/ScoreFile.h"

#include "tests/game/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
std::string Fault; // the tests that read well-formed files expect none
}

TEST(ScoreFile, parsesOnlyWholeSigned32BitIntegers)
{
    struct SCase
    {
        const char* line;
        bool valid;
        int32_t value;
    };
    const SCase cases[] = {
        {"123", true, 123}, {"-5", true, -5}, {"77\r", true, 77}, {"+8", true, 8},
        {"2147483647", true, 2147483647}, {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0}, {"", false, 0}, {"\r", false, 0}, {"abc", false, 0},
        {"12x", false, 0}, {" 5", false, 0}, {"5 ", false, 0}, {"-", false, 0},
    };
    for (const SCase& c : cases)
    {
        int32_t value = 0;
        EXPECT_EQ(ParseScoreLine(c.line, value), c.valid) << c.line;
        if (c.valid)
        {
            EXPECT_EQ(value, c.value) << c.line;
        }
    }
}

TEST(ScoreFile, badEmptyAndMissingLinesKeepTheirEntries)
{
    TempFolder folder;
    const std::string path = folder.write("score.txt", "50\r\nabc\r\n\r\n-7\r\n9");
    int32_t scores[BEST_SCORE_COUNT] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(ReadScoreFile(path, scores, Fault));
    const int32_t expected[BEST_SCORE_COUNT] = {50, 2, 3, -7, 9, 6, 7, 8, 9, 10};
    for (int k = 0; k < BEST_SCORE_COUNT; ++k)
        EXPECT_EQ(scores[k], expected[k]) << k;
}

TEST(ScoreFile, readsTheFirstTenLinesOnly)
{
    TempFolder folder;
    std::string text;
    for (int k = 1; k <= 12; ++k)
        text += std::to_string(k * 100) + "\r\n";
    int32_t scores[BEST_SCORE_COUNT] = {};
    ASSERT_TRUE(ReadScoreFile(folder.write("score.txt", text), scores, Fault));
    EXPECT_EQ(scores[0], 100);
    EXPECT_EQ(scores[9], 1000);
}

TEST(ScoreFile, missingFileIsCreatedEmpty)
{
    TempFolder folder;
    int32_t scores[BEST_SCORE_COUNT] = {4};
    ASSERT_TRUE(ReadScoreFile(folder.file("score.txt"), scores, Fault));
    EXPECT_EQ(scores[0], 4);
    EXPECT_TRUE(std::filesystem::exists(folder.file("score.txt")));
    EXPECT_EQ(folder.read("score.txt"), "");
}

TEST(ScoreFile, writesTenCrLfLinesThatReadBack)
{
    TempFolder folder;
    const int32_t scores[BEST_SCORE_COUNT] = {900, 40, 0, 0, 0, 0, 0, 0, -3, INT32_MIN};
    ASSERT_TRUE(WriteScoreFile(folder.file("score.txt"), scores, Fault));
    EXPECT_EQ(folder.read("score.txt"), "900\r\n40\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n-3\r\n-2147483648\r\n");

    int32_t readBack[BEST_SCORE_COUNT] = {};
    ASSERT_TRUE(ReadScoreFile(folder.file("score.txt"), readBack, Fault));
    for (int k = 0; k < BEST_SCORE_COUNT; ++k)
        EXPECT_EQ(readBack[k], scores[k]);
}

// I/O errors other than a failed first opening are reported with the file's name; a score
// file that is a folder opens on Linux but cannot be read or rewritten, and cannot even be
// opened or made on Windows.
TEST(ScoreFile, ioErrorsAreReportedWithTheFileName)
{
    TempFolder folder;
    int32_t scores[BEST_SCORE_COUNT] = {};
    std::filesystem::create_directories(folder.file("score.txt"));
    std::string fault;
    EXPECT_FALSE(ReadScoreFile(folder.file("score.txt"), scores, fault));
#ifdef _WIN32
    const std::string readFault = "Could not create the score file ";
#else
    const std::string readFault = "Could not read the score file ";
#endif
    EXPECT_NE(fault.find(readFault + folder.file("score.txt")), std::string::npos) << fault;

    fault.clear();
    EXPECT_FALSE(WriteScoreFile(folder.file("score.txt"), scores, fault));
    EXPECT_NE(fault.find("Could not write the score file"), std::string::npos) << fault;

    fault.clear();
    EXPECT_FALSE(ReadScoreFile(folder.file("no/such/folder/score.txt"), scores, fault));
    EXPECT_NE(fault.find("Could not create the score file"), std::string::npos) << fault;
}
