// runvale, the scene player: reads its command line, runs the player until its window
// closes or the process is asked to end, and returns 0; when the player cannot run it says
// why on the standard error (on Windows also in a message box) and returns 1. Asked for
// help, it prints its usage and returns 0.
#include "player/shell/CPlayer.h"
#include "player/shell/SPlayerCommandLine.h"
#include "player/shell/playerPlatform.h"

#include "engine/video/IVideoDriver.h"

#include <cstdio>

namespace {

const char NULL_DRIVER_NOTE[] = "The null driver (0) draws nothing: this program shows no window.\n";

bool drawsNothing(CPlayer& player)
{
    return player.getDevice()->getVideoDriver()->getDriverType() == tarn::video::DRIVER_NULL;
}

// Runs the player to its end; false with the reason and the player's caption when it
// cannot run. The player and its window are gone when this returns.
bool runPlayer(const SPlayerCommandLine& options, std::string& failure, std::string& caption)
{
    CPlayer player(options.Debug, options.Windowed, options.getScriptPath());
    failure = player.getStartFailure();
    if (!failure.empty()) {
        caption = player.getCaption();
        return false;
    }
    if (drawsNothing(player))
        std::fputs(NULL_DRIVER_NOTE, stderr);
    player.run();
    return true;
}

} // namespace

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
    std::string failure;
    std::string caption;
    if (runPlayer(options, failure, caption))
        return 0;
    std::fputs(failure.c_str(), stderr);
    tarn::player::platform::showStartFailure(caption, failure);
    return 1;
}
