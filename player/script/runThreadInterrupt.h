// Cuts short the system call a script run's thread waits in, so that a stopped run that a
// native holds (opening a FIFO, reading a pipe, waiting for a command) ends too: the call fails
// as interrupted and the native returns. On POSIX a signal does it, which the run's thread takes
// only while a run goes; one that comes after the run waits for the next, where it cuts nothing
// short. On Windows the thread's synchronous input or output is cancelled, which cuts short
// only a call that waits at that moment.
#ifndef TARN_PLAYER_SCRIPT_RUN_THREAD_INTERRUPT_H
#define TARN_PLAYER_SCRIPT_RUN_THREAD_INTERRUPT_H

#include <thread>

namespace tarn {

// Sets the signal's handler, which does nothing; once is enough, again changes nothing.
void installRunThreadInterrupt();

// On the run's thread, as a run begins and as it ends.
void acceptRunThreadInterrupt();
void holdRunThreadInterrupt();

void interruptRunThread(std::thread::native_handle_type thread);

// On the run's thread: an interrupt sent to it before lands here at the latest, not in a later
// call.
void takeRunThreadInterrupt();

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_RUN_THREAD_INTERRUPT_H
