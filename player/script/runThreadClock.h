// The processor time that a script run's thread has used, read on the watchdog's thread: on
// POSIX the thread's processor clock, on Windows the thread's times read through a handle of
// it.
#ifndef TARN_PLAYER_SCRIPT_RUN_THREAD_CLOCK_H
#define TARN_PLAYER_SCRIPT_RUN_THREAD_CLOCK_H

#include <chrono>
#include <cstdint>

namespace tarn {

// A thread's processor clock, as the watchdog keeps it; NoRunThreadClock for none.
typedef std::intptr_t RunThreadClock;
const RunThreadClock NoRunThreadClock = 0;

// On the run's thread: the calling thread's clock, which stays readable while the thread lives;
// NoRunThreadClock when the system gives none.
RunThreadClock currentRunThreadClock();

// On any thread: the processor time that the clock's thread has used; zero for none, and once
// the clock cannot be read.
std::chrono::nanoseconds runThreadProcessorTime(RunThreadClock clock);

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_RUN_THREAD_CLOCK_H
