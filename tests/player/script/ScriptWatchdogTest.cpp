// The watchdog that times script runs: ticks for the run going, over which budget or none,
// until the run ends, and sleeps between runs; a run's time is its thread's processor time,
// with the wall clock as a backstop. A marked wait is interrupted only while it goes.
#include <gtest/gtest.h>

#include "player/script/CScriptWatchdog.h"
#include "tests/support/threadState.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

using namespace tarn;
using namespace tarn::test;

namespace {

const E_RUN_TIME WITHIN = ERT_WITHIN_BUDGET;
const E_RUN_TIME PROCESSOR_PASSED = ERT_PROCESSOR_BUDGET_PASSED;
const E_RUN_TIME CLOCK_PASSED = ERT_CLOCK_BUDGET_PASSED;

// The ticks a watchdog made, by run (runs from 3 on together) and which budget the run had
// passed.
class CTickRecorder
{
public:
    CScriptWatchdog::TickFunction function()
    {
        return [this](u64 run, E_RUN_TIME time) {
            std::lock_guard<std::mutex> lock(Mutex);
            ++Ticks[run < 3 ? run : 3][time];
            Changed.notify_all();
        };
    }

    // Waits until run has had count ticks of that kind; false when that takes ten seconds.
    bool waitFor(u64 run, E_RUN_TIME time, u32 count)
    {
        std::unique_lock<std::mutex> lock(Mutex);
        return Changed.wait_for(lock, std::chrono::seconds(10), [&] { return Ticks[run][time] >= count; });
    }

    u32 ticks(u64 run, E_RUN_TIME time)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        return Ticks[run][time];
    }

    u32 overBudgetTicks(u64 run) { return ticks(run, PROCESSOR_PASSED) + ticks(run, CLOCK_PASSED); }

private:
    std::mutex Mutex;
    std::condition_variable Changed;
    u32 Ticks[4][3] = {};
};

TEST(ScriptWatchdog, RunOverItsBudgetIsToldAtEveryTickUntilItEnds)
{
    CTickRecorder recorder;
    CScriptWatchdog watchdog(recorder.function(), 1);
    watchdog.beginRun(1, 0);
    EXPECT_TRUE(recorder.waitFor(1, PROCESSOR_PASSED, 3));
    watchdog.endRun();
    watchdog.beginRun(2, 60000);
    EXPECT_TRUE(recorder.waitFor(2, WITHIN, 2));
    watchdog.endRun();
    EXPECT_EQ(recorder.overBudgetTicks(2), 0u);
}

// Between runs the watchdog ticks once, finding none, and sleeps until the next run wakes it:
// it does not tick between the runs of a frame handler.
TEST(ScriptWatchdog, TicksOnlyWhileARunGoes)
{
    CTickRecorder recorder;
    CScriptWatchdog watchdog(recorder.function(), 1);
    watchdog.beginRun(1, 60000);
    EXPECT_TRUE(recorder.waitFor(1, WITHIN, 1));
    watchdog.endRun();
    EXPECT_TRUE(recorder.waitFor(0, WITHIN, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(recorder.ticks(0, WITHIN), 1u);
    watchdog.beginRun(2, 0);
    EXPECT_TRUE(recorder.waitFor(2, PROCESSOR_PASSED, 1));
    watchdog.endRun();
    EXPECT_EQ(recorder.overBudgetTicks(0), 0u) << "no run is over its budget";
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
    EXPECT_TRUE(recorder.waitFor(2, PROCESSOR_PASSED, 1));
    watchdog.endRun();
}

// A run is timed by the processor time of its thread: a run that waits stays within its
// budget (until the wall clock has gone ten times the budget), and one that works passes its
// budget of processor time, before the wall clock's.
TEST(ScriptWatchdog, ARunIsTimedByItsThreadsProcessorTime)
{
    CTickRecorder recorder;
    CScriptWatchdog watchdog(recorder.function(), 1);
    watchdog.beginRun(1, 500);
    EXPECT_TRUE(recorder.waitFor(1, WITHIN, 50)) << "fifty ticks, each a millisecond or more apart";
    EXPECT_EQ(recorder.overBudgetTicks(1), 0u);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    volatile u64 work = 0;
    while (recorder.overBudgetTicks(1) == 0 && std::chrono::steady_clock::now() < giveUp)
        for (u32 i = 0; i < 100000; ++i)
            work = work + i;
    watchdog.endRun();
    EXPECT_GT(recorder.ticks(1, PROCESSOR_PASSED), 0u);
    EXPECT_EQ(recorder.ticks(1, CLOCK_PASSED), 0u);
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
    EXPECT_TRUE(recorder.waitFor(1, CLOCK_PASSED, 1));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(recorder.ticks(1, PROCESSOR_PASSED), 0u);
    done.set_value();
    run.join();
    watchdog.endRun();
}

// A wait that the run's thread marks is interrupted again and again while it goes, and never
// once it has ended.
TEST(ScriptWatchdog, AMarkedWaitIsInterruptedOnlyWhileItGoes)
{
    std::atomic<int> interrupts{0};
    CScriptWatchdog watchdog([](u64, E_RUN_TIME) {}, 1, [&](std::thread::native_handle_type) { ++interrupts; });
    watchdog.beginRun(1, 60000);
    watchdog.beginWait();
    EXPECT_TRUE(holdsWithinTenSeconds([&] { return interrupts >= 3; }));
    watchdog.endWait();
    const int sent = interrupts;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sent, interrupts.load());
    watchdog.endRun();
}

} // namespace
