// The real-time clock and the process-wide virtual (scene) timer that drives every
// animation. The virtual time advances only when the timer is ticked: it is computed from
// the real time latched by the last tickVirtualTimer. All state is process-wide and
// unguarded; use it from the thread that runs the devices.
#ifndef TARN_CORE_TARN_TIMER_H
#define TARN_CORE_TARN_TIMER_H

#include "engine/core/tarnTypes.h"

namespace tarn {

// Milliseconds of the real clock, truncated to 32 bits (wraps after about 49 days; take
// intervals as unsigned differences).
u32 getRealTime();

// Detects the high-resolution counter and the processors, then restarts the real-time
// base. The virtual time continues from its last stop, set or speed change.
void initVirtualTimer();

// Latches the current real time; the virtual time moves on to it.
void tickVirtualTimer();

// Virtual milliseconds at the last tick (or the time of the stop while stopped).
u32 getVirtualTime();

void setVirtualTime(u32 time);

// Stops and starts nest: two stops need two starts. A start on a running timer does
// nothing.
void stopVirtualTimer();
void startVirtualTimer();
bool isVirtualTimerStopped();

// Virtual milliseconds per real millisecond; a negative (or NaN) speed becomes 0, which
// freezes the time while the timer still counts as running.
void setVirtualTimerSpeed(f32 speed);
f32 getVirtualTimerSpeed();

// Replaces the clock behind getRealTime, so tests can drive the virtual timer without
// sleeping; null restores the system clock.
typedef u32 (*RealTimeClock)();
void setRealTimeClock(RealTimeClock clock);

} // namespace tarn

#endif // TARN_CORE_TARN_TIMER_H
