// The player's command line: "-debug", "-windowed" and "-script:" directly followed by the
// path of a script file; "--help", "-h" and "/?" ask for the usage. Comparisons are exact (a
// capital letter makes another argument); every other argument is ignored.
#ifndef TARN_PLAYER_SHELL_S_PLAYER_COMMAND_LINE_H
#define TARN_PLAYER_SHELL_S_PLAYER_COMMAND_LINE_H

#include <string>

struct SPlayerCommandLine
{
    bool Debug = false;
    bool Windowed = false;
    // The program prints its usage and ends instead of playing.
    bool Help = false;
    // Empty when no script file was given, also for a bare "-script:"; the last one wins.
    std::string ScriptPath;

    // Null without a script path, as the player takes it.
    const char* getScriptPath() const { return ScriptPath.empty() ? nullptr : ScriptPath.c_str(); }
};

// "--help", "-h" or "/?": the player and the tools answer each with their usage.
bool asksForHelp(const char* argument);

// Reads the arguments behind the program name (argv[0] is skipped).
SPlayerCommandLine parsePlayerCommandLine(int argc, const char* const* argv);

// The usage: the options, what a published program is and how runvale_publish makes one.
const char* getPlayerUsage();

#endif // TARN_PLAYER_SHELL_S_PLAYER_COMMAND_LINE_H
