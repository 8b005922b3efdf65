// Published players run as processes of their own, headless: SDL's offscreen video and dummy
// audio drivers.
#ifndef TARN_TESTS_PLAYER_TOOLS_PUBLISHED_PROCESS_H
#define TARN_TESTS_PLAYER_TOOLS_PUBLISHED_PROCESS_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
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

// Starts the program headless with the arguments and the extra environment variables
// ("NAME=value", in place of this process's of the same names), its standard output discarded
// (or into the descriptor given) and its standard error into the file, holding back the
// signals given as it starts; the requests to end and a pipe without reader have their default
// handling, as from a terminal, whatever this process ignores. -1 when it does not start.
inline pid_t spawnHeadless(const std::string& program, std::vector<std::string> arguments,
                           const std::string& errorsPath, const std::vector<std::string>& extraEnvironment = {},
                           const sigset_t* heldBack = nullptr, int output = -1)
{
    std::vector<std::string> settings = headlessEnvironment();
    for (const std::string& extra : extraEnvironment) {
        const std::string name = extra.substr(0, extra.find('=') + 1);
        settings.erase(std::remove_if(settings.begin(), settings.end(),
                                      [&name](const std::string& setting) { return setting.rfind(name, 0) == 0; }),
                       settings.end());
        settings.push_back(extra);
    }
    std::vector<char*> environment = pointersTo(settings);
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv = pointersTo(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int request : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
        sigaddset(&defaults, request);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    if (heldBack)
        posix_spawnattr_setsigmask(&attributes, heldBack);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | (heldBack ? POSIX_SPAWN_SETSIGMASK : 0));
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environment.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

} // namespace playertest
} // namespace tarn

#endif // TARN_TESTS_PLAYER_TOOLS_PUBLISHED_PROCESS_H
