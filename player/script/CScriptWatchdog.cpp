#include "player/script/CScriptWatchdog.h"

#include <algorithm>

namespace tarn {

CScriptWatchdog::CScriptWatchdog(std::function<void()> onWake, u32 pollMilliseconds)
    : OnWake(std::move(onWake)), PollInterval(pollMilliseconds), Thread(&CScriptWatchdog::watch, this)
{
}

CScriptWatchdog::~CScriptWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Quitting = true;
    }
    Changed.notify_one();
    Thread.join();
}

void CScriptWatchdog::start(u32 budgetMilliseconds)
{
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Timing = true;
        Expired = false;
        const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
        Deadline = now + std::chrono::milliseconds(budgetMilliseconds);
        NextPoll = now + PollInterval;
    }
    Changed.notify_one();
}

bool CScriptWatchdog::stop()
{
    std::lock_guard<std::mutex> lock(Mutex);
    Timing = false;
    return Expired.exchange(false);
}

void CScriptWatchdog::watch()
{
    std::unique_lock<std::mutex> lock(Mutex);
    while (!Quitting) {
        if (!Timing || Expired) {
            Changed.wait(lock);
        } else {
            Changed.wait_until(lock, std::min(Deadline, NextPoll));
            // Under the lock, so that the run cannot end and a new one begin in between.
            const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
            if (!Timing || Expired)
                continue;
            if (now >= Deadline) {
                Expired = true;
                OnWake();
            } else if (now >= NextPoll) {
                NextPoll = now + PollInterval;
                OnWake();
            }
        }
    }
}

} // namespace tarn
