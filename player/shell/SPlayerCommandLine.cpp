#include "player/shell/SPlayerCommandLine.h"

#include "player/script/createScriptEngine.h"
#include "player/shell/playerPlatform.h"

#include <cctype>
#include <cstring>

namespace {

const char SCRIPT_OPTION[] = "-script:";
const std::size_t SCRIPT_OPTION_LENGTH = sizeof(SCRIPT_OPTION) - 1;
const char VERSION_OPTION[] = "--version";

const char USAGE_LINE[] = "usage: runvale [-debug] [-windowed] [-script:FILE]\n";
const char USAGE_LINE_WITHOUT_SCRIPTS[] = "usage: runvale [-debug] [-windowed]\n";
const char DEBUG_OPTION_TEXT[] =
    "  -debug         a console of log lines and script prints in the upper right corner;\n";
const char DEBUG_OPTION_TEXT_WITHOUT_SCRIPTS[] = "  -debug         a console of log lines in the upper right corner;\n";
const char SCRIPT_OPTION_TEXT[] =
    "  -script:FILE   the JavaScript file FILE runs in place of the document's own script\n";

const char OTHER_OPTIONS_TEXT[] =
    "                 Escape closes the player\n"
    "  -windowed      a window even where the program was published for full screen\n";

const char REST_OF_USAGE[] =
    "  --version      prints the version\n"
    "Other arguments are ignored, each with a warning.\n"
    "\n"
    "runvale plays the scene document published into its own program file. A published\n"
    "program is a copy of runvale with a document and a settings record (window size, driver,\n"
    "loading screen) appended to it; runvale_publish makes one, for example\n"
    "  runvale_publish runvale" TARN_PROGRAM_SUFFIX " my-demo" TARN_PROGRAM_SUFFIX " --document demo.qelt --driver 5\n"
    "(runvale_publish --help lists its options). Without a document runvale shows an empty\n"
    "window.\n";

const char DOCUMENT_SUFFIX[] = ".qelt";
const std::size_t DOCUMENT_SUFFIX_LENGTH = sizeof(DOCUMENT_SUFFIX) - 1;

const char WITHOUT_SCRIPTS_NOTE[] = "This build of the player runs no scripts.\n";

// The name behind its dashes: "width" of "--width".
std::string withoutDashes(const std::string& name)
{
    return name.substr(name.find_first_not_of('-'));
}

// The argument spelt with the option's dashes when it names the option behind a "/".
bool respell(const std::string& argument, const std::string& name, std::string& spelt)
{
    const std::string bare = "/" + withoutDashes(name);
    const bool takesValue = name.back() == ':';
    if (takesValue ? argument.compare(0, bare.size(), bare) != 0 : argument != bare)
        return false;
    spelt = name + argument.substr(bare.size());
    return true;
}

// The column where a line's text runs on: behind the first gap of two spaces or more after its
// first word (an option's description), else where the line starts.
std::size_t runOnColumn(const std::string& line)
{
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos)
        return 0;
    const std::size_t gap = line.find("  ", start);
    const std::size_t text = gap == std::string::npos ? std::string::npos : line.find_first_not_of(' ', gap);
    return text == std::string::npos ? start : text;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

bool namesDocument(const char* argument)
{
    const std::size_t length = std::strlen(argument);
    if (length <= DOCUMENT_SUFFIX_LENGTH)
        return false;
    const char* suffix = argument + length - DOCUMENT_SUFFIX_LENGTH;
    for (std::size_t i = 0; i < DOCUMENT_SUFFIX_LENGTH; ++i)
        if (std::tolower(static_cast<unsigned char>(suffix[i])) != DOCUMENT_SUFFIX[i])
            return false;
    return true;
}

// The first document named among the ignored arguments is the given one.
void ignore(const char* argument, SPlayerCommandLine& options)
{
    options.Ignored.push_back(argument);
    if (options.GivenDocument.empty() && namesDocument(argument))
        options.GivenDocument = argument;
}

} // namespace

const std::vector<std::string> HELP_OPTION_NAMES = {"--help", "-h", VERSION_OPTION};

const std::vector<std::string> PLAYER_OPTION_NAMES = {"-debug", "-windowed", SCRIPT_OPTION};

bool asksForHelp(const char* argument)
{
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0
        || std::strcmp(argument, "/?") == 0;
}

bool asksForVersion(const char* argument)
{
    return std::strcmp(argument, VERSION_OPTION) == 0;
}

std::string spellSlashOption(const std::string& argument, const std::vector<std::string>& optionNames,
                             bool slashStartsOptions)
{
    std::string spelt;
    if (slashStartsOptions)
        for (const std::string& name : optionNames)
            if (respell(argument, name, spelt))
                return spelt;
    return argument;
}

bool startsOption(const char* argument, bool slashStartsOptions)
{
    if (argument[0] == '-')
        return true;
    if (!slashStartsOptions || argument[0] != '/')
        return false;
    const char* nameEnd = argument + 1 + std::strcspn(argument + 1, ":/\\");
    return *nameEnd != '/' && *nameEnd != '\\';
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
        else if (asksForVersion(argument))
            options.Version = true;
        else if (std::strncmp(argument, SCRIPT_OPTION, SCRIPT_OPTION_LENGTH) == 0)
            options.ScriptPath = argument + SCRIPT_OPTION_LENGTH;
        else
            ignore(argument, options);
    }
    return options;
}

std::string describeGivenDocument(const std::string& path)
{
    return "runvale plays the document published into its own program file, not one named on its command "
           "line: publish "
        + path + " first, for example\n  runvale_publish runvale" TARN_PROGRAM_SUFFIX " my-demo" TARN_PROGRAM_SUFFIX
          " --document "
        + path + "\nthen run my-demo" TARN_PROGRAM_SUFFIX ".\n";
}

std::string describeIgnoredArgument(const std::string& argument)
{
    return "Warning: runvale ignores the argument " + argument + " (runvale --help lists its options).";
}

std::string makePlayerUsage(bool runsScripts)
{
    if (!runsScripts)
        return std::string(USAGE_LINE_WITHOUT_SCRIPTS) + DEBUG_OPTION_TEXT_WITHOUT_SCRIPTS + OTHER_OPTIONS_TEXT
            + REST_OF_USAGE + WITHOUT_SCRIPTS_NOTE;
    return std::string(USAGE_LINE) + DEBUG_OPTION_TEXT + OTHER_OPTIONS_TEXT + SCRIPT_OPTION_TEXT + REST_OF_USAGE;
}

std::string getPlayerUsage()
{
    return makePlayerUsage(tarn::thisBuildRunsScripts());
}

std::string unwrapUsageForBox(const std::string& usage)
{
    const std::vector<std::string> lines = linesOf(usage);
    std::string box;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t indent = line.find_first_not_of(' ');
        const bool continues = i > 0 && indent != std::string::npos && !lines[i - 1].empty()
            && indent == runOnColumn(lines[i - 1]);
        if (continues)
            box += " " + line.substr(indent);
        else
            box += (i > 0 ? "\n" : "") + line;
    }
    return box;
}
