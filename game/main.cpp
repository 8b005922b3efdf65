#include "game/GameProgram.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace
{

const char USAGE[] =
    "usage: game\n"
    "The turret game. Arrow keys drive the turret, the mouse aims, the left button fires,\n"
    "Escape returns to the menu and F1 switches between window and full screen.\n"
    "It takes no options; \"--help\", \"-h\" or \"/?\" prints this, \"--version\" its version.\n";

const char VERSION_LINE[] = "game " TARN_VERSION "\n";

// Whether one of the words stands anywhere among the arguments.
bool AsksFor(int argc, char** argv, std::initializer_list<const char*> words)
{
    for (int i = 1; i < argc; ++i)
        for (const char* word : words)
            if (std::strcmp(argv[i], word) == 0)
                return true;
    return false;
}

// Writes the text in place of a game; the exit code.
int Print(const char* text)
{
    return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

} // end anonymous namespace

int main(int argc, char** argv)
{
    // A help word comes before the version.
    if (AsksFor(argc, argv, {"--help", "-h", "/?"}))
        return Print(USAGE);
    if (AsksFor(argc, argv, {"--version"}))
        return Print(VERSION_LINE);
    static SGameProgram game;
    return RunGame(game);
}
