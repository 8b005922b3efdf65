// Times script runs without the runs waking it: a thread of its own ticks every poll interval
// and looks at which run is going, timing each run from the first tick that sees it. At every
// tick that finds a run going the tick function runs, told whether the run has passed its
// budget. After a while without runs (a second at a poll of 2 ms) the thread sleeps, and only
// then does the next run wake it, so that a program making many short runs (a frame handler)
// sends no signal per run.
#ifndef TARN_PLAYER_SCRIPT_C_SCRIPT_WATCHDOG_H
#define TARN_PLAYER_SCRIPT_C_SCRIPT_WATCHDOG_H

#include "engine/core/tarnTypes.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tarn {

class CScriptWatchdog
{
public:
    // onTick(run, overBudget) runs on the watchdog's thread at each tick that finds a run
    // going; the run may have ended since, which the run number tells.
    typedef std::function<void(u64 run, bool overBudget)> TickFunction;

    // The thread sleeps after idleTicksBeforeSleep ticks without a run.
    CScriptWatchdog(TickFunction onTick, u32 pollMilliseconds, u32 idleTicksBeforeSleep = 500);
    // Stops and joins the thread.
    ~CScriptWatchdog();

    CScriptWatchdog(const CScriptWatchdog&) = delete;
    CScriptWatchdog& operator=(const CScriptWatchdog&) = delete;

    // Run number run (never 0, new for every run) begins with the given budget.
    void beginRun(u64 run, u32 budgetMilliseconds);
    void endRun() { ActiveRun.store(0, std::memory_order_release); }

private:
    typedef std::chrono::steady_clock Clock;

    void watch();
    void tick(std::unique_lock<std::mutex>& lock);
    // Sleeps until a run begins or the watchdog quits.
    void sleep(std::unique_lock<std::mutex>& lock);

    TickFunction OnTick;
    const std::chrono::milliseconds PollInterval;
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Quitting = false;
    // The run going, 0 between runs, and its budget.
    std::atomic<u64> ActiveRun{0};
    std::atomic<u32> Budget{0};
    const u32 IdleTicksBeforeSleep;
    std::atomic<bool> Sleeping{false};
    // Watchdog thread only: the run seen at the last ticks, since when, and the ticks
    // without a run.
    u64 SeenRun = 0;
    Clock::time_point SeenSince;
    u32 IdleTicks = 0;
    std::thread Thread;
};

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_C_SCRIPT_WATCHDOG_H
