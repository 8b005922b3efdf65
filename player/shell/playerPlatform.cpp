#include "player/shell/playerPlatform.h"

namespace tarn {
namespace player {

namespace {

ExecutablePathSource PathSource = nullptr;

} // namespace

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
