#include "game/GameProgram.h"

#include <cstdio>
#include <cstring>

namespace
{

const char USAGE[] =
    "usage: game\n"
    "The turret game. Arrow keys drive the turret, the mouse aims, the left button fires,\n"
    "Escape returns to the menu and F1 switches between window and full screen.\n"
    "It takes no options; \"--help\", \"-h\" or \"/?\" prints this.\n";

// A help word anywhere asks for the usage instead of a game.
bool AsksForUsage(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "/?") == 0)
            return true;
    return false;
}

} // end anonymous namespace

int main(int argc, char** argv)
{
    if (AsksForUsage(argc, argv))
        return std::fputs(USAGE, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    static SGameProgram game;
    return RunGame(game);
}
