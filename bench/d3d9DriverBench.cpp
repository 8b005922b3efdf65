// The Direct3D 9 driver (Windows, run under wine): textured triangles and 2D images drawn
// per ms through the driver, each beside the same draws made straight on its Direct3D
// device with the states the driver set, and the grid normal-mapped under two lights beside
// the plain textured one. Prints the three ratios.
#include <d3d9.h>

#include "bench/d3dDriverBench.h"
#include "engine/video/SLight.h"

using namespace tarn;
using namespace tarn::bench;

namespace {

struct SBenchScene : SD3DBenchScene<IDirect3DDevice9>
{
    SBenchScene()
        : SD3DBenchScene(video::DRIVER_DIRECT3D9,
                         [](const video::SExposedVideoData& data) { return data.D3D9.D3DDev9; })
    {
        if (!Device)
            return;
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

    video::SMaterial NormalMapped;
    std::vector<video::S3DVertexTangents> TangentVertices;
};

// Made by main before the benchmarks run and destroyed after them.
SBenchScene* TheScene = nullptr;

void BM_D3D9DriverNormalMappedTriangles(benchmark::State& state)
{
    SBenchScene& s = *TheScene;
    s.runFrames(state, "triangles_per_ms", D3DBenchTriangleCount, [&s] {
        s.Driver->setMaterial(s.NormalMapped);
        s.Driver->drawVertexPrimitiveList(s.TangentVertices.data(), (u32)s.TangentVertices.size(), s.Indices.data(),
                                          D3DBenchTriangleCount, video::EVT_TANGENTS, video::EPT_TRIANGLES);
    });
}

BENCHMARK(BM_D3D9DriverNormalMappedTriangles)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    TheScene = new SBenchScene();
    const int result = TheScene->runWithDriverRatios(
        argc, argv, "D3D9",
        {{"BM_D3D9DriverNormalMappedTriangles", "BM_D3D9DriverTexturedTriangles",
          "normal-mapped / textured triangles, driver, the normal map's cost (not the same work)"}});
    delete TheScene;
    return result;
}
