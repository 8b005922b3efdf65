// runvale, the scene player: reads its command line, runs the player until its window
// closes or the process is asked to end, and returns 0; when the player cannot run it says
// why on the standard error and returns 1. Asked for help, it prints its usage and returns 0.
#include "player/shell/CPlayer.h"
#include "player/shell/SPlayerCommandLine.h"
#include "player/shell/playerPlatform.h"

#include <cstdio>

int main(int argc, char** argv)
{
    tarn::player::platform::endOnTerminationRequests();
    const std::vector<std::string> arguments = tarn::player::platform::getCommandLineArguments(argc, argv);
    std::vector<const char*> texts;
    for (const std::string& argument : arguments)
        texts.push_back(argument.c_str());
    const SPlayerCommandLine options = parsePlayerCommandLine(static_cast<int>(texts.size()), texts.data());
    if (options.Help) {
        std::fputs(getPlayerUsage(), stdout);
        return 0;
    }
    CPlayer player(options.Debug, options.Windowed, options.getScriptPath());
    if (!player.getStartFailure().empty()) {
        std::fputs(player.getStartFailure().c_str(), stderr);
        return 1;
    }
    player.run();
    return 0;
}
