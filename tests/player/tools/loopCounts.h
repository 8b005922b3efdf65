// The frame loop's counts that a published player writes at every idle sleep into the file
// named by RUNVALE_LOOP_COUNTS: what tells a sleeping player from a drawing one on a machine
// of any speed and load. A sleeping player's turns are all idle sleeps and it draws nothing;
// a drawing one draws a frame every 16 ms and never sleeps idle.
#ifndef TARN_TESTS_PLAYER_TOOLS_LOOP_COUNTS_H
#define TARN_TESTS_PLAYER_TOOLS_LOOP_COUNTS_H

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace tarn {
namespace playertest {

const char LOOP_COUNTS_VARIABLE[] = "RUNVALE_LOOP_COUNTS";
// About 2 s of sleep; more on a busy machine.
const unsigned IDLE_SLEEPS_MEASURED = 20;

struct SLoopCounts
{
    unsigned Turns = 0;
    unsigned Frames = 0;
    unsigned IdleSleeps = 0;
};

// False while the file is missing or half written.
inline bool readLoopCounts(const std::string& path, SLoopCounts& counts)
{
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    const bool read =
        std::fscanf(file, "turns %u frames %u idle %u", &counts.Turns, &counts.Frames, &counts.IdleSleeps) == 3;
    std::fclose(file);
    return read;
}

// Polls until the player has slept idle at least `least` times; false when it has not within
// the patience (a busy loop or a player that draws on and on never sleeps idle).
inline bool waitForIdleSleeps(const std::string& path, unsigned least, SLoopCounts& counts,
                              std::chrono::seconds patience = std::chrono::seconds(120))
{
    const auto poll = std::chrono::milliseconds(20);
    for (auto waited = std::chrono::milliseconds(0); waited < patience; waited += poll) {
        if (readLoopCounts(path, counts) && counts.IdleSleeps >= least)
            return true;
        std::this_thread::sleep_for(poll);
    }
    return false;
}

// The counts of IDLE_SLEEPS_MEASURED idle sleeps after the player's first one (its start-up
// is over by then): `first` and `last` are read at their start and end.
inline bool measureIdleSpan(const std::string& path, SLoopCounts& first, SLoopCounts& last)
{
    return waitForIdleSleeps(path, 1, first) && waitForIdleSleeps(path, first.IdleSleeps + IDLE_SLEEPS_MEASURED, last);
}

// Between the two counts the player drew at most a few frames (an event may ask for one) and
// every other turn was an idle sleep; a drawing player makes hundreds of turns a second.
inline void expectSleptBetween(const SLoopCounts& first, const SLoopCounts& last)
{
    const unsigned idleSleeps = last.IdleSleeps - first.IdleSleeps;
    EXPECT_LE(last.Frames - first.Frames, 2u) << "frames drawn in " << idleSleeps << " idle sleeps";
    EXPECT_LE(last.Turns - first.Turns - idleSleeps, 40u) << "turns without an idle sleep";
}

} // namespace playertest
} // namespace tarn

#endif // TARN_TESTS_PLAYER_TOOLS_LOOP_COUNTS_H
