// Stops endless scripts: while a run is timed, a thread of its own waits for the run's
// budget to pass and then calls the expiry function (which asks the script library to
// interrupt the script). The script library polls hasExpired from its interrupt callback.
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
    // onExpired runs on the watchdog's thread, once per run that passes its budget.
    explicit CScriptWatchdog(std::function<void()> onExpired);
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

    std::function<void()> OnExpired;
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Timing = false;
    bool Quitting = false;
    std::chrono::steady_clock::time_point Deadline;
    std::atomic<bool> Expired{false};
    std::thread Thread;
};

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_C_SCRIPT_WATCHDOG_H
