#ifndef TARN_GAME_GAMEFILE_H
#define TARN_GAME_GAMEFILE_H

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

// A C file closed when it goes out of scope, the file system's paths of the game's UTF-8
// path texts, and the texts of the game's file faults. On Windows files open through the
// wide file functions (GameFileWin32.cpp), elsewhere through the C library
// (GameFilePosix.cpp).

struct SFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using GameFile = std::unique_ptr<std::FILE, SFileCloser>;

GameFile OpenGameFile(const std::string& path, const char* mode);

// On Windows an invalid UTF-8 sequence, or an unpaired surrogate in a wide name, becomes a
// replacement character.
std::filesystem::path GameFilePath(const std::string& path);
std::string GamePathText(const std::filesystem::path& path);

// "<what> <path>: <the system's reason>", from errno.
std::string FileFault(const char* what, const std::string& path);

#endif // TARN_GAME_GAMEFILE_H
