// The system native's command: a stopped run ends the command's whole group, also what the
// shell leaves behind; on a terminal where the player is the foreground, the command reads what
// is typed and the terminal comes back as it was, however the command ends.
#include "tests/player/script/scriptTestSupport.h"

#include "player/script/CScriptContext.h"
#include "tests/engine/io/testFiles.h"
#include "tests/support/buildPaths.h"
#include "tests/support/processGroup.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tarn;
using namespace tarn::test;

namespace {

// Far beyond what the commands take to start on an overloaded machine.
const std::chrono::seconds Patience(120);

bool holdsWithin(const std::function<bool()>& condition, std::chrono::seconds patience)
{
    const std::chrono::steady_clock::time_point giveUp = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string contentOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ScriptTest, AStopEndsWhatTheShellLeavesOfItsGroup)
{
    ScratchFolder folder(true);
    std::thread stopper([] {
        if (holdsWithin([] { return std::filesystem::exists("ignoring"); }, Patience))
            CScriptContext::stop(CScriptContext::currentRun(), ESS_TIME);
    });
    EXPECT_FALSE(Engine->executeCode("system(\"echo $$ > group; (trap '' TERM; : > ignoring; sleep 600)\");"));
    stopper.join();
    const pid_t group = std::stoi(contentOf("group"));
    const bool ended = endsWithin(group, Patience);
    EXPECT_TRUE(ended);
    if (!ended)
        kill(-group, SIGKILL);
}

// The probe runs a command as the foreground process of a new pseudo-terminal's session.
class CommandInTerminal : public ::testing::Test
{
protected:
    // A probe left by a failed test is killed; closing the terminal hangs its command up.
    ~CommandInTerminal() override
    {
        if (Probe > 0) {
            kill(Probe, SIGKILL);
            waitpid(Probe, nullptr, 0);
        }
        if (Master >= 0)
            close(Master);
    }

    // The probe's options, then the command.
    void start(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), SHELL_COMMAND_PROBE);
        std::vector<char*> pointers;
        for (std::string& argument : arguments)
            pointers.push_back(&argument[0]);
        pointers.push_back(nullptr);
        Probe = forkpty(&Master, nullptr, nullptr, nullptr);
        if (Probe == 0) {
            execv(pointers[0], pointers.data());
            _exit(127);
        }
        ASSERT_GT(Probe, 0);
    }

    // Whether the probe writes the text to its terminal in time.
    bool writes(const std::string& text)
    {
        std::string written;
        return holdsWithin(
            [&] {
                pollfd output = {Master, POLLIN, 0};
                char part[256];
                const ssize_t length = poll(&output, 1, 0) == 1 ? read(Master, part, sizeof(part)) : 0;
                written.append(part, length > 0 ? static_cast<std::size_t>(length) : 0);
                return written.find(text) != std::string::npos;
            },
            Patience);
    }

    // Whether the terminal echoes what is typed and reads it by lines.
    bool echoesLines() const
    {
        termios modes = {};
        return tcgetattr(Master, &modes) == 0 && (modes.c_lflag & (ECHO | ICANON)) == (ECHO | ICANON);
    }

    // The terminal's foreground group is another than the probe's.
    bool commandHasTheTerminal() const
    {
        const pid_t foreground = tcgetpgrp(Master);
        return foreground > 0 && foreground != Probe;
    }

    // The probe's exit code, -1 when a signal ended it, -2 when it did not end in time.
    int exitCode()
    {
        int status = 0;
        if (!holdsWithin([&] { return waitpid(Probe, &status, WNOHANG) == Probe; }, Patience))
            return -2;
        Probe = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int Master = -1;
    pid_t Probe = -1;
};

TEST_F(CommandInTerminal, TheCommandReadsWhatIsTypedAndTheTerminalComesBack)
{
    ScratchFolder folder;
    const std::filesystem::path line = folder.path() / "line";
    start({"read typed; echo \"$typed\" > '" + line.string() + "'"});
    ASSERT_EQ(write(Master, "words\n", 6), 6);
    EXPECT_EQ(exitCode(), 0);
    EXPECT_EQ(contentOf(line), "words\n");
}

// The probe's exit code tells that its group has the terminal and its modes are as before.
TEST_F(CommandInTerminal, ACommandThatChangesTheModesLeavesThemAsTheyWere)
{
    start({"stty -echo -icanon"});
    EXPECT_EQ(exitCode(), 0);
    EXPECT_TRUE(echoesLines());
}

TEST_F(CommandInTerminal, AnEndRequestTakesTheTerminalBackAsItWas)
{
    start({"stty -echo -icanon; sleep 60"});
    ASSERT_TRUE(holdsWithin([this] { return commandHasTheTerminal() && !echoesLines(); }, Patience));
    kill(Probe, SIGTERM);
    EXPECT_EQ(exitCode(), 0);
    EXPECT_TRUE(echoesLines());
}

// The end that does not wait for a run (a native holding it, a second request) gives the
// terminal back too, and ends the command's group, also one that ignores the request.
TEST_F(CommandInTerminal, AnEndThatDoesNotWaitForTheCommandEndsItAndTakesTheTerminalBackAsItWas)
{
    start({"-e", "stty -echo -icanon; trap '' TERM; sleep 60"});
    ASSERT_TRUE(holdsWithin([this] { return commandHasTheTerminal() && !echoesLines(); }, Patience));
    const pid_t command = tcgetpgrp(Master);
    kill(Probe, SIGTERM);
    EXPECT_EQ(exitCode(), 0);
    EXPECT_TRUE(echoesLines());
    const bool ended = endsWithin(command, Patience);
    EXPECT_TRUE(ended);
    if (!ended)
        kill(-command, SIGKILL);
}

// Started, the command's group would have had the terminal: the shell cannot take a command
// longer than the system's limit for one argument.
TEST_F(CommandInTerminal, AfterACommandThatCannotStartCtrlCReachesThePlayer)
{
    start({"-p", "200000", "-w", "echo never"});
    ASSERT_TRUE(writes("returned"));
    ASSERT_EQ(write(Master, "\x03", 1), 1);
    EXPECT_EQ(exitCode(), 0);
}

} // namespace
