// The Direct3D 8 driver (Windows, run under wine): textured triangles and 2D images drawn
// per ms through the driver, each beside the same draws made straight on its Direct3D
// device with the states the driver set. Prints the two ratios.
#include <d3d8.h>

#include "bench/d3dDriverBench.h"
#include "bench/ratioReporter.h"

using namespace tarn;
using namespace tarn::bench;

namespace {

using SBenchScene = SD3DBenchScene<IDirect3DDevice8>;

// Made by main before the benchmarks run and destroyed after them.
SBenchScene* TheScene = nullptr;

void BM_D3D8DriverTexturedTriangles(benchmark::State& state)
{
    TheScene->driverTriangles(state);
}

void BM_D3D8DeviceTexturedTriangles(benchmark::State& state)
{
    TheScene->deviceTriangles(state);
}

void BM_D3D8DriverImages(benchmark::State& state)
{
    TheScene->driverImages(state);
}

void BM_D3D8DeviceImages(benchmark::State& state)
{
    TheScene->deviceImages(state);
}

BENCHMARK(BM_D3D8DriverTexturedTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_D3D8DeviceTexturedTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_D3D8DriverImages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_D3D8DeviceImages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    TheScene = new SBenchScene(video::DRIVER_DIRECT3D8,
                               [](const video::SExposedVideoData& data) { return data.D3D8.D3DDev8; });
    const int result = runWithRatios(argc, argv,
                                     {{"BM_D3D8DriverTexturedTriangles", "BM_D3D8DeviceTexturedTriangles",
                                       "textured triangles, driver / device"},
                                      {"BM_D3D8DriverImages", "BM_D3D8DeviceImages", "2D images, driver / device"}});
    delete TheScene;
    return result;
}
