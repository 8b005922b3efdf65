// Runs its one argument as the system native does, in a script run that SIGTERM ends as the
// player's end request does. Ends with 0 when this process's group has its terminal again
// afterwards, 1 when not, 2 when not given one argument.
#include "player/script/CScriptContext.h"
#include "player/script/shellCommand.h"

#include <csignal>
#include <unistd.h>

namespace {

// Far beyond the tests' commands: only the end request stops them.
const tarn::u32 Budget = 6000;

void onTermination(int)
{
    tarn::CScriptContext::endRuns();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    struct sigaction action = {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    tarn::CScriptContext::beginRun(Budget);
    tarn::runShellCommand(argv[1]);
    tarn::CScriptContext::endRun();
    return tcgetpgrp(STDIN_FILENO) == getpgrp() ? 0 : 1;
}
