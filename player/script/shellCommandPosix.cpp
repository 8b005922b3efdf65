#include "player/script/shellCommand.h"

#include "player/script/CScriptContext.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace tarn {

namespace {

// How often the wait looks for the end request, and how long the command has to end once
// asked before it is killed.
const int LookMilliseconds = 20;
const int GraceMilliseconds = 200;

// The shell in a new process group, with the default handling of the signals that end a
// program from its terminal or its system.
pid_t startInGroup(const c8* command)
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGQUIT, SIGTERM})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    char shell[] = "sh";
    char option[] = "-c";
    char* const arguments[] = {shell, option, const_cast<c8*>(command), nullptr};
    pid_t child = -1;
    const int started = posix_spawn(&child, "/bin/sh", nullptr, &attributes, arguments, environ);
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

// A stopped command is woken to receive the request.
void endGroup(pid_t child, int endNotice)
{
    kill(-child, SIGTERM);
    kill(-child, SIGCONT);
    for (int waited = 0; waited < GraceMilliseconds; waited += LookMilliseconds) {
        waitAWhile(endNotice, LookMilliseconds);
        if (hasEnded(child))
            return;
    }
    kill(-child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

void runShellCommand(const c8* command)
{
    const pid_t child = startInGroup(command);
    if (child < 0)
        return;
    const int endNotice = openEndNotice(child);
    bool ended = hasEnded(child);
    while (!ended && !CScriptContext::isEnding()) {
        waitAWhile(endNotice, LookMilliseconds);
        ended = hasEnded(child);
    }
    if (!ended)
        endGroup(child, endNotice);
    if (endNotice >= 0)
        close(endNotice);
}

} // namespace tarn
