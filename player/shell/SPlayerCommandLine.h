// The player's command line: "-debug", "-windowed" and "-script:" directly followed by the
// path of a script file; "--help", "-h" and "/?" ask for the usage, "--version" for the
// version. Comparisons are exact (a capital letter makes another argument); every other
// argument is ignored, and named as such. On Windows the
// player and the tools also take their options with "/" for the dashes ("/debug",
// "/width"), as Windows programs do (see spellSlashOption).
#ifndef TARN_PLAYER_SHELL_S_PLAYER_COMMAND_LINE_H
#define TARN_PLAYER_SHELL_S_PLAYER_COMMAND_LINE_H

#include <string>
#include <vector>

struct SPlayerCommandLine
{
    bool Debug = false;
    bool Windowed = false;
    // The program prints its usage and ends instead of playing.
    bool Help = false;
    // The program prints its version and ends instead of playing (help comes first).
    bool Version = false;
    // Empty when no script file was given, also for a bare "-script:"; the last one wins.
    std::string ScriptPath;
    // The first argument that names a document (its name ends with ".qelt", in any case),
    // which the player does not play: it plays the document published into it.
    std::string GivenDocument;
    // The arguments that are none of the above, in their order: the documents named among them.
    std::vector<std::string> Ignored;

    // Null without a script path, as the player takes it.
    const char* getScriptPath() const { return ScriptPath.empty() ? nullptr : ScriptPath.c_str(); }
};

// "--help", "-h" or "/?": the player and the tools answer each with their usage.
bool asksForHelp(const char* argument);

// "--version": the player and the tools answer it with their version (see
// tarn::player::printVersion).
bool asksForVersion(const char* argument);

// The help options other than "/?", the version option and the player's options, as
// spellSlashOption takes them.
extern const std::vector<std::string> HELP_OPTION_NAMES;
extern const std::vector<std::string> PLAYER_OPTION_NAMES;

// With slashStartsOptions, an argument "/" followed by an option's name without its dashes
// is that option: "/debug" gives "-debug", "/width" gives "--width", and for a name that ends
// with ":" the value follows ("/script:a.js" gives "-script:a.js"). Any other argument, and
// every argument without slashStartsOptions, is given back as it is.
std::string spellSlashOption(const std::string& argument, const std::vector<std::string>& optionNames,
                             bool slashStartsOptions);

// Whether the argument is an option rather than a path: it starts with "-", or, where
// slashStartsOptions (on Windows), with "/" and a name that no further "/" or "\\" follows
// before its value: "/x" and "/script:C:/a.js" are options, "/home/a.exe" (a path as wine
// passes it) is not.
bool startsOption(const char* argument, bool slashStartsOptions);

// What a player without a document of its own says when given the document path: that a
// document is published first, and how.
std::string describeGivenDocument(const std::string& path);

// The warning line of an argument that the player ignores.
std::string describeIgnoredArgument(const std::string& argument);

// Reads the arguments behind the program name (argv[0] is skipped).
SPlayerCommandLine parsePlayerCommandLine(int argc, const char* const* argv);

// The usage: the options, what a published program is and how runvale_publish makes one.
// Without scripts it offers no script file and no script prints.
std::string makePlayerUsage(bool runsScripts);

// The usage of this build.
std::string getPlayerUsage();

// The usage as a message box shows it, which wraps its lines itself: each line that the
// console's 80 columns broke joins the one before it. A line continues the one before when it
// is indented to the column where that line's text runs on (its start, or behind the gap after
// an option's name); an empty line, an option and an indented example stay lines of their own.
std::string unwrapUsageForBox(const std::string& usage);

#endif // TARN_PLAYER_SHELL_S_PLAYER_COMMAND_LINE_H
