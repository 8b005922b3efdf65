// The real-time clock and the process-wide virtual timer.
#include "engine/core/tarnTimer.h"

#include "engine/core/tarnPlatform.h"

namespace tarn {

namespace {

struct SVirtualTimerState
{
    bool HighResolutionCounter = false;
    bool MultiProcessor = false;
    s64 CounterFrequency = 0; // counts per second
    s32 StopCounter = 0;      // the timer runs only while this is 0
    u32 LastVirtualTime = 0;  // virtual time at the last stop, set or speed change
    u32 StartRealTime = 0;    // real time at which LastVirtualTime was taken
    u32 LatchedRealTime = 0;  // real time at the last tick
    f32 Speed = 1.0f;
};

SVirtualTimerState Timer;
RealTimeClock ReplacementClock = nullptr;

// counter * 1000 / frequency without overflow: a nanosecond counter times 1000 would leave
// the 64-bit range after about 106 days of uptime.
u32 counterToMilliseconds(s64 count, s64 frequency)
{
    const s64 seconds = count / frequency;
    const s64 rest = count % frequency;
    return static_cast<u32>(seconds * 1000 + rest * 1000 / frequency);
}

u32 readSystemClock()
{
    s64 count = 0;
    if (Timer.HighResolutionCounter && platform::readHighResolutionCounter(count, Timer.MultiProcessor))
        return counterToMilliseconds(count, Timer.CounterFrequency);
    return platform::getSystemTickCount();
}

// Elapsed real milliseconds scaled by the speed, truncated toward zero and saturated to
// 32 bits. Computed in double: a float loses whole milliseconds after 2^24 ms (4.6 hours).
u32 scaleElapsed(u32 elapsed, f32 speed)
{
    const f64 scaled = static_cast<f64>(elapsed) * static_cast<f64>(speed);
    if (scaled >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<u32>(scaled);
}

void restartRealTimeBase()
{
    Timer.StartRealTime = getRealTime();
    Timer.LatchedRealTime = Timer.StartRealTime;
}

} // namespace

u32 getRealTime()
{
    if (ReplacementClock)
        return ReplacementClock();
    return readSystemClock();
}

void initVirtualTimer()
{
    Timer.MultiProcessor = platform::getProcessorCount() > 1;
    Timer.HighResolutionCounter = platform::getHighResolutionCounterFrequency(Timer.CounterFrequency)
                                  && Timer.CounterFrequency > 0;
    restartRealTimeBase();
}

void tickVirtualTimer()
{
    Timer.LatchedRealTime = getRealTime();
}

u32 getVirtualTime()
{
    if (isVirtualTimerStopped())
        return Timer.LastVirtualTime;
    return Timer.LastVirtualTime + scaleElapsed(Timer.LatchedRealTime - Timer.StartRealTime, Timer.Speed);
}

void setVirtualTime(u32 time)
{
    restartRealTimeBase();
    Timer.LastVirtualTime = time;
}

void stopVirtualTimer()
{
    if (!isVirtualTimerStopped())
        Timer.LastVirtualTime = getVirtualTime();
    --Timer.StopCounter;
}

void startVirtualTimer()
{
    // Counting up from a running timer would stop it; a stray start is ignored instead.
    if (!isVirtualTimerStopped())
        return;
    ++Timer.StopCounter;
    if (!isVirtualTimerStopped())
        restartRealTimeBase();
}

bool isVirtualTimerStopped()
{
    return Timer.StopCounter != 0;
}

void setVirtualTimerSpeed(f32 speed)
{
    Timer.LastVirtualTime = getVirtualTime();
    restartRealTimeBase();
    // Written so that a NaN also ends at 0.
    Timer.Speed = (speed >= 0.0f) ? speed : 0.0f;
}

f32 getVirtualTimerSpeed()
{
    return Timer.Speed;
}

void setRealTimeClock(RealTimeClock clock)
{
    ReplacementClock = clock;
}

} // namespace tarn
