// The player's operating-system layer: its command line, where its own program file lies,
// how it shows that it cannot run, and how the program answers the system's requests to
// end. One source file per platform implements the platform functions:
// playerPlatformPosix.cpp, playerPlatformWin32.cpp.
#ifndef TARN_PLAYER_SHELL_PLAYER_PLATFORM_H
#define TARN_PLAYER_SHELL_PLAYER_PLATFORM_H

#include <string>
#include <vector>

namespace tarn {
namespace player {

// The running program's file as a UTF-8 path; false when the system does not tell.
bool getOwnExecutablePath(std::string& path);

// Replaces the answer of getOwnExecutablePath, so tests can hand the player any file as its
// own; null restores the system's answer.
typedef bool (*ExecutablePathSource)(std::string& path);
void setOwnExecutablePathSource(ExecutablePathSource source);

namespace platform {

// The program's arguments, its name first: argv as given, or on Windows the process's wide
// command line split by the shell, each character narrowed to its low byte.
std::vector<std::string> getCommandLineArguments(int argc, char** argv);

// The system's answer: /proc/self/exe, or the module file name on Windows.
bool queryOwnExecutablePath(std::string& path);

// Keeps the system's video output open from hold to release, while the player tries its
// drivers one after the other: a display server whose last client leaves may reset and
// refuse the next one for a moment. Nothing on Windows.
void holdVideoOutput();
void releaseVideoOutput();

// Shows why the player cannot run where its user sees it: on Windows, where the program has
// no console, a message box with the title; nothing elsewhere, where the standard error
// says it.
void showStartFailure(const std::string& title, const std::string& reason);

// From now on a request to end the process (SIGTERM, SIGINT) ends the device's message loop
// as closing the window does, also one made before the video output starts; Windows has no
// such requests.
void endOnTerminationRequests();

} // namespace platform
} // namespace player
} // namespace tarn

#endif // TARN_PLAYER_SHELL_PLAYER_PLATFORM_H
