#include "player/script/CScriptWatchdog.h"

namespace tarn {

CScriptWatchdog::CScriptWatchdog(std::function<void()> onExpired)
    : OnExpired(std::move(onExpired)), Thread(&CScriptWatchdog::watch, this)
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
        Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(budgetMilliseconds);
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
            Changed.wait_until(lock, Deadline);
            // Under the lock, so that the run cannot end and a new one begin in between.
            if (Timing && !Expired && std::chrono::steady_clock::now() >= Deadline) {
                Expired = true;
                OnExpired();
            }
        }
    }
}

} // namespace tarn
