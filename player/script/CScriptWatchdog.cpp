#include "player/script/CScriptWatchdog.h"

#include <pthread.h>

#include <utility>

namespace tarn {

namespace {

// How often a marked wait is interrupted, the first time this long after it began.
const std::chrono::milliseconds WaitLook(20);

} // namespace

CScriptWatchdog::CScriptWatchdog(TickFunction onTick, u32 pollMilliseconds, InterruptFunction interrupt)
    : OnTick(std::move(onTick)), Interrupt(std::move(interrupt)), PollInterval(pollMilliseconds),
      Thread(&CScriptWatchdog::watch, this)
{
    installRunThreadInterrupt();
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

// The run is published before the sleeping flag is read and the watchdog sets that flag
// before it reads the run (both sequentially consistent), so either the watchdog sees the
// run or the run sees it asleep and wakes it.
void CScriptWatchdog::beginRun(u64 run, u32 budgetMilliseconds)
{
    Budget.store(budgetMilliseconds, std::memory_order_relaxed);
    RunClock.store(currentRunThreadClock(), std::memory_order_relaxed);
    RunThread.store(pthread_self(), std::memory_order_relaxed);
    acceptRunThreadInterrupt();
    LatestRun.store(run, std::memory_order_relaxed);
    ActiveRun.store(run);
    if (Sleeping.load() && Sleeping.exchange(false))
        wake();
}

// The thread holds the interrupt back before the run ends, and the run ends only once an
// interrupt being sent for it has been sent: one that has not landed yet waits for the next
// run, which takes it as it begins, before any call that it could cut short.
void CScriptWatchdog::endRun()
{
    holdRunThreadInterrupt();
    std::lock_guard<std::mutex> lock(InterruptMutex);
    ActiveRun.store(0, std::memory_order_release);
}

void CScriptWatchdog::interruptRun(u64 run)
{
    std::lock_guard<std::mutex> lock(InterruptMutex);
    if (ActiveRun.load(std::memory_order_acquire) == run)
        Interrupt(RunThread.load(std::memory_order_relaxed));
}

void CScriptWatchdog::beginWait()
{
    Waits.store(Waits.load(std::memory_order_relaxed) + 1);
}

// An interrupt sent for the wait lands before this returns.
void CScriptWatchdog::endWait()
{
    bool interrupted = false;
    {
        std::lock_guard<std::mutex> lock(InterruptMutex);
        Waits.store(Waits.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        interrupted = std::exchange(WaitInterrupted, false);
    }
    if (interrupted)
        takeRunThreadInterrupt();
}

void CScriptWatchdog::lookAtWait(std::chrono::steady_clock::time_point now)
{
    const u64 waits = Waits.load();
    if (waits != SeenWaits) {
        SeenWaits = waits;
        SeenWaitsSince = now;
    } else if ((waits & 1) != 0 && now - SeenWaitsSince >= WaitLook) {
        interruptWait(waits);
        SeenWaitsSince = now;
    }
}

void CScriptWatchdog::interruptWait(u64 wait)
{
    std::lock_guard<std::mutex> lock(InterruptMutex);
    if (Waits.load(std::memory_order_relaxed) != wait)
        return;
    WaitInterrupted = true;
    Interrupt(RunThread.load(std::memory_order_relaxed));
}

// Taking the lock waits until the watchdog, which set the flag under it, waits.
void CScriptWatchdog::wake()
{
    { std::lock_guard<std::mutex> lock(Mutex); }
    Changed.notify_one();
}

void CScriptWatchdog::watch()
{
    std::unique_lock<std::mutex> lock(Mutex);
    while (!Quitting) {
        if (Idle)
            sleep(lock);
        else if (!Changed.wait_for(lock, PollInterval, [this] { return Quitting; }))
            tick(lock);
    }
}

// A run that began before the flag was set has not woken the watchdog: it stays awake for it.
void CScriptWatchdog::sleep(std::unique_lock<std::mutex>& lock)
{
    Sleeping.store(true);
    if (ActiveRun.load() == 0)
        Changed.wait(lock, [this] { return Quitting || !Sleeping.load(); });
    Sleeping.store(false);
    LatestSeen = LatestRun.load(std::memory_order_relaxed);
    Idle = false;
}

// The tick function runs unlocked: it may take a while, and quitting waits for it anyway.
void CScriptWatchdog::tick(std::unique_lock<std::mutex>& lock)
{
    const u64 run = ActiveRun.load(std::memory_order_acquire);
    const u64 latest = LatestRun.load(std::memory_order_relaxed);
    Idle = run == 0 && latest == LatestSeen;
    LatestSeen = latest;
    const std::chrono::nanoseconds now =
        run == 0 ? SeenSince : runThreadProcessorTime(RunClock.load(std::memory_order_relaxed));
    const std::chrono::steady_clock::time_point nowOnWall = std::chrono::steady_clock::now();
    if (run != SeenRun) {
        SeenRun = run;
        SeenSince = now;
        SeenSinceOnWall = nowOnWall;
    }
    const std::chrono::milliseconds budget(Budget.load(std::memory_order_relaxed));
    E_RUN_TIME time = ERT_WITHIN_BUDGET;
    if (run != 0 && now - SeenSince >= budget)
        time = ERT_PROCESSOR_BUDGET_PASSED;
    else if (run != 0 && nowOnWall - SeenSinceOnWall >= budget * WallClockFactor)
        time = ERT_CLOCK_BUDGET_PASSED;
    lock.unlock();
    if (run != 0)
        lookAtWait(nowOnWall);
    OnTick(run, time);
    lock.lock();
}

} // namespace tarn
