// Starves or holds some of the process's threads, as a busy machine would, the threads whose
// name begins with a prefix. Linux only.
#ifndef TARN_TESTS_SUPPORT_STARVED_THREADS_H
#define TARN_TESTS_SUPPORT_STARVED_THREADS_H

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tarn {
namespace test {

// The process's threads whose name begins with the prefix.
inline std::vector<pid_t> threadsNamed(const std::string& namePrefix)
{
    std::vector<pid_t> threads;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return threads;
    while (const dirent* task = readdir(tasks)) {
        std::string name;
        std::getline(std::ifstream(std::string("/proc/self/task/") + task->d_name + "/comm"), name);
        if (name.compare(0, namePrefix.size(), namePrefix) == 0)
            threads.push_back(static_cast<pid_t>(std::stol(task->d_name)));
    }
    closedir(tasks);
    return threads;
}

// The thread's state letter ('R' running, 'S' asleep, ...), or 0 when it is gone.
inline char threadState(pid_t thread)
{
    std::string stat;
    if (!std::getline(std::ifstream("/proc/self/task/" + std::to_string(thread) + "/stat"), stat))
        return 0;
    // The state follows the name, which is in brackets and may hold anything.
    const std::size_t nameEnd = stat.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < stat.size() ? stat[nameEnd + 2] : 0;
}

inline void sleepMillisecond()
{
    const timespec millisecond = {0, 1000000};
    nanosleep(&millisecond, nullptr);
}

// Pins the threads to one processor beside a busy loop, in the idle scheduling class, so that they
// run only when the loop leaves that processor free. The loop does so while the thread that made
// it sleeps for more than a moment (waiting for the starved threads, say): the threads then run
// as the others do until it wakes, so that such a wait lasts as long as their work, not as long
// as the load of a busy machine beside them on that processor.
class CStarvedThreads
{
public:
    explicit CStarvedThreads(const std::string& namePrefix) : Watched(static_cast<pid_t>(syscall(SYS_gettid)))
    {
        sched_getaffinity(0, sizeof(Former), &Former);
        CPU_ZERO(&Busy);
        for (int processor = 0; processor < CPU_SETSIZE; ++processor)
            if (CPU_ISSET(processor, &Former)) {
                CPU_SET(processor, &Busy);
                break;
            }
        for (pid_t thread : threadsNamed(namePrefix))
            if (starve(thread))
                Threads.push_back(thread);
        Loop = std::thread([this] { run(); });
    }

    ~CStarvedThreads()
    {
        Stopping.store(true);
        Loop.join();
        for (pid_t thread : Threads)
            release(thread);
    }

    CStarvedThreads(const CStarvedThreads&) = delete;
    CStarvedThreads& operator=(const CStarvedThreads&) = delete;

    // How many threads are starved.
    std::size_t count() const { return Threads.size(); }

private:
    static const int SleepingReads = 10;

    bool starve(pid_t thread) const
    {
        const sched_param idle = {};
        return sched_setaffinity(thread, sizeof(Busy), &Busy) == 0 && sched_setscheduler(thread, SCHED_IDLE, &idle) == 0;
    }

    void release(pid_t thread) const
    {
        const sched_param normal = {};
        sched_setscheduler(thread, SCHED_OTHER, &normal);
        sched_setaffinity(thread, sizeof(Former), &Former);
    }

    static void spinMillisecond()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
        while (std::chrono::steady_clock::now() < end) {
        }
    }

    void run()
    {
        sched_setaffinity(0, sizeof(Busy), &Busy);
        for (int asleep = 0; !Stopping.load(std::memory_order_relaxed);) {
            spinMillisecond();
            asleep = threadState(Watched) == 'S' ? asleep + 1 : 0;
            if (asleep < SleepingReads)
                continue;
            for (pid_t thread : Threads)
                release(thread);
            while (!Stopping.load(std::memory_order_relaxed) && threadState(Watched) == 'S')
                sleepMillisecond();
            for (pid_t thread : Threads)
                starve(thread);
            asleep = 0;
        }
    }

    const pid_t Watched;
    cpu_set_t Former;
    cpu_set_t Busy;
    std::vector<pid_t> Threads;
    std::atomic<bool> Stopping{false};
    std::thread Loop;
};

// Stops the threads, each once it sleeps waiting for work (made while the calling thread holds
// nothing that they wait for), in a signal's handler until the holder goes: the work given to
// them meanwhile waits, and is done by whoever waits for it first. A thread is let go after five
// seconds at most: one held inside its wait on a condition keeps a thread that signals that
// condition waiting until then.
class CHeldThreads
{
public:
    explicit CHeldThreads(const std::string& namePrefix)
    {
        struct sigaction action = {};
        action.sa_handler = hold;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(HoldSignal, &action, &Former);
        Holding.store(true);
        int signalled = 0;
        for (pid_t thread : threadsNamed(namePrefix))
            if (waitUntilAsleep(thread) && syscall(SYS_tgkill, getpid(), thread, HoldSignal) == 0)
                ++signalled;
        for (int waited = 0; Held.load() < signalled && waited < MostWaitMilliseconds; ++waited)
            sleepMillisecond();
        Count = static_cast<std::size_t>(Held.load());
    }

    ~CHeldThreads()
    {
        Holding.store(false);
        while (Held.load() > 0)
            sleepMillisecond();
        sigaction(HoldSignal, &Former, nullptr);
    }

    CHeldThreads(const CHeldThreads&) = delete;
    CHeldThreads& operator=(const CHeldThreads&) = delete;

    // How many threads are held.
    std::size_t count() const { return Count; }

private:
    static const int HoldSignal = SIGUSR2;
    static const int MostWaitMilliseconds = 60000;
    static const int SleepingReads = 10;
    static const int MostHoldMilliseconds = 5000;
    static inline std::atomic<bool> Holding{false};
    static inline std::atomic<int> Held{0};

    static void hold(int)
    {
        Held.fetch_add(1);
        for (int waited = 0; Holding.load() && waited < MostHoldMilliseconds; ++waited)
            sleepMillisecond();
        Held.fetch_sub(1);
    }

    // Whether the thread sleeps, once it has slept through a few reads of its state in a row: a
    // thread given work wakes at once. False when it is gone or never sleeps so.
    static bool waitUntilAsleep(pid_t thread)
    {
        int asleep = 0;
        for (int waited = 0; waited < MostWaitMilliseconds; ++waited, sleepMillisecond()) {
            const char state = threadState(thread);
            if (!state)
                return false;
            asleep = state == 'S' ? asleep + 1 : 0;
            if (asleep == SleepingReads)
                return true;
        }
        return false;
    }

    struct sigaction Former;
    std::size_t Count = 0;
};

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_SUPPORT_STARVED_THREADS_H
