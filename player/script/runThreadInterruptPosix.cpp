#include "player/script/runThreadInterrupt.h"

#include <csignal>
#include <pthread.h>

namespace tarn {

namespace {

// Ignored by default: sent to a process without the handler, it does nothing.
const int InterruptSignal = SIGURG;

void doNothing(int)
{
}

void maskInterrupt(int how)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, InterruptSignal);
    pthread_sigmask(how, &signals, nullptr);
}

} // namespace

// Without SA_RESTART: the call that the signal lands in fails instead of waiting on.
void installRunThreadInterrupt()
{
    struct sigaction action = {};
    action.sa_handler = doNothing;
    sigemptyset(&action.sa_mask);
    sigaction(InterruptSignal, &action, nullptr);
}

void acceptRunThreadInterrupt()
{
    maskInterrupt(SIG_UNBLOCK);
}

void holdRunThreadInterrupt()
{
    maskInterrupt(SIG_BLOCK);
}

void interruptRunThread(std::thread::native_handle_type thread)
{
    pthread_kill(thread, InterruptSignal);
}

// A signal that waits for the thread is taken as any system call returns.
void takeRunThreadInterrupt()
{
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
}

} // namespace tarn
