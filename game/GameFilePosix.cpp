// The game's files elsewhere than on Windows: paths are the C library's bytes.
#include "game/GameFile.h"

GameFile OpenGameFile(const std::string& path, const char* mode)
{
    return GameFile(std::fopen(path.c_str(), mode));
}

std::filesystem::path GameFilePath(const std::string& path)
{
    return path;
}

std::string GamePathText(const std::filesystem::path& path)
{
    return path.string();
}
