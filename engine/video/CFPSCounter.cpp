#include "engine/video/CFPSCounter.h"

#include <cmath>

namespace tarn {
namespace video {

namespace {

const u32 MeasurePeriodMs = 1500;

// count per second over the period, rounded up; the product wraps as 32-bit.
u32 ratePerSecond(u32 count, f32 invMilli)
{
    return (u32)std::ceil((f32)(count * 1000u) * invMilli);
}

} // namespace

CFPSCounter::CFPSCounter()
    : FPS(60), PrimitivesLastFrame(0), StartTime(0), FramesCounted(0), PrimitivesCounted(0), PrimitivesPerSecond(0),
      PrimitivesTotal(0)
{
}

void CFPSCounter::registerFrame(u32 now, u32 primitivesDrawn)
{
    PrimitivesTotal += primitivesDrawn;
    PrimitivesCounted += primitivesDrawn;
    ++FramesCounted;
    PrimitivesLastFrame = primitivesDrawn;

    const u32 elapsed = now - StartTime;
    if (elapsed < MeasurePeriodMs)
        return;

    const f32 invMilli = 1.f / (f32)elapsed;
    FPS = (s32)ratePerSecond(FramesCounted, invMilli);
    PrimitivesPerSecond = ratePerSecond(PrimitivesCounted, invMilli);
    StartTime = now;
    FramesCounted = 0;
    PrimitivesCounted = 0;
}

} // namespace video
} // namespace tarn
