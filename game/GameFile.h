#ifndef TARN_GAME_GAMEFILE_H
#define TARN_GAME_GAMEFILE_H

#include <cstdio>
#include <memory>
#include <string>

// A C file closed when it goes out of scope, and the texts of the game's file faults.

struct SFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using GameFile = std::unique_ptr<std::FILE, SFileCloser>;

GameFile OpenGameFile(const std::string& path, const char* mode);

// "<what> <path>: <the system's reason>", from errno.
std::string FileFault(const char* what, const std::string& path);

#endif // TARN_GAME_GAMEFILE_H
