#include "player/shell/playerPlatform.h"

namespace tarn {
namespace player {

namespace {

ExecutablePathSource PathSource = nullptr;

} // namespace

CCommandLine::CCommandLine(int argc, char** argv) : Texts(platform::getCommandLineArguments(argc, argv))
{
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
