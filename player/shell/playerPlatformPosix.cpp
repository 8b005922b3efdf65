// The player's operating-system layer on POSIX systems with a /proc file system (Linux).
#include "player/shell/playerPlatform.h"

#include "engine/device/SDLVideoStart.h"
#include "player/script/shellCommand.h"

#include <SDL.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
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

bool queryOwnExecutablePath(std::string& path)
{
    // readlink does not say when it cut the name, so a full buffer means: try a larger one.
    for (std::size_t capacity = 256; capacity <= (1u << 16); capacity *= 2) {
        std::vector<char> buffer(capacity);
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) < buffer.size()) {
            path.assign(buffer.data(), static_cast<std::size_t>(length));
            return true;
        }
    }
    return false;
}

namespace {

bool VideoHeld = false;

const int TERMINATION_SIGNALS[] = {SIGTERM, SIGINT};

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

// The requests from outside the process so far, counted where two may come at once on two
// threads.
std::atomic<unsigned> OutsideRequests{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "counted in signal handlers");

// A second request from outside the process ends it at once; a signal that the process sent
// itself (a request passed on to another thread or handler) is not a new request.
void tellRequest(int signal, const siginfo_t* info)
{
    if (info->si_pid != getpid() && OutsideRequests.fetch_add(1) > 0)
        endAtOnce();
    LastRequest = signal;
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
    for (int signal : TERMINATION_SIGNALS) {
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

// Without SA_RESTART: a system call that a request interrupts fails instead of waiting on.
void setTerminationHandlers(RequestHandler handler)
{
    struct sigaction action = {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (int signal : TERMINATION_SIGNALS)
        sigaction(signal, &action, nullptr);
}

void setDefaultTerminationHandlers()
{
    for (int signal : TERMINATION_SIGNALS)
        std::signal(signal, SIG_DFL);
}

// SDL installs its handlers only where none is set; a request noted before is sent again to
// them. The signals wait meanwhile, so that none finds no handler at all.
void startVideoTakingTerminations()
{
    const sigset_t signals = terminationSignals();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &signals, &previous);
    setDefaultTerminationHandlers();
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

void showStartFailure(const std::string&, const std::string&)
{
}

void showDocumentDamage(const std::string&, const std::string&)
{
}

void showUsage(const char* usage)
{
    std::fputs(usage, stdout);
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

void endAtOnce()
{
    giveTerminalBackAtOnce();
    _exit(0);
}

} // namespace platform
} // namespace player
} // namespace tarn
