// The timer object of a device, forwarding to the process-wide virtual timer.
#include "engine/core/CTimer.h"

#include "engine/core/tarnTimer.h"

namespace tarn {

CTimer::CTimer()
{
    initVirtualTimer();
}

u32 CTimer::getRealTime() const
{
    return tarn::getRealTime();
}

u32 CTimer::getTime() const
{
    return getVirtualTime();
}

void CTimer::setTime(u32 time)
{
    setVirtualTime(time);
}

void CTimer::stop()
{
    stopVirtualTimer();
}

void CTimer::start()
{
    startVirtualTimer();
}

void CTimer::setSpeed(f32 speed)
{
    setVirtualTimerSpeed(speed);
}

f32 CTimer::getSpeed() const
{
    return getVirtualTimerSpeed();
}

bool CTimer::isStopped() const
{
    return isVirtualTimerStopped();
}

void CTimer::tick()
{
    tickVirtualTimer();
}

} // namespace tarn
