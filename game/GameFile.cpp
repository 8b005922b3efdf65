#include "game/GameFile.h"

#include <cerrno>
#include <cstring>

GameFile OpenGameFile(const std::string& path, const char* mode)
{
    return GameFile(std::fopen(path.c_str(), mode));
}

std::string FileFault(const char* what, const std::string& path)
{
    const int error = errno;
    return std::string(what) + " " + path + ": " + (error ? std::strerror(error) : "unknown error");
}
