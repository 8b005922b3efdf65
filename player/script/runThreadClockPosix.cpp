#include "player/script/runThreadClock.h"

#include <pthread.h>
#include <time.h>

namespace tarn {

// A thread's processor clock is a negative number on Linux: it is never 0.
RunThreadClock currentRunThreadClock()
{
    clockid_t clock;
    if (pthread_getcpuclockid(pthread_self(), &clock) != 0)
        return NoRunThreadClock;
    return static_cast<RunThreadClock>(clock);
}

std::chrono::nanoseconds runThreadProcessorTime(RunThreadClock clock)
{
    timespec time{};
    if (clock == NoRunThreadClock || clock_gettime(static_cast<clockid_t>(clock), &time) != 0)
        return std::chrono::nanoseconds(0);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

} // namespace tarn
