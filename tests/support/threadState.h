// What a thread of this process is doing, as /proc tells (Linux), for tests that act on a
// thread once it waits.
#ifndef TARN_TESTS_SUPPORT_THREAD_STATE_H
#define TARN_TESTS_SUPPORT_THREAD_STATE_H

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <sys/types.h>
#include <thread>

namespace tarn {
namespace test {

// The system call that the thread of this process waits in, -1 when it runs.
inline long callWaitedIn(pid_t thread)
{
    std::ifstream calls("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long call = -1;
    return calls >> call ? call : -1;
}

// Whether a signal sent to the thread of this process waits to be taken.
inline bool hasSignalWaiting(pid_t thread)
{
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 7, "SigPnd:") == 0)
            return std::stoull(line.substr(7), nullptr, 16) != 0;
    return false;
}

inline bool holdsWithinTenSeconds(const std::function<bool()>& condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    return condition();
}

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_SUPPORT_THREAD_STATE_H
