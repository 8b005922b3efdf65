// Stops endless scripts and keeps an eye on their memory: while a run is timed, a thread of
// its own wakes every poll interval and once the run's budget has passed, and then calls the
// wake function (which asks the script library to interrupt the script). The script library
// polls hasExpired from its interrupt callback and checks the memory there.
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
    // onWake runs on the watchdog's thread: every pollMilliseconds while a run is timed, and
    // once when the run passes its budget.
    CScriptWatchdog(std::function<void()> onWake, u32 pollMilliseconds);
    ~CScriptWatchdog();

    CScriptWatchdog(const CScriptWatchdog&) = delete;
    CScriptWatchdog& operator=(const CScriptWatchdog&) = delete;

    // Starts timing a run; it expires budgetMilliseconds from now.
    void start(u32 budgetMilliseconds);

    // Ends the run; true when it passed its budget.
    bool stop();

    // Whether the run being timed has passed its budget; safe from any thread.
    bool hasExpired() const { return Expired; }

private:
    void watch();

    std::function<void()> OnWake;
    const std::chrono::milliseconds PollInterval;
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Timing = false;
    bool Quitting = false;
    std::chrono::steady_clock::time_point Deadline;
    std::chrono::steady_clock::time_point NextPoll;
    std::atomic<bool> Expired{false};
    std::thread Thread;
};

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_C_SCRIPT_WATCHDOG_H
