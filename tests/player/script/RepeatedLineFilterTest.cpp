// The filter that logs a repeated line once and its repeats later as a count, at given times.
#include "player/script/CRepeatedLineFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace tarn;

namespace {

const u64 Quiet = 10000;

class RepeatedLineFilter : public ::testing::Test
{
protected:
    std::vector<std::string> Written;
    std::unique_ptr<CRepeatedLineFilter> Filter{
        new CRepeatedLineFilter([this](const std::string& line) { Written.push_back(line); }, Quiet)};
};

// A line every 50 ms (a frame handler failing at 20 frames a second) for 25 s: the line, then
// its count every ten seconds, and the rest at the end.
TEST_F(RepeatedLineFilter, ALineEveryFrameIsWrittenOnceAndCountedLater)
{
    for (u64 now = 1000; now < 26000; now += 50)
        Filter->log(1, "script:3:uncaught exception: out of memory\n", now);
    EXPECT_EQ(Written, (std::vector<std::string>{
                           "script:3:uncaught exception: out of memory\n",
                           "script:3:uncaught exception: out of memory (repeated 200 more times)\n",
                           "script:3:uncaught exception: out of memory (repeated 200 more times)\n",
                       }));
    Filter.reset();
    EXPECT_EQ(Written.back(), "script:3:uncaught exception: out of memory (repeated 99 more times)\n");
}

TEST_F(RepeatedLineFilter, LinesFromOtherSourcesOrWithOtherTextsAreTheirOwn)
{
    const std::pair<std::size_t, std::string> lines[] = {
        {1, "error"}, {2, "error"}, {1, "other"}, {1, "error"}, {2, "error"}};
    for (u64 i = 0; i < 5; ++i)
        Filter->log(lines[i].first, lines[i].second, 100 + i);
    EXPECT_EQ(Written, (std::vector<std::string>{"error", "error", "other"}));
    // Both repeats of "error" are counted, each after its own line, once the quiet time passed.
    Filter->writeDueCounts(100 + Quiet - 1);
    EXPECT_EQ(Written.size(), 3u);
    Filter->writeDueCounts(101 + Quiet);
    EXPECT_EQ(Written, (std::vector<std::string>{"error", "error", "other", "error (repeated 1 more time)",
                                                 "error (repeated 1 more time)"}));
    Filter->writeDueCounts(200 + 2 * Quiet);
    EXPECT_EQ(Written.size(), 5u) << "a count is written once";
}

// A line that comes back after a quiet time is news again: written as it is, after the count
// still held back of its earlier repeats.
TEST_F(RepeatedLineFilter, ALineAfterAQuietTimeIsWrittenAgain)
{
    Filter->log(0, "Script stopped", 0);
    Filter->log(0, "Script stopped", 10);
    Filter->log(0, "Script stopped", 10 + Quiet);
    Filter->log(0, "Script stopped", 20 + 3 * Quiet);
    EXPECT_EQ(Written, (std::vector<std::string>{"Script stopped", "Script stopped (repeated 1 more time)",
                                                 "Script stopped", "Script stopped"}));
    Filter.reset();
    EXPECT_EQ(Written.size(), 4u) << "nothing held back";
}

// Many different lines: the one logged longest ago gives way, with its count.
TEST_F(RepeatedLineFilter, OldLinesGiveWayWithTheirCounts)
{
    Filter->log(0, "first", 0);
    Filter->log(0, "first", 1);
    for (int i = 0; i < 40; ++i)
        Filter->log(0, "line " + std::to_string(i), 2 + i);
    ASSERT_GT(Written.size(), 2u);
    EXPECT_EQ(Written[0], "first");
    EXPECT_EQ(std::count(Written.begin(), Written.end(), "first (repeated 1 more time)"), 1);
    Filter->log(0, "first", 50);
    EXPECT_EQ(Written.back(), "first") << "a line that gave way is news again";
}

} // namespace
