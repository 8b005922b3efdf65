#include "player/shell/playerPlatform.h"

#include "engine/io/IReadFile.h"
#include "player/shell/SPlayerCommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace tarn {
namespace player {

namespace {

ExecutablePathSource PathSource = nullptr;

} // namespace

CCommandLine::CCommandLine(int argc, char** argv, const std::vector<std::string>& optionNames,
                           const std::vector<std::string>& valueOptionNames)
    : CCommandLine(platform::getCommandLineArguments(argc, argv), optionNames, valueOptionNames,
                   platform::slashStartsOptions())
{
}

CCommandLine::CCommandLine(std::vector<std::string> arguments, const std::vector<std::string>& optionNames,
                           const std::vector<std::string>& valueOptionNames, bool slashStartsOptions)
    : Texts(std::move(arguments))
{
    std::vector<std::string> names = optionNames;
    names.insert(names.end(), valueOptionNames.begin(), valueOptionNames.end());
    names.insert(names.end(), HELP_OPTION_NAMES.begin(), HELP_OPTION_NAMES.end());
    for (std::size_t i = 1; i < Texts.size(); ++i) {
        Texts[i] = spellSlashOption(Texts[i], names, slashStartsOptions);
        Help = Help || ::asksForHelp(Texts[i].c_str());
        Version = Version || ::asksForVersion(Texts[i].c_str());
        // Its value is taken as written.
        if (std::find(valueOptionNames.begin(), valueOptionNames.end(), Texts[i]) != valueOptionNames.end())
            ++i;
    }
    for (const std::string& text : Texts)
        Pointers.push_back(text.c_str());
}

bool writeStandardOutput(const std::string& text, const char* programName)
{
    errno = 0;
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0)
        return true;
    const int reason = errno;
    std::fprintf(stderr, "%s: cannot write to the standard output: %s\n", programName,
                 reason ? std::strerror(reason) : "write error");
    return false;
}

std::string describeVersion(const char* programName)
{
    return std::string(programName) + " " TARN_VERSION "\n";
}

int printVersion(const char* programName)
{
    return writeStandardOutput(describeVersion(programName), programName) ? 0 : 1;
}

bool openOwnProgram(SOwnProgram& program, std::string& failure)
{
    program = SOwnProgram();
    if (!PathSource)
        return platform::openOwnProgram(program, failure);
    std::string path;
    return !PathSource(path) || platform::openOwnProgramFile(path, program, failure);
}

namespace platform {

bool openOwnProgramFile(const std::string& path, SOwnProgram& program, std::string& failure)
{
    errno = 0;
    program.File = io::createReadFile(path.c_str());
    if (program.File)
        return true;
    failure = path + ": " + (errno ? std::strerror(errno) : "it cannot be opened");
    return false;
}

} // namespace platform

void setOwnExecutablePathSource(ExecutablePathSource source)
{
    PathSource = source;
}

} // namespace player
} // namespace tarn
