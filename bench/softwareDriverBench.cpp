// The first software driver: textured, z-buffered triangles per second at 640 x 480 against
// a plain loop that fills the same pixels the same way (z test, masked texel, modulation),
// and a frame of the scene-graph benchmark's 10,000-node scene on this driver against the
// same frame on the null driver, which draws nothing. Prints the two ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/ratioReporter.h"
#include "bench/sceneGraphBenchScene.h"
#include "bench/texturedScreenGrid.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/software/softwareDriverFactories.h"

using namespace tarn;
using namespace tarn::bench;

namespace {

const core::dimension2d<s32> ScreenSize(640, 480);
// Quads of 20 x 20 pixels over the whole screen.
const u32 Columns = 32;
const u32 Rows = 24;
const u32 TriangleCount = Columns * Rows * 2;
const s32 TextureSide = 64;

void BM_SoftwareTexturedTriangles(benchmark::State& state)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    video::IVideoDriver* driver = video::createSoftwareDriver(ScreenSize, false, fileSystem, nullptr);
    std::vector<video::S3DVertex> vertices;
    std::vector<u16> indices;
    screenGrid(Columns, Rows, vertices, indices);
    video::SMaterial material;
    material.setTexture(0, checkerTexture(driver, TextureSide));
    material.BackfaceCulling = false;

    for (auto _ : state) {
        driver->beginScene(false, true);
        driver->setMaterial(material);
        driver->drawIndexedTriangleList(vertices.data(), (u32)vertices.size(), indices.data(), TriangleCount);
        driver->endScene();
    }
    state.counters["triangles"] = benchmark::Counter((f64)TriangleCount * (f64)state.iterations(),
                                                     benchmark::Counter::kIsRate);
    driver->drop();
    fileSystem->drop();
}
BENCHMARK(BM_SoftwareTexturedTriangles)->Unit(benchmark::kMicrosecond);

// Every pixel of the screen as the textured renderer writes it: the depth cleared, then per
// pixel a depth test and write, a masked texel and its channels scaled by a colour.
void BM_PlainTexturedFill(benchmark::State& state)
{
    const s32 pixels = ScreenSize.Width * ScreenSize.Height;
    std::vector<u16> target((size_t)pixels);
    std::vector<s16> depth((size_t)pixels);
    std::vector<u16> texels((size_t)(TextureSide * TextureSide));
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = (u16)(0x8000 | (i * 2654435761u >> 17 & 0x7FFF));
    const s32 depthValue = 32767;
    const s32 textureStep = TextureSide * 256 / 20;

    for (auto _ : state) {
        std::fill(depth.begin(), depth.end(), (s16)0);
        for (s32 y = 0; y < ScreenSize.Height; ++y) {
            u16* row = target.data() + y * ScreenSize.Width;
            s16* depthRow = depth.data() + y * ScreenSize.Width;
            const s32 ty = y * textureStep;
            s32 tx = 0;
            s32 red = 31 << 8;
            s32 green = 25 << 8;
            s32 blue = 18 << 8;
            for (s32 x = 0; x < ScreenSize.Width; ++x, tx += textureStep, red -= 3, green -= 2, blue -= 1) {
                if (depthValue <= depthRow[x])
                    continue;
                depthRow[x] = (s16)depthValue;
                const u16 texel = texels[(size_t)(((ty >> 8) & (TextureSide - 1)) * TextureSide
                                                  + ((tx >> 8) & (TextureSide - 1)))];
                row[x] = (u16)(0x8000 | (((texel >> 10 & 31) * (red >> 8)) >> 5 & 31) << 10
                               | (((texel >> 5 & 31) * (green >> 8)) >> 5 & 31) << 5
                               | (((texel & 31) * (blue >> 8)) >> 5 & 31));
            }
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.counters["triangles"] =
        benchmark::Counter((f64)TriangleCount * (f64)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainTexturedFill)->Unit(benchmark::kMicrosecond);

void BM_SceneFrameSoftware(benchmark::State& state)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    runSceneFrames(state, video::createSoftwareDriver({800, 600}, false, fileSystem, nullptr), fileSystem);
    fileSystem->drop();
}
BENCHMARK(BM_SceneFrameSoftware)->Unit(benchmark::kMicrosecond);

void BM_SceneFrameNullDriver(benchmark::State& state)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    runSceneFrames(state, video::createNullDriver(fileSystem, {800, 600}), fileSystem);
    fileSystem->drop();
}
BENCHMARK(BM_SceneFrameNullDriver)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runWithRatios(argc, argv,
                         {{"BM_SoftwareTexturedTriangles", "BM_PlainTexturedFill",
                           "software textured triangles / plain textured fill"},
                          {"BM_SceneFrameSoftware", "BM_SceneFrameNullDriver",
                           "software driver scene frame / null driver frame"}});
}
