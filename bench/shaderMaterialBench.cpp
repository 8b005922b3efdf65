// Quads drawn per millisecond on OpenGL with a GLSL material whose callback sets a vec4
// and a mat4 for every quad, against the same quads with the solid material. The closing
// ratio line says what the program and its constants cost per draw.
#include <benchmark/benchmark.h>

#include "bench/openGLBenchDevice.h"
#include "bench/ratioReporter.h"
#include "engine/video/IGPUProgrammingServices.h"
#include "engine/video/IVideoDriver.h"

using namespace tarn;

namespace {

const u32 QUADS = 1000;

const c8* const VertexShader = "uniform mat4 offset;\n"
                               "void main() { gl_Position = ftransform() + offset[3]; }\n";
const c8* const PixelShader = "uniform vec4 tint;\n"
                              "void main() { gl_FragColor = tint; }\n";

// Sets the tint and the offset matrix, both changing from quad to quad.
class CQuadConstants : public video::IShaderConstantSetCallBack
{
public:
    void OnSetConstants(video::IMaterialRendererServices* services, s32 /*userData*/) override
    {
        Tint[0] = (f32)(Count % 256) / 255.0f;
        Offset[12] = (f32)(Count % 7) * 0.01f;
        ++Count;
        services->setPixelShaderConstant("tint", Tint, 4);
        services->setVertexShaderConstant("offset", Offset, 16);
    }

    f32 Tint[4] = {0.0f, 0.5f, 1.0f, 1.0f};
    f32 Offset[16] = {};
    u32 Count = 0;
};

void drawQuadFrames(benchmark::State& state, bool withShader)
{
    TarnwickDevice* device = createOpenGLBenchDevice(state);
    if (!device)
        return;
    video::IVideoDriver* driver = device->getVideoDriver();
    video::SMaterial material;
    material.Lighting = false;
    material.BackfaceCulling = false;
    if (withShader) {
        CQuadConstants* constants = new CQuadConstants();
        material.MaterialType = (u32)driver->getGPUProgrammingServices()->addHighLevelShaderMaterial(
            VertexShader, "main", 0, PixelShader, "main", 0, constants);
        constants->drop();
        if ((s32)material.MaterialType < 0) {
            state.SkipWithError("no GLSL material");
            device->drop();
            return;
        }
    }

    const video::S3DVertex vertices[4] = {
        video::S3DVertex(-1, -1, 10, 0, 0, -1, video::SColor(0xFFFFFFFF), 0, 1),
        video::S3DVertex(1, -1, 10, 0, 0, -1, video::SColor(0xFFFFFFFF), 1, 1),
        video::S3DVertex(1, 1, 10, 0, 0, -1, video::SColor(0xFFFFFFFF), 1, 0),
        video::S3DVertex(-1, 1, 10, 0, 0, -1, video::SColor(0xFFFFFFFF), 0, 0)};
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    core::matrix4 projection;
    projection.buildProjectionMatrixPerspectiveFovLH(core::PI / 2.0f, 4.0f / 3.0f, 1.0f, 100.0f);

    for (auto _ : state) {
        driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        driver->setTransform(video::ETS_PROJECTION, projection);
        for (u32 i = 0; i < QUADS; ++i) {
            core::matrix4 world;
            world.setTranslation(core::vector3df((f32)(i % 40) * 0.5f - 10.0f, (f32)(i / 40) * 0.5f - 6.0f, 0.0f));
            driver->setTransform(video::ETS_WORLD, world);
            driver->setMaterial(material);
            driver->drawIndexedTriangleList(vertices, 4, indices, 2);
        }
        driver->endScene();
    }
    state.counters["draws_per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * QUADS / 1000.0, benchmark::Counter::kIsRate);
    device->drop();
}

void BM_GLSLQuads(benchmark::State& state)
{
    drawQuadFrames(state, true);
}
BENCHMARK(BM_GLSLQuads)->Unit(benchmark::kMillisecond);

void BM_SolidQuads(benchmark::State& state)
{
    drawQuadFrames(state, false);
}
BENCHMARK(BM_SolidQuads)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_GLSLQuads", "BM_SolidQuads", "GLSL quads / solid quads");
    benchmark::Shutdown();
    return 0;
}
