// What the Direct3D drivers' benchmarks share (Windows, run under wine): a device of the
// driver type on a 640 x 480 window, a grid of textured quads over the screen and 2D images,
// each drawn through the driver and beside it straight on the driver's Direct3D device with
// the states the driver set. Include it after the API's header; TDevice is its device.
#ifndef TARN_BENCH_D3D_DRIVER_BENCH_H
#define TARN_BENCH_D3D_DRIVER_BENCH_H

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/ratioReporter.h"
#include "bench/texturedScreenGrid.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace bench {

const core::dimension2d<s32> D3DBenchScreenSize(640, 480);
// Quads of 20 x 20 pixels over the whole screen.
const u32 D3DBenchColumns = 32;
const u32 D3DBenchRows = 24;
const u32 D3DBenchTriangleCount = D3DBenchColumns * D3DBenchRows * 2;
// 2D images of 32 x 32 pixels a frame.
const u32 D3DBenchImageCount = 1000;
const s32 D3DBenchImageSide = 32;

template <class TDevice>
struct SD3DBenchScene
{
    // device answers the driver's Direct3D device from its exposed data.
    template <class TExposedDevice>
    SD3DBenchScene(video::E_DRIVER_TYPE type, TExposedDevice device)
    {
        SDeviceCreationParameters params;
        params.DriverType = type;
        params.WindowSize = D3DBenchScreenSize;
        params.Bits = 32;
        Device = createDevice(params);
        if (!Device)
            return;
        Driver = Device->getVideoDriver();
        Direct3D = static_cast<TDevice*>(device(Driver->getExposedVideoData()));
        Texture = checkerTexture(Driver, 64);
        Material.Lighting = false;
        Material.BackfaceCulling = false;
        Material.setTexture(0, Texture);
        screenGrid(D3DBenchColumns, D3DBenchRows, Vertices, Indices);
    }

    ~SD3DBenchScene()
    {
        if (Device)
            Device->drop();
    }

    // Where image i of a frame goes.
    static core::position2d<s32> imagePosition(u32 i)
    {
        return core::position2d<s32>((s32)(i * 37) % (D3DBenchScreenSize.Width - D3DBenchImageSide),
                                     (s32)(i * 53) % (D3DBenchScreenSize.Height - D3DBenchImageSide));
    }

    void drawGrid()
    {
        Driver->setMaterial(Material);
        Driver->drawIndexedTriangleList(Vertices.data(), (u32)Vertices.size(), Indices.data(), D3DBenchTriangleCount);
    }

    // Runs frames of draw until the state is done; counts items a frame under counter.
    template <class TDraw>
    void runFrames(benchmark::State& state, const char* counter, u32 items, TDraw draw)
    {
        if (!Device) {
            state.SkipWithError("no Direct3D device");
            return;
        }
        for (auto _ : state) {
            Driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
            draw();
            Driver->endScene();
        }
        state.counters[counter] =
            benchmark::Counter((double)items * state.iterations() / 1000.0, benchmark::Counter::kIsRate);
    }

    void driverTriangles(benchmark::State& state)
    {
        runFrames(state, "triangles_per_ms", D3DBenchTriangleCount, [this] { drawGrid(); });
    }

    // The driver sets the states once (first draw); the frame then draws the same list
    // straight on the device.
    void deviceTriangles(benchmark::State& state)
    {
        runFrames(state, "triangles_per_ms", D3DBenchTriangleCount, [this, first = true]() mutable {
            if (first)
                drawGrid();
            first = false;
            Direct3D->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, (UINT)Vertices.size(), D3DBenchTriangleCount,
                                             Indices.data(), D3DFMT_INDEX16, Vertices.data(),
                                             sizeof(video::S3DVertex));
        });
    }

    void driverImages(benchmark::State& state)
    {
        const core::rect<s32> source(0, 0, D3DBenchImageSide, D3DBenchImageSide);
        runFrames(state, "images_per_ms", D3DBenchImageCount, [this, &source] {
            for (u32 i = 0; i < D3DBenchImageCount; ++i)
                Driver->draw2DImage(Texture, imagePosition(i), source);
        });
    }

    // One image through the driver sets the 2D states; the others are the same quads made
    // here and drawn straight on the device.
    void deviceImages(benchmark::State& state)
    {
        const core::rect<s32> source(0, 0, D3DBenchImageSide, D3DBenchImageSide);
        const u16 indices[6] = {0, 1, 2, 0, 2, 3};
        const core::dimension2d<s32>& size = D3DBenchScreenSize;
        runFrames(state, "images_per_ms", D3DBenchImageCount, [&, this] {
            Driver->draw2DImage(Texture, imagePosition(0), source);
            const f32 texel = (f32)D3DBenchImageSide / 64.0f;
            for (u32 i = 1; i < D3DBenchImageCount; ++i) {
                const core::position2d<s32> at = imagePosition(i);
                const f32 left = (at.X - size.Width / 2) * 2.0f / size.Width;
                const f32 right = (at.X + D3DBenchImageSide - size.Width / 2) * 2.0f / size.Width;
                const f32 top = (size.Height / 2 - at.Y) * 2.0f / size.Height;
                const f32 bottom = (size.Height / 2 - at.Y - D3DBenchImageSide) * 2.0f / size.Height;
                const video::S3DVertex quad[4] = {video::S3DVertex(left, top, 0, 0, 0, 0, 0xFFFFFFFF, 0, 0),
                                                  video::S3DVertex(right, top, 0, 0, 0, 0, 0xFFFFFFFF, texel, 0),
                                                  video::S3DVertex(right, bottom, 0, 0, 0, 0, 0xFFFFFFFF, texel, texel),
                                                  video::S3DVertex(left, bottom, 0, 0, 0, 0, 0xFFFFFFFF, 0, texel)};
                Direct3D->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16, quad,
                                                 sizeof(video::S3DVertex));
            }
        });
    }

    // The main of a driver's benchmark program: registers the four benchmarks above as
    // "BM_<api>DriverTexturedTriangles", "BM_<api>DeviceTexturedTriangles", "BM_<api>DriverImages"
    // and "BM_<api>DeviceImages", runs them after the program's own and prints their two
    // driver / device ratios, then moreLines.
    int runWithDriverRatios(int argc, char** argv, const std::string& api, const std::vector<SRatioLine>& moreLines)
    {
        const std::string triangles[2] = {"BM_" + api + "DriverTexturedTriangles",
                                          "BM_" + api + "DeviceTexturedTriangles"};
        const std::string images[2] = {"BM_" + api + "DriverImages", "BM_" + api + "DeviceImages"};
        registerRun(triangles[0], &SD3DBenchScene::driverTriangles);
        registerRun(triangles[1], &SD3DBenchScene::deviceTriangles);
        registerRun(images[0], &SD3DBenchScene::driverImages);
        registerRun(images[1], &SD3DBenchScene::deviceImages);
        std::vector<SRatioLine> lines = {
            {triangles[0].c_str(), triangles[1].c_str(), "textured triangles, driver / device"},
            {images[0].c_str(), images[1].c_str(), "2D images, driver / device"}};
        lines.insert(lines.end(), moreLines.begin(), moreLines.end());
        return runWithRatios(argc, argv, lines);
    }

    TarnwickDevice* Device = nullptr;
    video::IVideoDriver* Driver = nullptr;
    TDevice* Direct3D = nullptr;
    video::ITexture* Texture = nullptr;
    video::SMaterial Material;
    std::vector<video::S3DVertex> Vertices;
    std::vector<u16> Indices;

private:
    void registerRun(const std::string& name, void (SD3DBenchScene::*run)(benchmark::State&))
    {
        benchmark::RegisterBenchmark(name.c_str(), [this, run](benchmark::State& state) { (this->*run)(state); })
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMillisecond);
    }
};

} // namespace bench
} // namespace tarn

#endif // TARN_BENCH_D3D_DRIVER_BENCH_H
