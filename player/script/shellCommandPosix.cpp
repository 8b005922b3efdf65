#include "player/script/shellCommand.h"

#include "player/script/CScriptContext.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace tarn {

namespace {

// How often the wait looks for the run's stop, and how long the command's group has to end
// once asked before it is killed.
const int LookMilliseconds = 20;
const std::chrono::milliseconds Grace(200);

// While a command holds the terminal, the modes to give back with it; for an end that cannot
// wait for the command (endCommandAtOnce), which opens the terminal itself, so that it never
// uses a descriptor that the command's own end is closing.
std::atomic<bool> TerminalHeld{false};
termios HeldModes = {};
// The process group of the command that runs, 0 while none runs.
std::atomic<pid_t> RunningGroup{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "read in signal handlers");

// As a background group this process would be stopped for changing the terminal (SIGTTOU):
// this thread holds that back meanwhile. Safe in a signal handler.
void giveBack(int terminal, const termios& modes)
{
    sigset_t stopSignal;
    sigset_t previous;
    sigemptyset(&stopSignal);
    sigaddset(&stopSignal, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &stopSignal, &previous);
    tcsetpgrp(terminal, getpgrp());
    while (tcsetattr(terminal, TCSANOW, &modes) != 0 && errno == EINTR) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

int openTerminal()
{
    return open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// This process's controlling terminal while this process's group is its foreground one, with
// the terminal's modes then. However the command ends, the terminal is given back as it was:
// to this process's group, in those modes, as a shell gives it back after a job. It is given
// back before it is marked as given back, so that an end at once in between gives it back
// again rather than not at all.
class CForegroundTerminal
{
public:
    CForegroundTerminal() : Descriptor(openTerminal())
    {
        if (Descriptor >= 0 && (tcgetpgrp(Descriptor) != getpgrp() || tcgetattr(Descriptor, &Modes) != 0)) {
            close(Descriptor);
            Descriptor = -1;
        }
        if (Descriptor >= 0) {
            HeldModes = Modes;
            TerminalHeld.store(true, std::memory_order_release);
        }
    }

    ~CForegroundTerminal()
    {
        if (Descriptor < 0)
            return;
        giveBack(Descriptor, Modes);
        TerminalHeld.store(false);
        close(Descriptor);
    }

    CForegroundTerminal(const CForegroundTerminal&) = delete;
    CForegroundTerminal& operator=(const CForegroundTerminal&) = delete;

    // -1 when this process's group is not the terminal's foreground one.
    int descriptor() const { return Descriptor; }

private:
    int Descriptor;
    termios Modes = {};
};

// The new group is the terminal's foreground one before the shell starts, so that it never
// reads as a background group, which would stop it. Where the system cannot do that the
// command runs in the background of the terminal.
void giveTerminal(posix_spawn_file_actions_t* actions, int terminal)
{
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 35)
    posix_spawn_file_actions_addtcsetpgrp_np(actions, terminal);
#else
    (void)actions;
    (void)terminal;
#endif
}

// The shell in a new process group, with the default handling of the signals that end a
// program from its terminal or its system, of a file-size limit and of a pipe without reader
// (which this process ignores), given the terminal unless that is -1.
pid_t startInGroup(const c8* command, int terminal)
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGXFSZ, SIGPIPE})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (terminal >= 0)
        giveTerminal(&actions, terminal);
    char shell[] = "sh";
    char option[] = "-c";
    char* const arguments[] = {shell, option, const_cast<c8*>(command), nullptr};
    pid_t child = -1;
    const int started = posix_spawn(&child, "/bin/sh", &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return started == 0 ? child : -1;
}

// A descriptor that becomes readable when the child ends, or -1 where the system has none.
int openEndNotice(pid_t child)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, child, 0));
#else
    (void)child;
    return -1;
#endif
}

// Reaps the child when it has ended; a child that is not there (reaped by the system) has
// ended too.
bool hasEnded(pid_t child)
{
    int status = 0;
    pid_t result;
    do
        result = waitpid(child, &status, WNOHANG);
    while (result < 0 && errno == EINTR);
    return result != 0;
}

void reap(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// Returns at the child's end, at a signal or after the time.
void waitAWhile(int endNotice, int milliseconds)
{
    if (endNotice >= 0) {
        pollfd notice = {endNotice, POLLIN, 0};
        poll(&notice, 1, milliseconds);
        return;
    }
    const timespec nap = {0, milliseconds * 1000000L};
    nanosleep(&nap, nullptr);
}

// Whether the process that /proc names runs in the group: its stat's state and group follow
// its name in brackets.
bool runsInGroup(const c8* name, pid_t group)
{
    if (!std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    c8 path[sizeof("/proc//stat") + NAME_MAX];
    std::snprintf(path, sizeof(path), "/proc/%s/stat", name);
    std::FILE* stat = std::fopen(path, "r");
    if (!stat)
        return false;
    c8 line[256];
    const bool read = std::fgets(line, sizeof(line), stat) != nullptr;
    std::fclose(stat);
    const c8* nameEnd = read ? std::strrchr(line, ')') : nullptr;
    c8 state = 0;
    int parent = 0;
    int memberGroup = 0;
    return nameEnd && std::sscanf(nameEnd + 1, " %c %d %d", &state, &parent, &memberGroup) == 3 &&
           memberGroup == group && state != 'Z' && state != 'X';
}

// A group whose processes have all ended. Where /proc lists the processes, those that have
// ended but wait for a parent that does not reap them (as a container's first process may
// not) do not count.
bool isGone(pid_t group)
{
    if (kill(-group, 0) != 0 && errno == ESRCH)
        return true;
    DIR* processes = opendir("/proc");
    if (!processes)
        return false;
    bool running = false;
    while (const dirent* entry = running ? nullptr : readdir(processes))
        running = runsInGroup(entry->d_name, group);
    closedir(processes);
    return !running;
}

// A stop, an end request, or an end that the end check tells: that one stops the run as an
// end request would.
bool runWaitEnds()
{
    if (!CScriptContext::isWaitToEnd())
        return false;
    CScriptContext::stop(CScriptContext::currentRun(), ESS_END);
    return true;
}

// Every process of the group is asked to end, a stopped one woken to receive the request.
void askToEnd(pid_t group)
{
    kill(-group, SIGTERM);
    kill(-group, SIGCONT);
}

// The group is asked to end, and what is left of it after the grace time is killed, also when
// the shell has ended first. The shell is reaped as soon as it ends: until then the group is
// never gone.
void endGroup(pid_t child, int endNotice)
{
    askToEnd(child);
    const std::chrono::steady_clock::time_point giveUp = std::chrono::steady_clock::now() + Grace;
    bool shellEnded = false;
    while (std::chrono::steady_clock::now() < giveUp) {
        shellEnded = shellEnded || hasEnded(child);
        if (shellEnded && isGone(child))
            return;
        waitAWhile(shellEnded ? -1 : endNotice, LookMilliseconds);
    }
    kill(-child, SIGKILL);
    if (!shellEnded)
        reap(child);
}

// Until the shell ends, or the run stops: the command's group is ended then.
void waitForCommand(pid_t child)
{
    const int endNotice = openEndNotice(child);
    bool ended = hasEnded(child);
    while (!ended && !runWaitEnds()) {
        waitAWhile(endNotice, LookMilliseconds);
        ended = hasEnded(child);
    }
    if (!ended)
        endGroup(child, endNotice);
    if (endNotice >= 0)
        close(endNotice);
}

// Safe in a signal handler: the shell is reaped once it has ended (unless the command's own
// end reaped it), and a group of ended processes that nobody reaps counts as running.
bool isGoneAtOnce(pid_t group)
{
    waitpid(group, nullptr, WNOHANG);
    return kill(-group, 0) != 0 && errno == ESRCH;
}

// endGroup for an end that does not wait for the command's own end. Safe in a signal handler.
void endGroupAtOnce(pid_t group)
{
    askToEnd(group);
    const timespec look = {0, LookMilliseconds * 1000000L};
    for (int waited = 0; waited < Grace.count() && !isGoneAtOnce(group); waited += LookMilliseconds)
        nanosleep(&look, nullptr);
    kill(-group, SIGKILL);
}

void giveTerminalBackAtOnce()
{
    if (!TerminalHeld.load(std::memory_order_acquire))
        return;
    const int terminal = openTerminal();
    if (terminal < 0)
        return;
    giveBack(terminal, HeldModes);
    close(terminal);
}

} // namespace

void runShellCommand(const c8* command)
{
    if (runWaitEnds())
        return;
    const CForegroundTerminal terminal;
    const pid_t child = startInGroup(command, terminal.descriptor());
    if (child < 0)
        return;
    RunningGroup.store(child);
    waitForCommand(child);
    RunningGroup.store(0);
}

void endCommandAtOnce()
{
    const pid_t group = RunningGroup.exchange(0);
    if (group > 0)
        endGroupAtOnce(group);
    giveTerminalBackAtOnce();
}

} // namespace tarn
