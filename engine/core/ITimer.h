// A device's view of the process-wide virtual timer; every timer object forwards to the
// same process-wide state.
#ifndef TARN_CORE_I_TIMER_H
#define TARN_CORE_I_TIMER_H

#include "engine/core/IReferenceCounted.h"

namespace tarn {

class ITimer : public virtual IReferenceCounted
{
public:
    // Real clock in milliseconds, truncated to 32 bits.
    virtual u32 getRealTime() const = 0;

    // Virtual time in milliseconds at the last tick (frozen while stopped).
    virtual u32 getTime() const = 0;
    virtual void setTime(u32 time) = 0;

    // Stops and starts nest: two stops need two starts.
    virtual void stop() = 0;
    virtual void start() = 0;

    // Virtual milliseconds per real millisecond; negative speeds become 0.
    virtual void setSpeed(f32 speed = 1.0f) = 0;
    virtual f32 getSpeed() const = 0;

    virtual bool isStopped() const = 0;

    // Moves the virtual time on to the current real time; the device calls it once a frame.
    virtual void tick() = 0;
};

} // namespace tarn

#endif // TARN_CORE_I_TIMER_H
