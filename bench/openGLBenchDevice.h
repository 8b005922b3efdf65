// The OpenGL device the benchmarks draw with: an 800 x 600 window unless asked otherwise.
// Without one the run is marked as skipped and null comes back.
#ifndef TARN_BENCH_OPEN_GL_BENCH_DEVICE_H
#define TARN_BENCH_OPEN_GL_BENCH_DEVICE_H

#include <benchmark/benchmark.h>

#include "engine/device/TarnwickDevice.h"

inline tarn::TarnwickDevice* createOpenGLBenchDevice(benchmark::State& state,
                                                    const tarn::core::dimension2d<tarn::s32>& size = {800, 600})
{
    tarn::SDeviceCreationParameters params;
    params.DriverType = tarn::video::DRIVER_OPENGL;
    params.WindowSize = size;
    tarn::TarnwickDevice* device = tarn::createDevice(params);
    if (!device)
        state.SkipWithError("no OpenGL device");
    return device;
}

#endif // TARN_BENCH_OPEN_GL_BENCH_DEVICE_H
