// The player's command line: "-debug", "-windowed" and "-script:" directly followed by the
// path of a script file. Comparisons are exact (a capital letter makes another argument);
// every other argument is ignored.
#ifndef TARN_PLAYER_SHELL_S_PLAYER_COMMAND_LINE_H
#define TARN_PLAYER_SHELL_S_PLAYER_COMMAND_LINE_H

#include <string>

struct SPlayerCommandLine
{
    bool Debug = false;
    bool Windowed = false;
    // Empty when no script file was given, also for a bare "-script:"; the last one wins.
    std::string ScriptPath;

    // Null without a script path, as the player takes it.
    const char* getScriptPath() const { return ScriptPath.empty() ? nullptr : ScriptPath.c_str(); }
};

// Reads the arguments behind the program name (argv[0] is skipped).
SPlayerCommandLine parsePlayerCommandLine(int argc, const char* const* argv);

#endif // TARN_PLAYER_SHELL_S_PLAYER_COMMAND_LINE_H
