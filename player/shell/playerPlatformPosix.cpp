// The player's operating-system layer on POSIX systems with a /proc file system (Linux).
#include "player/shell/playerPlatform.h"

#include "engine/device/SDLVideoStart.h"
#include "player/script/createScriptEngine.h"

#include <SDL.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

namespace tarn {
namespace player {
namespace platform {

bool slashStartsOptions()
{
    return false;
}

std::vector<std::string> getCommandLineArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

std::filesystem::path pathFromUTF8(const std::string& path)
{
    return path;
}

bool openOwnProgram(SOwnProgram& program, std::string& failure)
{
    // Opened as it is, the link leads to the running program's file even after that file was
    // renamed, replaced or removed; the name it reads as would not.
    return openOwnProgramFile("/proc/self/exe", program, failure);
}

namespace {

bool VideoHeld = false;

// The requests to end: from a program (SIGTERM), Ctrl+C (SIGINT), the terminal closed
// (SIGHUP). SDL turns the first two into its quit event.
const int TERMINATION_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
const int VIDEO_SIGNALS[] = {SIGTERM, SIGINT};

typedef void (*SignalHandler)(int);
typedef void (*RequestHandler)(int, siginfo_t*, void*);

// Runs first at each request.
void (*OnRequest)() = nullptr;

// The thread that asked for the requests, which a request interrupts wherever it lands, and
// the signal of the last request.
pthread_t RequestingThread;
volatile std::sig_atomic_t LastRequest = 0;

// Until SDL takes the termination signals over, the player notes them itself.
bool NotingTerminations = false;
volatile std::sig_atomic_t TerminationNoted = 0;

// SDL's handlers, which the player's own runs first.
SignalHandler VideoHandlers[NSIG] = {};

// Signals that come within this time of the first request are part of it: one event may send
// several (a session manager its SIGTERM to the group and to the process).
const std::int64_t TOGETHER_NS = 500000000;

// The first request from outside the process: when it came (steady clock, nanoseconds) shifted
// left by one, its lowest bit set for a hang-up; 0 before it. Set where two may come at once on
// two threads.
std::atomic<std::int64_t> FirstOutsideRequest{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "set in signal handlers");

// The end's grace: the thread that ends a held end waits for its start, which comes once.
sem_t GraceStart;
std::atomic<bool> GraceWatched{false};
std::atomic<bool> GraceStarted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set in signal handlers");
unsigned GraceMs = 0;
void (*OnHeld)() = nullptr;

// Safe in a signal handler.
void startGrace()
{
    if (GraceWatched.load() && !GraceStarted.exchange(true))
        sem_post(&GraceStart);
}

// Safe in a signal handler.
std::int64_t steadyNanoseconds()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Whether a request from outside the process is a second one, which the user made after the
// first was taken. A hang-up after a hang-up never is: the terminal closes once, though its
// shell and then the system hang up the player, the system only once the shell has ended.
bool isSecondRequest(int signal)
{
    const std::int64_t now = steadyNanoseconds();
    std::int64_t first = 0;
    if (FirstOutsideRequest.compare_exchange_strong(first, now << 1 | (signal == SIGHUP ? 1 : 0)))
        return false;
    const bool hangUps = (first & 1) != 0 && signal == SIGHUP;
    return !hangUps && now - (first >> 1) >= TOGETHER_NS;
}

// A second request from outside the process ends it at once; a signal that the process sent
// itself (a request passed on to another thread or handler) is not a new request.
void tellRequest(int signal, const siginfo_t* info)
{
    if (info->si_pid != getpid() && isSecondRequest(signal))
        endAtOnce();
    LastRequest = signal;
    startGrace();
    if (OnRequest)
        OnRequest();
}

// A request that lands on another thread is sent on to the requesting one, where the handler
// runs again and ends a system call that waits there. Last in a handler, once the handlers
// are in place for it.
void passToRequestingThread(int signal)
{
    if (!pthread_equal(pthread_self(), RequestingThread))
        pthread_kill(RequestingThread, signal);
}

void noteTermination(int signal, siginfo_t* info, void*)
{
    tellRequest(signal, info);
    TerminationNoted = 1;
    passToRequestingThread(signal);
}

void forwardTerminationsToVideo();

// SDL's handler puts itself back in place of this one, with signal(), which would restart a
// system call that a later request interrupts: the player's goes before it again. SDL's events
// stop only as the player ends (or cannot start).
void tellThenForward(int signal, siginfo_t* info, void*)
{
    tellRequest(signal, info);
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        VideoHandlers[signal](signal);
        forwardTerminationsToVideo();
    }
    passToRequestingThread(signal);
}

// Where SDL has set its handler, the player's goes before it, without SA_RESTART.
void forwardTerminationsToVideo()
{
    for (int signal : VIDEO_SIGNALS) {
        struct sigaction action = {};
        sigaction(signal, nullptr, &action);
        if ((action.sa_flags & SA_SIGINFO) != 0 || action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN)
            continue;
        VideoHandlers[signal] = action.sa_handler;
        action.sa_sigaction = tellThenForward;
        action.sa_flags = (action.sa_flags & ~SA_RESTART) | SA_SIGINFO;
        sigaction(signal, &action, nullptr);
    }
}

sigset_t terminationSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : TERMINATION_SIGNALS)
        sigaddset(&signals, signal);
    return signals;
}

// A program started to outlive its terminal (nohup) keeps doing so: a hang-up ignored from the
// start stays ignored.
bool isIgnoredHangUp(int signal)
{
    struct sigaction action = {};
    sigaction(signal, nullptr, &action);
    return signal == SIGHUP && (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

// Without SA_RESTART: a system call that a request interrupts fails instead of waiting on.
void setTerminationHandlers(RequestHandler handler)
{
    struct sigaction action = {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (int signal : TERMINATION_SIGNALS)
        if (!isIgnoredHangUp(signal))
            sigaction(signal, &action, nullptr);
}

// SDL takes these only where the default is set; the hang-up keeps the player's own handler.
void setDefaultVideoHandlers()
{
    for (int signal : VIDEO_SIGNALS)
        std::signal(signal, SIG_DFL);
}

// SDL installs its handlers only where none is set; a request noted before is sent again to
// them. The signals wait meanwhile, so that none finds no handler at all.
void startVideoTakingTerminations()
{
    const sigset_t signals = terminationSignals();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &signals, &previous);
    setDefaultVideoHandlers();
    VideoHeld = sdl::initVideoSubsystem();
    forwardTerminationsToVideo();
    NotingTerminations = false;
    if (TerminationNoted)
        raise(SIGTERM);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

} // namespace

// SDL counts the starts of its video subsystem: the devices' own go on as before.
void holdVideoOutput()
{
    if (NotingTerminations && !VideoHeld)
        startVideoTakingTerminations();
    else
        VideoHeld = VideoHeld || sdl::initVideoSubsystem();
}

void releaseVideoOutput()
{
    if (VideoHeld)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    VideoHeld = false;
}

// The events stay for the loop: they are only looked at.
bool isWindowCloseWaiting()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    SDL_PumpEvents();
    SDL_Event quit;
    if (SDL_PeepEvents(&quit, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0)
        return true;
    const int count = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    std::vector<SDL_Event> events(static_cast<std::size_t>(std::max(count, 0)));
    const int peeked = SDL_PeepEvents(events.data(), count, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < peeked; ++i)
        if (events[static_cast<std::size_t>(i)].window.event == SDL_WINDOWEVENT_CLOSE)
            return true;
    return false;
}

void showStartFailure(const std::string&, const std::string&)
{
}

void showDocumentDamage(const std::string&, const std::string&)
{
}

bool showUsage(const char* usage)
{
    return writeStandardOutput(usage, "runvale");
}

// Only what the C library gives: the other libraries may not be initialised yet. Requests held
// back by the starting process come in now.
void noteTerminationRequests()
{
    RequestingThread = pthread_self();
    NotingTerminations = true;
    setTerminationHandlers(noteTermination);
    const sigset_t signals = terminationSignals();
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

void endOnTerminationRequests(void (*onRequest)())
{
    // As in the tools: a write past a file-size limit fails with its error instead, and so does
    // one into a pipe whose reader has gone (a pager quit, a terminal closed under `| tee`).
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    OnRequest = onRequest;
    // The window device leaves the signals alone at its own priority; SDL then turns them
    // into the quit event that ends its loop.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "0", SDL_HINT_OVERRIDE);
    noteTerminationRequests();
    if (TerminationNoted && onRequest)
        onRequest();
}

bool isEndRequested()
{
    return LastRequest != 0;
}

namespace {

// The thread takes no signal: a request lands on a thread where it can cut a wait short.
void watchTheEnd()
{
    while (sem_wait(&GraceStart) != 0) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(GraceMs));
    endSystemCommandAtOnce();
    if (OnHeld)
        OnHeld();
    endAtOnce();
}

} // namespace

void limitEndTo(unsigned graceMs, void (*onHeld)())
{
    GraceMs = graceMs;
    OnHeld = onHeld;
    sem_init(&GraceStart, 0, 0);
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::thread(watchTheEnd).detach();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    GraceWatched.store(true);
    if (isEndRequested())
        startGrace();
}

void startEndGrace()
{
    startGrace();
}

void endAtOnce()
{
    endSystemCommandAtOnce();
    _exit(0);
}

} // namespace platform
} // namespace player
} // namespace tarn
