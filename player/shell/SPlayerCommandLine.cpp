#include "player/shell/SPlayerCommandLine.h"

#include "player/shell/playerPlatform.h"

#include <cstring>

namespace {

const char SCRIPT_OPTION[] = "-script:";
const std::size_t SCRIPT_OPTION_LENGTH = sizeof(SCRIPT_OPTION) - 1;

const char USAGE[] =
    "usage: runvale [-debug] [-windowed] [-script:FILE]\n"
    "  -debug         a console of log lines and script prints in the upper right corner;\n"
    "                 Escape closes the player\n"
    "  -windowed      a window even where the program was published for full screen\n"
    "  -script:FILE   the JavaScript file FILE runs in place of the document's own script\n"
    "Other arguments are ignored.\n"
    "\n"
    "runvale plays the scene document published into its own program file. A published\n"
    "program is a copy of runvale with a document and a settings record (window size, driver,\n"
    "loading screen) appended to it; runvale_publish makes one, for example\n"
    "  runvale_publish runvale" TARN_PROGRAM_SUFFIX " my-demo" TARN_PROGRAM_SUFFIX " --document demo.qelt --driver 5\n"
    "(runvale_publish --help lists its options). Without a document runvale shows an empty\n"
    "window.\n";

} // namespace

bool asksForHelp(const char* argument)
{
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0
        || std::strcmp(argument, "/?") == 0;
}

SPlayerCommandLine parsePlayerCommandLine(int argc, const char* const* argv)
{
    SPlayerCommandLine options;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "-debug") == 0)
            options.Debug = true;
        else if (std::strcmp(argument, "-windowed") == 0)
            options.Windowed = true;
        else if (asksForHelp(argument))
            options.Help = true;
        else if (std::strncmp(argument, SCRIPT_OPTION, SCRIPT_OPTION_LENGTH) == 0)
            options.ScriptPath = argument + SCRIPT_OPTION_LENGTH;
    }
    return options;
}

const char* getPlayerUsage()
{
    return USAGE;
}
