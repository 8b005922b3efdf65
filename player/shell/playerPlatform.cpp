#include "player/shell/playerPlatform.h"

#include "player/shell/SPlayerCommandLine.h"

namespace tarn {
namespace player {

namespace {

ExecutablePathSource PathSource = nullptr;

} // namespace

CCommandLine::CCommandLine(int argc, char** argv, const std::vector<std::string>& optionNames)
    : Texts(platform::getCommandLineArguments(argc, argv))
{
    std::vector<std::string> names = optionNames;
    names.insert(names.end(), HELP_OPTION_NAMES.begin(), HELP_OPTION_NAMES.end());
    for (std::size_t i = 1; i < Texts.size(); ++i)
        Texts[i] = spellSlashOption(Texts[i], names, platform::slashStartsOptions());
    for (const std::string& text : Texts)
        Pointers.push_back(text.c_str());
}

bool getOwnExecutablePath(std::string& path)
{
    return PathSource ? PathSource(path) : platform::queryOwnExecutablePath(path);
}

void setOwnExecutablePathSource(ExecutablePathSource source)
{
    PathSource = source;
}

} // namespace player
} // namespace tarn
