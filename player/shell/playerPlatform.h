// The player's operating-system layer: its command line, where its own program file lies,
// how it shows that it cannot run, and how the program answers the system's requests to
// end. One source file per platform implements the platform functions:
// playerPlatformPosix.cpp, playerPlatformWin32.cpp.
#ifndef TARN_PLAYER_SHELL_PLAYER_PLATFORM_H
#define TARN_PLAYER_SHELL_PLAYER_PLATFORM_H

#include <filesystem>
#include <string>
#include <vector>

// How a program's file name ends: "runvale.exe" on Windows, "runvale" elsewhere.
#ifdef _WIN32
#define TARN_PROGRAM_SUFFIX ".exe"
#else
#define TARN_PROGRAM_SUFFIX ""
#endif

namespace tarn {
namespace io {
class IReadFile;
} // namespace io

namespace player {

// The running program's own bytes that end with its settings record, behind its document.
struct SOwnProgram
{
    // Grabbed; null when the program holds none.
    io::IReadFile* File = nullptr;
    // Where the file's first byte lies in the program file.
    unsigned FileOffset = 0;
};

// Opens the running program's own bytes as the system holds them, never by a name that another
// file may have taken since the program started: on Linux its file through /proc/self/exe
// opened as it is; on Windows the section that publishing added to its loaded image (see
// publishedSection.h), read from memory. False with the path and the system's reason in
// failure when a file cannot be opened.
bool openOwnProgram(SOwnProgram& program, std::string& failure);

// Has openOwnProgram open the file at the path that source gives instead, so tests can hand
// the player any file as its own (source false: the program holds nothing); null restores the
// system's answer.
typedef bool (*ExecutablePathSource)(std::string& path);
void setOwnExecutablePathSource(ExecutablePathSource source);

// Writes the text to the standard output and flushes it; false, with the program's name and
// the reason on the standard error, when it could not be written (a full disk, say).
bool writeStandardOutput(const std::string& text, const char* programName);

// "runvale 1.5\n": the program's name and the version of the tree it was built from, which the
// player and the tools answer "--version" with.
std::string describeVersion(const char* programName);

// Writes describeVersion's line to the standard output; the exit code: 0, or 1 when it could
// not be written (see writeStandardOutput).
int printVersion(const char* programName);

// The program's arguments as getCommandLineArguments gives them, with pointers to them as
// argv has them: runvale and the tools read their command line here. Where "/" starts an
// option, an argument in an option's place that names one of the program's options (or a
// help option) that way is spelt with the option's dashes (see spellSlashOption). Every
// argument is in an option's place but the value behind an option of valueOptionNames, which
// stays as written. optionNames are the options without a value behind them.
class CCommandLine
{
public:
    CCommandLine(int argc, char** argv, const std::vector<std::string>& optionNames,
                 const std::vector<std::string>& valueOptionNames = {});
    // The arguments as given, the program's name first, read as on a system where "/" starts
    // options or not.
    CCommandLine(std::vector<std::string> arguments, const std::vector<std::string>& optionNames,
                 const std::vector<std::string>& valueOptionNames, bool slashStartsOptions);
    CCommandLine(const CCommandLine&) = delete;
    CCommandLine& operator=(const CCommandLine&) = delete;

    int count() const { return static_cast<int>(Pointers.size()); }
    const char* const* arguments() const { return Pointers.data(); }
    // Whether an argument in an option's place asks for help (see asksForHelp).
    bool asksForHelp() const { return Help; }
    // Whether an argument in an option's place asks for the version (see asksForVersion).
    bool asksForVersion() const { return Version; }

private:
    std::vector<std::string> Texts;
    std::vector<const char*> Pointers;
    bool Help = false;
    bool Version = false;
};

namespace platform {

// The program's arguments as UTF-8, its name first: argv as given, or on Windows the
// process's wide command line split by the shell.
std::vector<std::string> getCommandLineArguments(int argc, char** argv);

// Whether "/" starts an option, as on Windows; elsewhere it starts a path.
bool slashStartsOptions();

// The file system's path for a UTF-8 path; on Windows an invalid sequence becomes a
// replacement character.
std::filesystem::path pathFromUTF8(const std::string& path);

// The system's answer of openOwnProgram.
bool openOwnProgram(SOwnProgram& program, std::string& failure);

// Opens the file at the UTF-8 path as the program's own, from its first byte; false with the
// path and the system's reason in failure.
bool openOwnProgramFile(const std::string& path, SOwnProgram& program, std::string& failure);

// Keeps the system's video output open from hold to release, while the player tries its
// drivers one after the other: a display server whose last client leaves may reset and
// refuse the next one for a moment. Nothing on Windows.
void holdVideoOutput();
void releaseVideoOutput();

// Shows why the player cannot run where its user sees it: on Windows, where the program has
// no console, a message box with the title; nothing elsewhere, where the standard error
// says it.
void showStartFailure(const std::string& title, const std::string& reason);

// Shows the damage found in a document that plays all the same where its user sees it: on
// Windows a message box with the title, which returns once it is closed; nothing elsewhere,
// where the standard error says it.
void showDocumentDamage(const std::string& title, const std::string& damage);

// Shows the usage or the version where its user sees it: on the standard output where it leads
// to a console, a file or a pipe; on Windows, where the program has none, in a message box,
// which wraps the text itself (see unwrapUsageForBox). False when it could not be written.
bool showUsage(const char* usage);

// From now on a request to end the process (SIGTERM, SIGINT, SIGHUP; a SIGHUP that the
// starting process ignored, as nohup does, stays ignored) ends the device's message loop as
// closing the window does, also one made before the video output starts. onRequest (may be
// null) runs at once at each request, inside the signal handler, so that work that keeps the
// loop from turning can stop: it must be safe there. The request also reaches the thread that
// called this, where it interrupts a system call that waits (reading a slow file, say), which
// then fails as interrupted. A request noted before runs onRequest at once. A second request
// from outside the process ends it at once, with exit code 0 (see endAtOnce): one that comes
// half a second or more after the first, but for a hang-up after a hang-up; signals that come
// closer together are one request. Neither a file-size limit (SIGXFSZ) nor a pipe without
// reader (SIGPIPE) ends the process any more: the write fails with its error. On Windows the
// requests are Ctrl+C and Ctrl+Break in the player's console, where it has one: onRequest runs
// on the console's thread, and a second request ends the process at once. The console's close,
// the user's logoff and the system's shutdown, which the system follows by ending the process
// within seconds, ask as a hang-up does and then run onHeld of limitEndTo at once, before the
// system may end the process: they come as the console's events, and to a program with windows
// as the end of the session (WM_ENDSESSION) that a window of this thread is told of.
void endOnTerminationRequests(void (*onRequest)());

// Once: from the first request to end the process (or startEndGrace) on, the process has
// graceMs to end normally. Past that, on a thread of its own, onHeld runs (it must not wait for
// the thread that would end the process) and the process ends at once as endAtOnce ends it; a
// command that the system native runs is ended first.
void limitEndTo(unsigned graceMs, void (*onHeld)());

// The process ends from now on, though no request came (its window closed): the grace of
// limitEndTo starts unless a request started it.
void startEndGrace();

// Whether the window's close or the quit waits among the events (SDL's) or the thread's posted
// messages (Windows: WM_CLOSE, the system's close command, WM_QUIT), which stay there for the
// device's message loop. On the thread that runs the device.
bool isWindowCloseWaiting();

// Whether a request to end the process came since endOnTerminationRequests or
// noteTerminationRequests.
bool isEndRequested();

// POSIX only: notes the requests to end the process from now on, also those the starting
// process held back, for endOnTerminationRequests to act on, so that one that comes before it
// ends the player all the same. Safe before the shared libraries are initialised.
void noteTerminationRequests();

// Windows only: what the console's handler that endOnTerminationRequests sets does with the event,
// on the calling thread; false for an event that it leaves to the next handler. For the
// console's close, the logoff and the shutdown it does not return: the process ends meanwhile,
// normally or at the end of the grace of limitEndTo.
bool takeConsoleEvent(unsigned long event);

// Ends the process at once with exit code 0, without its normal end: for when the thread that
// ends it normally does not come back. A command that the system native runs is ended with its
// group and the terminal given back first. Safe in a signal handler.
void endAtOnce();

} // namespace platform
} // namespace player
} // namespace tarn

#endif // TARN_PLAYER_SHELL_PLAYER_PLATFORM_H
