#include "player/script/runThreadInterrupt.h"

#include <pthread.h>
#include <windows.h>

namespace tarn {

// The run's thread has nothing to set up, take or hold back: an interrupt cancels the
// synchronous input or output that the thread waits in at that moment, and is lost when it
// waits in none (a marked wait is interrupted again and again until it ends).
void installRunThreadInterrupt()
{
}

void acceptRunThreadInterrupt()
{
}

void holdRunThreadInterrupt()
{
}

void interruptRunThread(std::thread::native_handle_type thread)
{
    CancelSynchronousIo(pthread_gethandle(thread));
}

void takeRunThreadInterrupt()
{
}

} // namespace tarn
