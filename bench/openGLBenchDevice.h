// The OpenGL device the benchmarks draw with: an 800 x 600 window of 16-bit colour unless asked
// otherwise.
// Without one the run is marked as skipped and null comes back.
#ifndef TARN_BENCH_OPEN_GL_BENCH_DEVICE_H
#define TARN_BENCH_OPEN_GL_BENCH_DEVICE_H

#include <benchmark/benchmark.h>

#include "engine/device/TarnwickDevice.h"

#include <GL/gl.h>

inline tarn::TarnwickDevice* createOpenGLBenchDevice(benchmark::State& state,
                                                    const tarn::core::dimension2d<tarn::s32>& size = {800, 600},
                                                    tarn::u8 bits = 16)
{
    tarn::SDeviceCreationParameters params;
    params.DriverType = tarn::video::DRIVER_OPENGL;
    params.WindowSize = size;
    params.Bits = bits;
    tarn::TarnwickDevice* device = tarn::createDevice(params);
    if (!device)
        state.SkipWithError("no OpenGL device");
    return device;
}

// Frames drawn by drawFrame: untimed ones first (Mesa compiles its shader variants on the first
// draws with each state, and the driver makes its buffers), then the timed ones. Each frame
// waits until it is drawn, so that all of its rasterization, done on a thread of Mesa's, counts
// in it and none is left over for the next frame or run.
template <class DrawFrame>
void runOpenGLFrames(benchmark::State& state, DrawFrame drawFrame, unsigned warmUpFrames = 3)
{
    const auto finishedFrame = [&drawFrame]() {
        drawFrame();
        glFinish();
    };
    for (unsigned i = 0; i < warmUpFrames; ++i)
        finishedFrame();
    for (auto _ : state)
        finishedFrame();
}

#endif // TARN_BENCH_OPEN_GL_BENCH_DEVICE_H
