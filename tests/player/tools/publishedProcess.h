// Published players run as processes of their own, headless: SDL's offscreen video and dummy
// audio drivers.
#ifndef TARN_TESTS_PLAYER_TOOLS_PUBLISHED_PROCESS_H
#define TARN_TESTS_PLAYER_TOOLS_PUBLISHED_PROCESS_H

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarn {
namespace playertest {

// This process's environment with the headless drivers. The OpenGL libraries are gone when
// a sanitizer build of the player checks for leaks at its exit, so their own start-up
// allocations could not be told apart: the check is off (the in-process tests check the
// player's).
inline std::vector<std::string> headlessEnvironment()
{
    std::vector<std::string> settings;
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "SDL_", 4) != 0 && std::strncmp(*variable, "ASAN_OPTIONS=", 13) != 0)
            settings.push_back(*variable);
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    settings.push_back(std::string("ASAN_OPTIONS=") + (sanitizerOptions ? sanitizerOptions : "") + ":detect_leaks=0");
    settings.push_back("SDL_VIDEODRIVER=offscreen");
    settings.push_back("SDL_AUDIODRIVER=dummy");
    return settings;
}

// Null-terminated pointers into the strings, as exec takes them.
inline std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(&text[0]);
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace playertest
} // namespace tarn

#endif // TARN_TESTS_PLAYER_TOOLS_PUBLISHED_PROCESS_H
