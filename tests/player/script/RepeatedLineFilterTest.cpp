// The filter that logs a repeated line once and its repeats later as a count, at given times.
#include "player/script/CRepeatedLineFilter.h"

#include "tests/support/allocationCounting.h"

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

// Lines that repeat in turn, each within the quiet time of its last sighting: each is written
// once and counted, as many as the filter counts at a time; a cycle of one line more keeps
// those counted and writes only the one beyond them each time.
TEST_F(RepeatedLineFilter, LinesRepeatingInTurnAreEachWrittenOnceAndCounted)
{
    const struct
    {
        std::size_t Lines;
        std::size_t WrittenEachRound;
    } cases[] = {{2, 0}, {40, 0}, {CRepeatedLineFilter::MaxCountedLines, 0},
                 {CRepeatedLineFilter::MaxCountedLines + 1, 1}};
    const u64 rounds = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lines);
        Written.clear();
        Filter.reset(new CRepeatedLineFilter([this](const std::string& line) { Written.push_back(line); }, Quiet));
        for (u64 round = 0; round < rounds; ++round)
            for (std::size_t i = 0; i < c.Lines; ++i)
                Filter->log(0, "error " + std::to_string(i) + "\n", round * 100);
        EXPECT_EQ(Written.size(), c.Lines + (rounds - 1) * c.WrittenEachRound);
        for (std::size_t i = 0; i < c.Lines; ++i)
            ASSERT_EQ(Written[i], "error " + std::to_string(i) + "\n");

        Written.clear();
        Filter->writeDueCounts(Quiet);
        ASSERT_EQ(Written.size(), c.Lines - c.WrittenEachRound);
        std::sort(Written.begin(), Written.end());
        std::vector<std::string> counts;
        for (std::size_t i = 0; i < c.Lines - c.WrittenEachRound; ++i)
            counts.push_back("error " + std::to_string(i) + " (repeated 4 more times)\n");
        std::sort(counts.begin(), counts.end());
        EXPECT_EQ(Written, counts);
    }
}

// A stream of lines that never repeat (a counter in the text), far more than the filter
// remembers: each is written, the filter stops growing once full, and a line that repeats
// through the stream stays counted. Once the quiet time has passed it has room again.
TEST_F(RepeatedLineFilter, AStreamOfDistinctLinesKeepsTheMemoryBoundedAndTheCounts)
{
    std::size_t written = 0;
    Filter.reset(new CRepeatedLineFilter([&written](const std::string&) { ++written; }, Quiet));
    const std::size_t full = CRepeatedLineFilter::MaxLinesSeenOnce;
    const auto logStream = [this](std::size_t first, std::size_t count) {
        for (std::size_t i = first; i < first + count; ++i) {
            Filter->log(0, std::to_string(i), 1);
            if (i % 100 == 0)
                Filter->log(0, "again", 1);
        }
    };
    logStream(0, full);
    EXPECT_EQ(written, full + 1);
    EXPECT_EQ(test::allocationsOf([&] { logStream(full, 100000); }), 0);
    EXPECT_EQ(written, full + 100001);

    std::vector<std::string> lines;
    Filter.reset(new CRepeatedLineFilter([&lines](const std::string& line) { lines.push_back(line); }, Quiet));
    Filter->log(0, "again", 0);
    Filter->log(0, "again", 1);
    logStream(0, full + 100000);
    for (const char* text : {"new", "new"})
        Filter->log(0, text, Quiet + 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "again"), 1);
    EXPECT_EQ(lines.back(), "new");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "new"), 1) << "a line after the quiet time is remembered";
    Filter.reset();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "new (repeated 1 more time)"), 1);
}

} // namespace
