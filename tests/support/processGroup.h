// The processes of a process group, as /proc lists them (Linux).
#ifndef TARN_TESTS_SUPPORT_PROCESS_GROUP_H
#define TARN_TESTS_SUPPORT_PROCESS_GROUP_H

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <thread>

namespace tarn {
namespace test {

// The processes of the group that have not ended, from /proc/PID/stat: the state and the
// group follow the name in brackets. One that has ended and waits to be reaped does not count.
inline int runningMembers(pid_t group)
{
    int running = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t parent = 0;
        pid_t memberGroup = 0;
        fields >> state >> parent >> memberGroup;
        running += memberGroup == group && state != 'Z' && state != 'X' ? 1 : 0;
    }
    return running;
}

// Whether every process of the group has ended within the patience (killed ones take a moment).
inline bool endsWithin(pid_t group, std::chrono::seconds patience)
{
    const std::chrono::steady_clock::time_point giveUp = std::chrono::steady_clock::now() + patience;
    while (runningMembers(group) > 0) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_SUPPORT_PROCESS_GROUP_H
