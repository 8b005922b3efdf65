// Starves some of the process's threads, as a busy machine would: the threads whose name begins
// with a prefix are pinned to one processor beside a busy loop, in the idle scheduling class, so
// that they run only when the loop leaves that processor free, which it does not. Linux only.
#ifndef TARN_TESTS_SUPPORT_STARVED_THREADS_H
#define TARN_TESTS_SUPPORT_STARVED_THREADS_H

#include <atomic>
#include <cstddef>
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

class CStarvedThreads
{
public:
    explicit CStarvedThreads(const std::string& namePrefix)
    {
        sched_getaffinity(0, sizeof(Former), &Former);
        CPU_ZERO(&Busy);
        for (int processor = 0; processor < CPU_SETSIZE; ++processor)
            if (CPU_ISSET(processor, &Former)) {
                CPU_SET(processor, &Busy);
                break;
            }
        Loop = std::thread([this] {
            sched_setaffinity(0, sizeof(Busy), &Busy);
            while (!Stopping.load(std::memory_order_relaxed)) {
            }
        });
        const sched_param idle = {};
        for (pid_t thread : threadsNamed(namePrefix))
            if (sched_setaffinity(thread, sizeof(Busy), &Busy) == 0 &&
                sched_setscheduler(thread, SCHED_IDLE, &idle) == 0)
                Threads.push_back(thread);
    }

    ~CStarvedThreads()
    {
        const sched_param normal = {};
        for (pid_t thread : Threads) {
            sched_setscheduler(thread, SCHED_OTHER, &normal);
            sched_setaffinity(thread, sizeof(Former), &Former);
        }
        Stopping.store(true);
        Loop.join();
    }

    CStarvedThreads(const CStarvedThreads&) = delete;
    CStarvedThreads& operator=(const CStarvedThreads&) = delete;

    // How many threads are starved.
    std::size_t count() const { return Threads.size(); }

private:
    static std::vector<pid_t> threadsNamed(const std::string& namePrefix)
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

    cpu_set_t Former;
    cpu_set_t Busy;
    std::vector<pid_t> Threads;
    std::atomic<bool> Stopping{false};
    std::thread Loop;
};

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_SUPPORT_STARVED_THREADS_H
