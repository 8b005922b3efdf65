// The watchdog that times script runs: ticks for the run going, over its budget or not, until
// the run ends, and sleeps between runs; a run's time is its thread's processor time, with
// the wall clock as a backstop.
#include <gtest/gtest.h>

#include "player/script/CScriptWatchdog.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

using namespace tarn;

namespace {

// The ticks a watchdog made, by run (runs from 3 on together) and whether the run was over its
// budget.
class CTickRecorder
{
public:
    CScriptWatchdog::TickFunction function()
    {
        return [this](u64 run, bool overBudget) {
            std::lock_guard<std::mutex> lock(Mutex);
            ++Ticks[run < 3 ? run : 3][overBudget ? 1 : 0];
            Changed.notify_all();
        };
    }

    // Waits until run has had count ticks of that kind; false when that takes ten seconds.
    bool waitFor(u64 run, bool overBudget, u32 count)
    {
        std::unique_lock<std::mutex> lock(Mutex);
        return Changed.wait_for(lock, std::chrono::seconds(10),
                                [&] { return Ticks[run][overBudget ? 1 : 0] >= count; });
    }

    u32 ticks(u64 run, bool overBudget)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        return Ticks[run][overBudget ? 1 : 0];
    }

private:
    std::mutex Mutex;
    std::condition_variable Changed;
    u32 Ticks[4][2] = {};
};

TEST(ScriptWatchdog, RunOverItsBudgetIsToldAtEveryTickUntilItEnds)
{
    CTickRecorder recorder;
    CScriptWatchdog watchdog(recorder.function(), 1);
    watchdog.beginRun(1, 0);
    EXPECT_TRUE(recorder.waitFor(1, true, 3));
    watchdog.endRun();
    watchdog.beginRun(2, 60000);
    EXPECT_TRUE(recorder.waitFor(2, false, 2));
    watchdog.endRun();
    EXPECT_EQ(recorder.ticks(2, true), 0u);
}

// Between runs the watchdog ticks once, finding none, and sleeps until the next run wakes it:
// it does not tick between the runs of a frame handler.
TEST(ScriptWatchdog, TicksOnlyWhileARunGoes)
{
    CTickRecorder recorder;
    CScriptWatchdog watchdog(recorder.function(), 1);
    watchdog.beginRun(1, 60000);
    EXPECT_TRUE(recorder.waitFor(1, false, 1));
    watchdog.endRun();
    EXPECT_TRUE(recorder.waitFor(0, false, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(recorder.ticks(0, false), 1u);
    watchdog.beginRun(2, 0);
    EXPECT_TRUE(recorder.waitFor(2, true, 1));
    watchdog.endRun();
    EXPECT_EQ(recorder.ticks(0, true), 0u) << "no run is over its budget";
}

// A run that begins while the watchdog sleeps wakes it, also when it ends before the watchdog
// wakes: the next run finds it awake, or wakes it again, and is timed.
TEST(ScriptWatchdog, RunsThatEndBeforeItWakesLeaveItWatching)
{
    CTickRecorder recorder;
    CScriptWatchdog watchdog(recorder.function(), 1);
    for (u64 run = 3; run < 53; ++run) {
        // Long enough for a tick without a run: the watchdog sleeps.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        watchdog.beginRun(run, 60000);
        watchdog.endRun();
    }
    watchdog.beginRun(2, 0);
    EXPECT_TRUE(recorder.waitFor(2, true, 1));
    watchdog.endRun();
}

// A run is timed by the processor time of its thread: a run that waits stays within its
// budget (until the wall clock has gone ten times the budget), and one that works passes it.
TEST(ScriptWatchdog, ARunIsTimedByItsThreadsProcessorTime)
{
    CTickRecorder recorder;
    CScriptWatchdog watchdog(recorder.function(), 1);
    watchdog.beginRun(1, 500);
    EXPECT_TRUE(recorder.waitFor(1, false, 50)) << "fifty ticks, each a millisecond or more apart";
    EXPECT_EQ(recorder.ticks(1, true), 0u);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    volatile u64 work = 0;
    while (recorder.ticks(1, true) == 0 && std::chrono::steady_clock::now() < giveUp)
        for (u32 i = 0; i < 100000; ++i)
            work = work + i;
    watchdog.endRun();
    EXPECT_GT(recorder.ticks(1, true), 0u);
}

// A run that only waits passes its budget all the same once the wall clock has gone ten times
// the budget, and not before. The run's thread waits without being woken by the ticks.
TEST(ScriptWatchdog, ARunThatWaitsPassesItsBudgetAtTenTimesItOnTheWallClock)
{
    CTickRecorder recorder;
    CScriptWatchdog watchdog(recorder.function(), 1);
    std::promise<void> done;
    const auto start = std::chrono::steady_clock::now();
    std::thread run([&] {
        watchdog.beginRun(1, 20);
        done.get_future().wait();
    });
    EXPECT_TRUE(recorder.waitFor(1, true, 1));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    done.set_value();
    run.join();
    watchdog.endRun();
}

} // namespace
