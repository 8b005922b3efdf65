// Frame and primitive rates, measured over periods of at least 1.5 seconds.
#ifndef TARN_VIDEO_C_FPS_COUNTER_H
#define TARN_VIDEO_C_FPS_COUNTER_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace video {

class CFPSCounter
{
public:
    CFPSCounter();

    s32 getFPS() const { return FPS; }
    u32 getPrimitive() const { return PrimitivesLastFrame; }
    u32 getPrimitiveAverage() const { return PrimitivesPerSecond; }
    u32 getPrimitiveTotal() const { return PrimitivesTotal; }

    // Called once per frame with the real clock in milliseconds. The rates change only
    // when a period closes; since the first period starts at time 0, the first frame
    // already closes one, and the rate then reads about 1 for the next 1.5 seconds.
    void registerFrame(u32 now, u32 primitivesDrawn);

private:
    s32 FPS;
    u32 PrimitivesLastFrame;
    u32 StartTime;
    u32 FramesCounted;
    u32 PrimitivesCounted;
    u32 PrimitivesPerSecond;
    u32 PrimitivesTotal;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_C_FPS_COUNTER_H
