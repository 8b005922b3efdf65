// runvale asked to end (SIGTERM) while its script waits: for a command that the system native
// runs, which is ended with it, or in a native that opens a file that gives nothing, also when
// the request lands on another thread; and asked as it starts. The player ends through its
// normal end, with exit code 0, long before the command would have ended.
#include <gtest/gtest.h>

#include "tests/game/TempFolder.h"
#include "tests/player/tools/publishedProcess.h"
#include "tests/support/buildPaths.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>

using namespace tarn::playertest;

namespace {

// A player under the sanitizers on an overloaded machine has taken two minutes to start; once
// waiting and asked to end it takes far less than the 35 s the command would.
const std::chrono::seconds StartPatience(600);
const std::chrono::seconds EndPatience(20);

bool waitUntil(const std::function<bool()>& holds, std::chrono::seconds patience)
{
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The exit code; -1 when a signal ended the process, -2 when it did not end in time (it is
// then killed).
int waitForExit(pid_t child, std::chrono::seconds patience)
{
    int status = 0;
    if (!waitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, patience)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return -2;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first field of /proc/PID/stat after the name in brackets.
char processState(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() ? line[nameEnd + 2] : '\0';
}

// Gone, or dead and waiting to be reaped by whoever took it over.
bool hasEnded(pid_t process)
{
    const char state = processState(process);
    return state == '\0' || state == 'Z';
}

// Whether the process's main thread waits in the system call that opens files.
bool waitsToOpen(pid_t process)
{
    std::ifstream calls("/proc/" + std::to_string(process) + "/syscall");
    long call = -1;
    return calls >> call && call == SYS_openat;
}

// Whether the thread holds back the signal (its mask in /proc/PID/task/TID/status).
bool blocks(const std::filesystem::path& thread, int signal)
{
    std::ifstream status(thread / "status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 7, "SigBlk:") == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return true;
}

// A thread of the process other than its main one that would take the signal, or the main
// one when there is none.
pid_t otherThreadTaking(pid_t process, int signal)
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/task")) {
        const pid_t thread = std::stoi(task.path().filename().string());
        if (thread != process && !blocks(task.path(), signal))
            return thread;
    }
    return process;
}

class EndRequest : public ::testing::Test
{
protected:
    pid_t startPlayer(const std::string& script)
    {
        const std::string path = Folder.write("script.js", script);
        return spawnHeadless(RUNVALE_PROGRAM, {"-windowed", "-script:" + path}, Folder.file("errors.txt"));
    }

    TempFolder Folder;
};

TEST_F(EndRequest, WhileTheSystemNativeWaitsTheCommandIsEndedWithThePlayer)
{
    const pid_t player =
        startPlayer("system(\"sleep 35 & echo $! > '" + Folder.file("sleeper.tmp") + "'; mv '" +
                    Folder.file("sleeper.tmp") + "' '" + Folder.file("sleeper") + "'; wait\");");
    ASSERT_GT(player, 0);
    const bool sleeping = waitUntil([&] { return !Folder.read("sleeper").empty(); }, StartPatience);
    if (!sleeping)
        waitForExit(player, std::chrono::seconds(0)); // kills it
    ASSERT_TRUE(sleeping) << "the command did not start";
    kill(player, SIGTERM);
    EXPECT_EQ(waitForExit(player, EndPatience), 0) << Folder.read("errors.txt");
    const pid_t sleeper = std::stoi(Folder.read("sleeper"));
    EXPECT_TRUE(waitUntil([&] { return hasEnded(sleeper); }, EndPatience));
}

// The request is sent to another thread than the one that waits, as the system may.
TEST_F(EndRequest, WhileANativeWaitsToOpenAFileThePlayerEndsNormally)
{
    const std::string pipe = Folder.file("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const pid_t player = startPlayer("vqbReadFileContent('" + pipe + "');");
    ASSERT_GT(player, 0);
    const bool waiting = waitUntil([&] { return waitsToOpen(player); }, StartPatience);
    if (!waiting)
        waitForExit(player, std::chrono::seconds(0)); // kills it
    ASSERT_TRUE(waiting) << "the player never waited to open the pipe";
    const pid_t thread = otherThreadTaking(player, SIGTERM);
    syscall(SYS_tgkill, player, thread, SIGTERM);
    EXPECT_EQ(waitForExit(player, EndPatience), 0) << Folder.read("errors.txt");
    EXPECT_NE(thread, player) << "no other thread takes the request";
}

// A request that waits as the program starts (held back by the process that started it) comes
// in before the player's libraries initialise, as early as the program can take one.
TEST_F(EndRequest, ARequestAtTheStartEndsThePlayerNormally)
{
    sigset_t requests;
    sigemptyset(&requests);
    sigaddset(&requests, SIGTERM);
    const pid_t player = spawnHeadless(RUNVALE_PROGRAM, {"-windowed"}, Folder.file("errors.txt"), {}, &requests);
    ASSERT_GT(player, 0);
    kill(player, SIGTERM);
    EXPECT_EQ(waitForExit(player, StartPatience), 0) << Folder.read("errors.txt");
}

} // namespace
