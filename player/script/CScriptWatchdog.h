// Times script runs: a thread of its own ticks every poll interval while a run goes and looks
// at which run it is, timing each run from the first tick that sees it. A run's time is the
// processor time of the thread that began it, so that a busy machine does not stop a script
// that a quiet one lets finish; a run that waits (for a command, a file, the GPU) passes its
// budget too once the wall clock has gone ten times the budget. At every tick the tick
// function runs, told the run going (0 for none) and which budget it has passed, if any. A tick
// that finds no run going and none begun since the last tick (or the wake) puts the thread to
// sleep until the next run wakes it: between the short runs of a frame handler it does not
// wake at all, and runs that follow each other faster than the ticks keep it ticking instead
// of waking it each. A run's thread can be interrupted in a system call while the run goes, and
// never by an interrupt sent for a run that has ended. A wait that the run's thread marks is
// interrupted every fiftieth of a second while it goes, so that the waiting call can look
// whether it is to end; an interrupt sent for it lands before the wait has ended.
#ifndef TARN_PLAYER_SCRIPT_C_SCRIPT_WATCHDOG_H
#define TARN_PLAYER_SCRIPT_C_SCRIPT_WATCHDOG_H

#include "engine/core/tarnTypes.h"
#include "player/script/runThreadClock.h"
#include "player/script/runThreadInterrupt.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tarn {

// What a run's time has passed: nothing, its budget of processor time, or ten times that on
// the wall clock.
enum E_RUN_TIME
{
    ERT_WITHIN_BUDGET,
    ERT_PROCESSOR_BUDGET_PASSED,
    ERT_CLOCK_BUDGET_PASSED
};

class CScriptWatchdog
{
public:
    // onTick(run, time) runs on the watchdog's thread at each tick; run is 0 when the tick
    // found no run going, and a run may have ended since, which the run number tells.
    typedef std::function<void(u64 run, E_RUN_TIME time)> TickFunction;
    // Sends the interrupt to a run's thread.
    typedef std::function<void(std::thread::native_handle_type thread)> InterruptFunction;

    // The wall clock's budget is this many times the processor's.
    static constexpr u32 WallClockFactor = 10;

    CScriptWatchdog(TickFunction onTick, u32 pollMilliseconds, InterruptFunction interrupt = interruptRunThread);
    // Stops and joins the thread.
    ~CScriptWatchdog();

    CScriptWatchdog(const CScriptWatchdog&) = delete;
    CScriptWatchdog& operator=(const CScriptWatchdog&) = delete;

    // Run number run (never 0, new for every run) begins with the given budget.
    void beginRun(u64 run, u32 budgetMilliseconds);
    void endRun();

    // Cuts short the system call that the thread of run number run waits in, while that run
    // goes.
    void interruptRun(u64 run);

    // On the run's thread while a run goes: a system call that may wait long (opening a FIFO,
    // say) begins, or has ended.
    void beginWait();
    void endWait();

private:
    void watch();
    void tick(std::unique_lock<std::mutex>& lock);
    // Sleeps until a run wakes it or the watchdog quits.
    void sleep(std::unique_lock<std::mutex>& lock);
    void wake();
    // Interrupts the wait that the run's thread marks when it has gone a while.
    void lookAtWait(std::chrono::steady_clock::time_point now);
    void interruptWait(u64 wait);

    TickFunction OnTick;
    const InterruptFunction Interrupt;
    const std::chrono::milliseconds PollInterval;
    // Held by an interrupt from its look at the run going (or the wait) until it is sent, and
    // by the run's end (or the wait's): an interrupt is sent only while what it is for goes.
    std::mutex InterruptMutex;
    // The waits that the run's thread marked, counted at their begin and at their end: odd
    // while one goes. Whether an interrupt was sent for the wait going, under the mutex.
    std::atomic<u64> Waits{0};
    bool WaitInterrupted = false;
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Quitting = false;
    // The run going, 0 between runs, the last run begun, its budget and the processor clock
    // of its thread.
    std::atomic<u64> ActiveRun{0};
    std::atomic<u64> LatestRun{0};
    std::atomic<u32> Budget{0};
    std::atomic<RunThreadClock> RunClock{NoRunThreadClock};
    std::atomic<std::thread::native_handle_type> RunThread{};
    // Set by the watchdog as it goes to sleep and cleared by the run that wakes it: a sleep
    // takes one wake.
    std::atomic<bool> Sleeping{false};
    // Watchdog thread only: the run seen at the last ticks, since when by its thread's
    // processor clock and by the wall clock, the last run begun at the last tick or wake, and
    // whether the watchdog is to sleep (so at first, before any run).
    u64 SeenRun = 0;
    std::chrono::nanoseconds SeenSince{0};
    std::chrono::steady_clock::time_point SeenSinceOnWall;
    u64 LatestSeen = 0;
    bool Idle = true;
    // Watchdog thread only: the waits counted at the last ticks, and since when (or since
    // their last interrupt).
    u64 SeenWaits = 0;
    std::chrono::steady_clock::time_point SeenWaitsSince;
    std::thread Thread;
};

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_C_SCRIPT_WATCHDOG_H
