// runvale, the scene player: reads its command line, runs the player until its window
// closes or the process is asked to end, and returns 0 whatever happened.
#include "player/shell/CPlayer.h"
#include "player/shell/SPlayerCommandLine.h"
#include "player/shell/playerPlatform.h"

int main(int argc, char** argv)
{
    tarn::player::platform::endOnTerminationRequests();
    const SPlayerCommandLine options = parsePlayerCommandLine(argc, argv);
    CPlayer player(options.Debug, options.Windowed, options.getScriptPath());
    player.run();
    return 0;
}
