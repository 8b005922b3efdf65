// The Direct3D 9 driver (Windows, run under wine): textured triangles and 2D images drawn
// per ms through the driver, each beside the same draws made straight on its Direct3D
// device with the states the driver set, and the grid normal-mapped under two lights beside
// the plain textured one. Prints the three ratios.
#include <benchmark/benchmark.h>

#include <d3d9.h>

#include <vector>

#include "bench/ratioReporter.h"
#include "bench/texturedScreenGrid.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SLight.h"

using namespace tarn;
using namespace tarn::bench;

namespace {

const core::dimension2d<s32> ScreenSize(640, 480);
// Quads of 20 x 20 pixels over the whole screen.
const u32 Columns = 32;
const u32 Rows = 24;
const u32 TriangleCount = Columns * Rows * 2;
// 2D images of 32 x 32 pixels a frame.
const u32 ImageCount = 1000;
const s32 ImageSide = 32;

struct SBenchScene
{
    SBenchScene()
    {
        SDeviceCreationParameters params;
        params.DriverType = video::DRIVER_DIRECT3D9;
        params.WindowSize = ScreenSize;
        params.Bits = 32;
        Device = createDevice(params);
        if (!Device)
            return;
        Driver = Device->getVideoDriver();
        Direct3D = static_cast<IDirect3DDevice9*>(Driver->getExposedVideoData().D3D9.D3DDev9);
        Texture = checkerTexture(Driver, 64);
        Material.Lighting = false;
        Material.BackfaceCulling = false;
        Material.setTexture(0, Texture);
        screenGrid(Columns, Rows, Vertices, Indices);
        for (const video::S3DVertex& vertex : Vertices) {
            video::S3DVertexTangents tangents;
            static_cast<video::S3DVertex&>(tangents) = vertex;
            tangents.Tangent = core::vector3df(1, 0, 0);
            tangents.Binormal = core::vector3df(0, 1, 0);
            TangentVertices.push_back(tangents);
        }
        NormalMapped = Material;
        NormalMapped.MaterialType = video::EMT_NORMALMAP_SOLID;
        NormalMapped.setTexture(1, checkerTexture(Driver, 64));
        for (f32 x : {-0.5f, 0.5f}) {
            video::SLight light;
            light.Position = core::vector3df(x, 0, 0);
            Driver->addDynamicLight(light);
        }
    }

    ~SBenchScene()
    {
        if (Device)
            Device->drop();
    }

    // Where image i of a frame goes.
    static core::position2d<s32> imagePosition(u32 i)
    {
        return core::position2d<s32>((s32)(i * 37) % (ScreenSize.Width - ImageSide),
                                     (s32)(i * 53) % (ScreenSize.Height - ImageSide));
    }

    TarnwickDevice* Device = nullptr;
    video::IVideoDriver* Driver = nullptr;
    IDirect3DDevice9* Direct3D = nullptr;
    video::ITexture* Texture = nullptr;
    video::SMaterial Material;
    video::SMaterial NormalMapped;
    std::vector<video::S3DVertex> Vertices;
    std::vector<video::S3DVertexTangents> TangentVertices;
    std::vector<u16> Indices;
};

// Made by main before the benchmarks run and destroyed after them.
SBenchScene* TheScene = nullptr;

SBenchScene& scene()
{
    return *TheScene;
}

void drawGrid(SBenchScene& s)
{
    s.Driver->setMaterial(s.Material);
    s.Driver->drawIndexedTriangleList(s.Vertices.data(), (u32)s.Vertices.size(), s.Indices.data(), TriangleCount);
}

// Runs frames of draw until the state is done; counts items a frame under counter.
template <class TDraw>
void runFrames(benchmark::State& state, const char* counter, u32 items, TDraw draw)
{
    SBenchScene& s = scene();
    if (!s.Device) {
        state.SkipWithError("no Direct3D 9 device");
        return;
    }
    for (auto _ : state) {
        s.Driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        draw(s);
        s.Driver->endScene();
    }
    state.counters[counter] =
        benchmark::Counter((double)items * state.iterations() / 1000.0, benchmark::Counter::kIsRate);
}

void BM_D3D9DriverTexturedTriangles(benchmark::State& state)
{
    runFrames(state, "triangles_per_ms", TriangleCount, drawGrid);
}

// The driver sets the states once (first draw); the frame then draws the same list
// straight on the device.
void BM_D3D9DeviceTexturedTriangles(benchmark::State& state)
{
    runFrames(state, "triangles_per_ms", TriangleCount, [first = true](SBenchScene& s) mutable {
        if (first)
            drawGrid(s);
        first = false;
        s.Direct3D->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, (UINT)s.Vertices.size(), TriangleCount,
                                           s.Indices.data(), D3DFMT_INDEX16, s.Vertices.data(),
                                           sizeof(video::S3DVertex));
    });
}

void BM_D3D9DriverNormalMappedTriangles(benchmark::State& state)
{
    runFrames(state, "triangles_per_ms", TriangleCount, [](SBenchScene& s) {
        s.Driver->setMaterial(s.NormalMapped);
        s.Driver->drawVertexPrimitiveList(s.TangentVertices.data(), (u32)s.TangentVertices.size(), s.Indices.data(),
                                          TriangleCount, video::EVT_TANGENTS, video::EPT_TRIANGLES);
    });
}

void BM_D3D9DriverImages(benchmark::State& state)
{
    const core::rect<s32> source(0, 0, ImageSide, ImageSide);
    runFrames(state, "images_per_ms", ImageCount, [&source](SBenchScene& s) {
        for (u32 i = 0; i < ImageCount; ++i)
            s.Driver->draw2DImage(s.Texture, SBenchScene::imagePosition(i), source);
    });
}

// One image through the driver sets the 2D states; the others are the same quads made
// here and drawn straight on the device.
void BM_D3D9DeviceImages(benchmark::State& state)
{
    const core::rect<s32> source(0, 0, ImageSide, ImageSide);
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    runFrames(state, "images_per_ms", ImageCount, [&](SBenchScene& s) {
        s.Driver->draw2DImage(s.Texture, SBenchScene::imagePosition(0), source);
        const f32 texel = (f32)ImageSide / 64.0f;
        for (u32 i = 1; i < ImageCount; ++i) {
            const core::position2d<s32> at = SBenchScene::imagePosition(i);
            const f32 left = (at.X - ScreenSize.Width / 2) * 2.0f / ScreenSize.Width;
            const f32 right = (at.X + ImageSide - ScreenSize.Width / 2) * 2.0f / ScreenSize.Width;
            const f32 top = (ScreenSize.Height / 2 - at.Y) * 2.0f / ScreenSize.Height;
            const f32 bottom = (ScreenSize.Height / 2 - at.Y - ImageSide) * 2.0f / ScreenSize.Height;
            const video::S3DVertex quad[4] = {
                video::S3DVertex(left, top, 0, 0, 0, 0, 0xFFFFFFFF, 0, 0),
                video::S3DVertex(right, top, 0, 0, 0, 0, 0xFFFFFFFF, texel, 0),
                video::S3DVertex(right, bottom, 0, 0, 0, 0, 0xFFFFFFFF, texel, texel),
                video::S3DVertex(left, bottom, 0, 0, 0, 0, 0xFFFFFFFF, 0, texel)};
            s.Direct3D->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16, quad,
                                               sizeof(video::S3DVertex));
        }
    });
}

BENCHMARK(BM_D3D9DriverTexturedTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_D3D9DeviceTexturedTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_D3D9DriverNormalMappedTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_D3D9DriverImages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_D3D9DeviceImages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    TheScene = new SBenchScene();
    const int result = runWithRatios(argc, argv,
                                     {{"BM_D3D9DriverTexturedTriangles", "BM_D3D9DeviceTexturedTriangles",
                                       "textured triangles, driver / device"},
                                      {"BM_D3D9DriverNormalMappedTriangles", "BM_D3D9DriverTexturedTriangles",
                                       "normal-mapped / textured triangles, driver"},
                                      {"BM_D3D9DriverImages", "BM_D3D9DeviceImages", "2D images, driver / device"}});
    delete TheScene;
    return result;
}
