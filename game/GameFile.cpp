#include "game/GameFile.h"

#include <cerrno>
#include <cstring>

std::string FileFault(const char* what, const std::string& path)
{
    const int error = errno;
    return std::string(what) + " " + path + ": " + (error ? std::strerror(error) : "unknown error");
}
