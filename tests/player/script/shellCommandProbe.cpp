// Runs a command as the system native does, in a script run that SIGTERM or SIGINT ends as the
// player's end request does:
//   tarn_shell_command_probe [-p BYTES] [-w] [-e] COMMAND
// -p pads the command with spaces to BYTES bytes (past the system's limit for one argument it
// cannot start); -w writes "returned" to the terminal after the command and waits for an end
// request; -e ends at the end request without waiting for the command, as the player's end
// does when a run does not return in time (the command is ended with its group all the same).
// Ends with 0 when this process's group has its terminal again afterwards, with the
// terminal's modes from before the command, 1 when not, 2 when the arguments are wrong.
#include "player/script/CScriptContext.h"
#include "player/script/shellCommand.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Far beyond the tests' commands: only the end request stops them.
const tarn::u32 Budget = 6000;

termios Before = {};

bool sameModes(const termios& one, const termios& other)
{
    return one.c_iflag == other.c_iflag && one.c_oflag == other.c_oflag && one.c_cflag == other.c_cflag &&
           one.c_lflag == other.c_lflag && std::equal(one.c_cc, one.c_cc + NCCS, other.c_cc);
}

// 0 when this process's group has its terminal, in the modes from before the command.
int terminalAsBefore()
{
    termios now = {};
    tcgetattr(STDIN_FILENO, &now);
    return tcgetpgrp(STDIN_FILENO) == getpgrp() && sameModes(Before, now) ? 0 : 1;
}

void onEndRequest(int)
{
    tarn::CScriptContext::endRuns();
}

void onEndRequestAtOnce(int)
{
    tarn::endCommandAtOnce();
    _exit(terminalAsBefore());
}

void takeEndRequests(bool atOnce)
{
    struct sigaction action = {};
    action.sa_handler = atOnce ? onEndRequestAtOnce : onEndRequest;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT})
        sigaction(signal, &action, nullptr);
}

void waitForEndRequest()
{
    const char returned[] = "returned\n";
    if (write(STDOUT_FILENO, returned, sizeof(returned) - 1) < 0)
        return;
    while (!tarn::CScriptContext::isEnding())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t padTo = 0;
    bool waits = false;
    bool endsAtOnce = false;
    for (int option; (option = getopt(argc, argv, "p:we")) != -1;) {
        if (option == '?')
            return 2;
        if (option == 'p')
            padTo = std::strtoul(optarg, nullptr, 10);
        waits = waits || option == 'w';
        endsAtOnce = endsAtOnce || option == 'e';
    }
    if (optind + 1 != argc)
        return 2;
    std::string command = argv[optind];
    command.resize(std::max(padTo, command.size()), ' ');
    tcgetattr(STDIN_FILENO, &Before);
    takeEndRequests(endsAtOnce);
    tarn::CScriptContext::beginRun(Budget);
    tarn::runShellCommand(command.c_str());
    tarn::CScriptContext::endRun();
    if (waits)
        waitForEndRequest();
    return terminalAsBefore();
}
