// The Cinder software renderer: the fill rate of four rasterizers at 640 x 480 (a
// screen-filling textured quad per iteration, in pixels per second) against a plain loop
// that modulates the same number of texels (without the depth test, perspective and Gouraud
// shading of the rasterizers, so those ratios are upper bounds), and the frame of the scene
// graph benchmark's 10,000-node scene drawn by Cinder against the same frame drawn through
// bare OpenGL: without a GPU, Mesa's software rasterizer kept to one thread (LP_NUM_THREADS=1
// unless set otherwise). The OpenGL peer needs a display; set SDL_VIDEODRIVER=offscreen to
// run it headless. The scene frames, whose set-up takes seconds at every repetition, run twelve
// repetitions; the fills thirty-six.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/flatScene.h"
#include "bench/ratioReporter.h"
#include "bench/sceneGraphBenchScene.h"
#include "engine/io/IFileSystem.h"
#include "engine/video/CImage.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/software/softwareDriverFactories.h"

using namespace tarn;

namespace {

const s32 Width = 640;
const s32 Height = 480;
const s32 TextureSide = 256;

// A 256 x 256 texture of stripes with a half-transparent half.
video::IImage* makeTextureImage()
{
    video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(TextureSide, TextureSide));
    for (u32 y = 0; y < (u32)TextureSide; ++y)
        for (u32 x = 0; x < (u32)TextureSide; ++x)
            image->setPixel(x, y, video::SColor(x < 128 ? 255 : 128, x, y, (x ^ y) & 255));
    return image;
}

void reportFill(benchmark::State& state)
{
    state.counters["pixels/s"] =
        benchmark::Counter((double)Width * Height, benchmark::Counter::kIsIterationInvariantRate);
}

// A screen-filling quad drawn with the material type (textured on both layers unless
// textured is false) per iteration.
void fillScreen(benchmark::State& state, u32 materialType, bool textured)
{
    video::IVideoDriver* driver =
        video::createCinderDriver(core::dimension2d<s32>(Width, Height), false, nullptr, nullptr);
    video::IImage* image = makeTextureImage();
    video::ITexture* texture = driver->addTexture("bench", image);
    image->drop();

    video::SMaterial material;
    material.MaterialType = materialType;
    material.Lighting = false;
    material.BackfaceCulling = false;
    material.MaterialTypeParam = 0.25f;
    if (textured) {
        material.setTexture(0, texture);
        material.setTexture(1, texture);
    }
    driver->beginScene(true, true, video::SColor(255, 40, 40, 60));
    driver->setMaterial(material);

    video::S3DVertex2TCoords vertices[4];
    const f32 corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (u32 i = 0; i < 4; ++i) {
        vertices[i].Pos.set(corners[i][0], corners[i][1], 0.5f);
        vertices[i].Normal.set(0, 0, -1);
        vertices[i].Color = video::SColor(255, 200, 180 + i * 10, 160);
        vertices[i].TCoords = core::vector2df((corners[i][0] + 1) * 0.5f, (1 - corners[i][1]) * 0.5f);
        vertices[i].TCoords2 = vertices[i].TCoords;
    }
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state)
        driver->drawVertexPrimitiveList(vertices, 4, indices, 2, video::EVT_2TCOORDS, video::EPT_TRIANGLES);
    reportFill(state);
    driver->drop();
}

void BM_FillGouraud2(benchmark::State& state)
{
    fillScreen(state, video::EMT_SOLID, false);
}
BENCHMARK(BM_FillGouraud2)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_FillTextureGouraud2(benchmark::State& state)
{
    fillScreen(state, video::EMT_SOLID, true);
}
BENCHMARK(BM_FillTextureGouraud2)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_FillTextureLightMap2_M2(benchmark::State& state)
{
    fillScreen(state, video::EMT_LIGHTMAP_M2, true);
}
BENCHMARK(BM_FillTextureLightMap2_M2)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_FillTextureGouraudAlpha2(benchmark::State& state)
{
    fillScreen(state, video::EMT_TRANSPARENT_ALPHA_CHANNEL, true);
}
BENCHMARK(BM_FillTextureGouraudAlpha2)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The limit: one texel per pixel, its three channels scaled by a factor, no depth, no
// perspective and no filtering.
void BM_PlainModulateLoop(benchmark::State& state)
{
    std::vector<u32> texels((size_t)TextureSide * TextureSide);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = (u32)(i * 2654435761u);
    std::vector<u32> target((size_t)Width * Height);
    u32 factor = 200;
    for (auto _ : state) {
        u32* out = target.data();
        for (s32 y = 0; y < Height; ++y) {
            const u32* row = texels.data() + (size_t)(y & (TextureSide - 1)) * TextureSide;
            for (s32 x = 0; x < Width; ++x) {
                const u32 t = row[x & (TextureSide - 1)];
                *out++ = ((((t >> 16) & 255) * factor >> 8) << 16) | ((((t >> 8) & 255) * factor >> 8) << 8)
                       | ((t & 255) * factor >> 8);
            }
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        factor ^= 1;
    }
    reportFill(state);
}
BENCHMARK(BM_PlainModulateLoop)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The scene graph benchmark's frame on a driver made by makeDriver.
template <class MakeDriver>
void sceneFrame(benchmark::State& state, MakeDriver makeDriver)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    bench::runSceneFrames(state, makeDriver(fileSystem), fileSystem);
    fileSystem->drop();
}

void BM_SceneFrameCinder(benchmark::State& state)
{
    sceneFrame(state, [](io::IFileSystem* fileSystem) {
        return video::createCinderDriver(core::dimension2d<s32>(800, 600), false, fileSystem, nullptr);
    });
}
BENCHMARK(BM_SceneFrameCinder)
    ->Apply(bench::withShortRepetitions)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

void BM_SceneFrameBareOpenGL(benchmark::State& state)
{
    bench::runBareOpenGLSceneFrames(state);
}
BENCHMARK(BM_SceneFrameBareOpenGL)
    ->Apply(bench::withShortRepetitions)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", "1", 0);
    return bench::runWithRatios(
        argc, argv,
        {{"BM_FillGouraud2", "BM_PlainModulateLoop", "Gouraud2 fill / plain modulate loop, upper bound"},
         {"BM_FillTextureGouraud2", "BM_PlainModulateLoop",
          "TextureGouraud2 fill / plain modulate loop, upper bound"},
         {"BM_FillTextureLightMap2_M2", "BM_PlainModulateLoop",
          "TextureLightMap2_M2 fill / plain modulate loop, upper bound"},
         {"BM_FillTextureGouraudAlpha2", "BM_PlainModulateLoop",
          "TextureGouraudAlpha2 fill / plain modulate loop, upper bound"},
         {"BM_SceneFrameCinder", "BM_SceneFrameBareOpenGL",
          "Cinder scene frame / bare OpenGL scene frame, one thread"}},
        bench::ManyShortRepetitions);
}
