// The timer object of a device. It holds no state: the virtual timer is process-wide.
#ifndef TARN_CORE_C_TIMER_H
#define TARN_CORE_C_TIMER_H

#include "engine/core/ITimer.h"

namespace tarn {

class CTimer : public ITimer
{
public:
    // Initialises the process-wide timer; the virtual time continues from its last value.
    CTimer();

    u32 getRealTime() const override;
    u32 getTime() const override;
    void setTime(u32 time) override;
    void stop() override;
    void start() override;
    void setSpeed(f32 speed = 1.0f) override;
    f32 getSpeed() const override;
    bool isStopped() const override;
    void tick() override;
};

} // namespace tarn

#endif // TARN_CORE_C_TIMER_H
