// An X server of a test's own (Xvfb) with one screen and its one mode. Xvfb picks a free
// display number and writes it once it accepts clients, so nothing waits on time.
#ifndef TARN_TESTS_DEVICE_XVFB_DISPLAY_H
#define TARN_TESTS_DEVICE_XVFB_DISPLAY_H

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tarn {
namespace test {

class CXvfbDisplay
{
public:
    // screen: width x height x depth, as "1280x1024x24".
    explicit CXvfbDisplay(const std::string& screen)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        std::string readyFd = std::to_string(ready[1]);
        std::string screenSize = screen;
        char program[] = "Xvfb";
        char displayFd[] = "-displayfd";
        char screenOption[] = "-screen";
        char screenNumber[] = "0";
        char noListen[] = "-nolisten";
        char tcp[] = "tcp";
        char* arguments[] = {program, displayFd, &readyFd[0], screenOption, screenNumber, &screenSize[0],
                             noListen, tcp, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const bool spawned = posix_spawnp(&Server, program, &actions, nullptr, arguments, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        char digit = 0;
        while (spawned && read(ready[0], &digit, 1) == 1 && digit != '\n')
            Number += digit;
        close(ready[0]);
        if (!spawned)
            Server = 0;
    }

    ~CXvfbDisplay()
    {
        if (Server <= 0)
            return;
        kill(Server, SIGTERM);
        waitpid(Server, nullptr, 0);
    }

    CXvfbDisplay(const CXvfbDisplay&) = delete;
    CXvfbDisplay& operator=(const CXvfbDisplay&) = delete;

    bool isRunning() const { return !Number.empty(); }
    // The value of DISPLAY for the server.
    std::string display() const { return ":" + Number; }

private:
    pid_t Server = 0;
    std::string Number;
};

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_DEVICE_XVFB_DISPLAY_H
