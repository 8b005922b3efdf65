// runvale asked to end (SIGTERM, SIGINT, SIGHUP, once or twice) while its script waits: for a
// command that the system native runs, which is ended with its group, also on the terminal
// whose foreground it has, or in a native that opens a file that gives nothing, also when the
// request lands on another thread; and asked as it starts. The player ends with exit code 0,
// long before the command would have ended. An end held past its grace ends at once.
#include <gtest/gtest.h>

#include "player/shell/playerPlatform.h"
#include "tests/game/TempFolder.h"
#include "tests/player/tools/publishedProcess.h"
#include "tests/support/buildPaths.h"
#include "tests/support/processGroup.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <pty.h>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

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

// Each request ends the command's group, also one that ignores the requests (it is killed
// after a moment), and so do two requests that come together, which are one.
TEST_F(EndRequest, EveryRequestEndsTheCommandsGroupWithThePlayer)
{
    const std::string group = Folder.file("group");
    const std::string script = "system(\"echo $$ > '" + group + ".tmp'; mv '" + group + ".tmp' '" + group +
                               "'; trap '' TERM HUP INT; sleep 60; : > '" + Folder.file("finished") + "'\");";
    const struct
    {
        const char* Name;
        std::vector<int> Requests;
    } cases[] = {
        {"SIGTERM", {SIGTERM}},
        {"SIGINT", {SIGINT}},
        {"SIGHUP", {SIGHUP}},
        {"SIGTERM and SIGHUP", {SIGTERM, SIGHUP}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::remove(group.c_str());
        const pid_t player = startPlayer(script);
        ASSERT_GT(player, 0);
        const bool started = waitUntil([&] { return !Folder.read("group").empty(); }, StartPatience);
        if (!started)
            waitForExit(player, std::chrono::seconds(0)); // kills it
        ASSERT_TRUE(started) << "the command did not start";
        for (int request : c.Requests)
            kill(player, request);
        EXPECT_EQ(waitForExit(player, EndPatience), 0) << Folder.read("errors.txt");
        const pid_t command = std::stoi(Folder.read("group"));
        const bool ended = tarn::test::endsWithin(command, EndPatience);
        EXPECT_TRUE(ended);
        if (!ended)
            kill(-command, SIGKILL);
    }
    EXPECT_FALSE(std::filesystem::exists(Folder.file("finished")));
}

// The player runs in its own group in the foreground of a terminal, under a session leader that
// waits for it as a shell does: a SIGHUP (as the shell sends its jobs when the terminal closes)
// ends the command that has the terminal, whose group and modes come back before the player
// ends; where the terminal is gone already, the player ends all the same.
class EndRequestInTerminal : public EndRequest
{
protected:
    ~EndRequestInTerminal() override
    {
        if (Leader > 0) {
            kill(Leader, SIGKILL);
            waitpid(Leader, nullptr, 0);
        }
        if (Master >= 0)
            close(Master);
    }

    // The leader's exit code is the player's, plus 128 when the terminal's foreground group is
    // not the player's after it ended. Everything is made before the fork: the child calls only
    // what is safe there.
    void start(const std::string& script)
    {
        std::vector<std::string> arguments
            = {RUNVALE_PROGRAM, "-windowed", "-script:" + Folder.write("script.js", script)};
        std::vector<std::string> settings = headlessEnvironment();
        std::vector<char*> argv = pointersTo(arguments);
        std::vector<char*> environment = pointersTo(settings);
        const std::string errors = Folder.file("errors.txt");
        Leader = forkpty(&Master, nullptr, nullptr, nullptr);
        if (Leader == 0)
            lead(argv.data(), environment.data(), errors.c_str());
        ASSERT_GT(Leader, 0);
    }

    [[noreturn]] static void lead(char** argv, char** environment, const char* errors)
    {
        const pid_t player = fork();
        if (player == 0) {
            setpgid(0, 0);
            const timespec nap = {0, 1000000};
            while (tcgetpgrp(STDIN_FILENO) != getpid())
                nanosleep(&nap, nullptr);
            const int file = open(errors, O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(file, STDERR_FILENO);
            for (int request : {SIGTERM, SIGINT, SIGHUP})
                signal(request, SIG_DFL);
            execve(argv[0], argv, environment);
            _exit(127);
        }
        setpgid(player, player);
        tcsetpgrp(STDIN_FILENO, player);
        // The leader outlives the terminal's hang-up.
        signal(SIGHUP, SIG_IGN);
        int status = 0;
        while (waitpid(player, &status, 0) < 0) {
        }
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 127;
        _exit(code + (tcgetpgrp(STDIN_FILENO) == player ? 0 : 128));
    }

    int leaderExitCode()
    {
        const int code = waitForExit(Leader, EndPatience);
        Leader = -1;
        return code;
    }

    bool echoesLines() const
    {
        termios modes = {};
        return tcgetattr(Master, &modes) == 0 && (modes.c_lflag & (ECHO | ICANON)) == (ECHO | ICANON);
    }

    int Master = -1;
    pid_t Leader = -1;
};

TEST_F(EndRequestInTerminal, AHangUpEndsTheCommandAndGivesTheTerminalBack)
{
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "the terminal closed" : "the terminal stays");
        const std::string ids = Folder.file("ids");
        std::remove(ids.c_str());
        start("system(\"stty -echo -icanon; echo $$ $PPID > '" + ids + ".tmp'; mv '" + ids + ".tmp' '" + ids +
              "'; trap '' TERM HUP; sleep 60\");");
        const bool started = waitUntil([&] { return !Folder.read("ids").empty(); }, StartPatience);
        ASSERT_TRUE(started) << "the command did not start";
        pid_t command = 0;
        pid_t player = 0;
        std::istringstream(Folder.read("ids")) >> command >> player;
        ASSERT_TRUE(waitUntil([&] { return !echoesLines(); }, StartPatience));
        if (closed) {
            close(Master);
            Master = -1;
        }
        kill(player, SIGHUP);
        // The foreground of a terminal that is gone cannot be asked.
        const int code = leaderExitCode();
        EXPECT_EQ(closed ? code % 128 : code, 0) << Folder.read("errors.txt");
        EXPECT_TRUE(closed || echoesLines());
        const bool ended = tarn::test::endsWithin(command, EndPatience);
        EXPECT_TRUE(ended);
        if (!ended)
            kill(-command, SIGKILL);
        if (Master >= 0) {
            close(Master);
            Master = -1;
        }
    }
}

// A request, or an end without one, that the process does not follow within the grace (its
// thread held here for ever) ends it at once with exit code 0, after the held end's work.
TEST(HeldEnd, AnEndHeldPastItsGraceEndsTheProcessAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        const char* Name;
        void (*Start)();
    } cases[] = {
        {"a request", [] { std::raise(SIGTERM); }},
        {"the loop's end", tarn::player::platform::startEndGrace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EXIT(
            {
                tarn::player::platform::endOnTerminationRequests(nullptr);
                tarn::player::platform::limitEndTo(100, [] { std::fputs("held end\n", stderr); });
                c.Start();
                for (;;)
                    pause();
            },
            ::testing::ExitedWithCode(0), "held end");
    }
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

// The script's own end, then a native that waits to open a pipe that nobody writes: the native
// returns, the script goes on and the player ends normally, with 0.
TEST_F(EndRequest, AfterTheScriptsOwnEndANativeThatWaitsReturns)
{
    const std::string pipe = Folder.file("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const pid_t player = startPlayer("vqbEndProgram(); vqbReadFileContent('" + pipe + "'); vqbWriteFileContent('"
                                     + Folder.file("after") + "', 'went on');");
    ASSERT_GT(player, 0);
    EXPECT_EQ(waitForExit(player, StartPatience), 0) << Folder.read("errors.txt");
    EXPECT_EQ(Folder.read("after"), "went on");
}

// Its standard output a pipe whose reader has gone (a pager quit), the player's writes fail
// instead of ending it: asked to end, it ends with 0.
TEST_F(EndRequest, APipeWithoutReaderDoesNotEndThePlayer)
{
    int output[2];
    ASSERT_EQ(0, pipe2(output, O_CLOEXEC));
    close(output[0]);
    const std::string script = Folder.write("script.js", "vqbWriteFileContent('" + Folder.file("started") + "', 'yes');");
    const pid_t player = spawnHeadless(RUNVALE_PROGRAM, {"-windowed", "-script:" + script}, Folder.file("errors.txt"),
                                       {}, nullptr, output[1]);
    close(output[1]);
    ASSERT_GT(player, 0);
    const bool started = waitUntil([&] { return Folder.read("started") == "yes"; }, StartPatience);
    kill(player, SIGTERM);
    EXPECT_TRUE(started);
    EXPECT_EQ(waitForExit(player, EndPatience), 0) << Folder.read("errors.txt");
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
