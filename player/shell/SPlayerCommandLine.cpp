#include "player/shell/SPlayerCommandLine.h"

#include <cstring>

namespace {

const char SCRIPT_OPTION[] = "-script:";
const std::size_t SCRIPT_OPTION_LENGTH = sizeof(SCRIPT_OPTION) - 1;

} // namespace

SPlayerCommandLine parsePlayerCommandLine(int argc, const char* const* argv)
{
    SPlayerCommandLine options;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "-debug") == 0)
            options.Debug = true;
        else if (std::strcmp(argument, "-windowed") == 0)
            options.Windowed = true;
        else if (std::strncmp(argument, SCRIPT_OPTION, SCRIPT_OPTION_LENGTH) == 0)
            options.ScriptPath = argument + SCRIPT_OPTION_LENGTH;
    }
    return options;
}
