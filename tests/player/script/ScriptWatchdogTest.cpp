// The watchdog that times script runs: ticks for the run going, over its budget or not, until
// the run ends, and sleeps between runs; a run's time is its thread's processor time, with
// the wall clock as a backstop. An interrupt reaches only the run it was sent for, or the
// marked wait.
#include <gtest/gtest.h>

#include "player/script/CScriptWatchdog.h"
#include "tests/support/threadState.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace tarn;
using namespace tarn::test;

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

// The interrupt for run 1 is sent only once the run's thread waits: in a read of run 2 when
// nothing holds run 1's end until the interrupt has been sent, else for run 1's end. The read
// of run 2 gets its byte once the interrupt has landed, and must not be cut short.
TEST(ScriptWatchdog, AnInterruptNeverCutsACallOfTheNextRun)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    std::atomic<pid_t> runThread{0};
    // 1: run 1 goes, 2: its interrupt is being sent, 3: run 2 goes.
    std::atomic<int> stage{0};
    std::atomic<bool> sent{false};
    const auto sendWhenTheRunWaits = [&](std::thread::native_handle_type thread) {
        sent = true;
        stage = 2;
        holdsWithinTenSeconds([&] {
            const long call = callWaitedIn(runThread);
            return call == SYS_read || (call == SYS_futex && stage == 2);
        });
        interruptRunThread(thread);
    };
    CScriptWatchdog watchdog([](u64, bool) {}, 1000, sendWhenTheRunWaits);
    ssize_t readLength = 0;
    int readError = 0;
    std::thread runs([&] {
        runThread = static_cast<pid_t>(syscall(SYS_gettid));
        watchdog.beginRun(1, 60000);
        stage = 1;
        holdsWithinTenSeconds([&] { return stage == 2; });
        watchdog.endRun();
        watchdog.beginRun(2, 60000);
        stage = 3;
        char byte = 0;
        readLength = read(pipeEnds[0], &byte, 1);
        readError = errno;
        watchdog.endRun();
    });
    EXPECT_TRUE(holdsWithinTenSeconds([&] { return stage == 1; }));
    watchdog.interruptRun(1);
    EXPECT_TRUE(holdsWithinTenSeconds([&] { return !hasSignalWaiting(runThread); }));
    EXPECT_EQ(write(pipeEnds[1], "x", 1), 1);
    runs.join();
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    EXPECT_TRUE(sent) << "the interrupt was not sent";
    EXPECT_EQ(readLength, 1) << "the read ended with errno " << readError;
}

// A wait that the run's thread marks is interrupted again and again while it goes, and never
// once it has ended.
TEST(ScriptWatchdog, AMarkedWaitIsInterruptedOnlyWhileItGoes)
{
    std::atomic<int> interrupts{0};
    CScriptWatchdog watchdog([](u64, bool) {}, 1, [&](std::thread::native_handle_type) { ++interrupts; });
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
