// The first software driver: textured, z-buffered triangles per second at 640 x 480 against
// a plain loop that fills the same pixels the same way (z test, masked texel, modulation)
// and against the same triangles drawn through bare OpenGL, and a frame of the scene-graph
// benchmark's 10,000-node scene on this driver against the same frame drawn through bare
// OpenGL. Without a GPU the OpenGL peer is Mesa's software rasterizer, kept to one thread
// (LP_NUM_THREADS=1 unless set otherwise); its name is the peer runs' label. Prints the ratios.
//
// The OpenGL peers need a display; set SDL_VIDEODRIVER=offscreen to run them headless.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bench/flatScene.h"
#include "bench/openGLBenchDevice.h"
#include "bench/ratioReporter.h"
#include "bench/sceneGraphBenchScene.h"
#include "bench/texturedScreenGrid.h"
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
BENCHMARK(BM_SoftwareTexturedTriangles)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Every pixel of the screen as the textured renderer writes it: the depth cleared, then per
// pixel a depth test and write, a masked texel and its channels scaled by a colour. No
// vertex is transformed or clipped and no triangle set up, so its ratio is an upper bound.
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
BENCHMARK(BM_PlainTexturedFill)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The same grid and checker through plain OpenGL 1.x calls at the same size: nearest texels
// modulated by the vertex colours, a depth test, no lighting.
void BM_BareOpenGLTexturedTriangles(benchmark::State& state)
{
    TarnwickDevice* device = createOpenGLBenchDevice(state, ScreenSize);
    if (!device)
        return;
    video::IVideoDriver* driver = device->getVideoDriver();
    std::vector<video::S3DVertex> vertices;
    std::vector<u16> indices;
    screenGrid(Columns, Rows, vertices, indices);
    std::vector<u32> texels;
    for (s32 y = 0; y < TextureSide; ++y)
        for (s32 x = 0; x < TextureSide; ++x)
            texels.push_back(checkerTexel(x, y).color);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TextureSide, TextureSide, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    for (auto _ : state) {
        driver->beginScene(false, true);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        for (GLenum matrix : {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE}) {
            glMatrixMode(matrix);
            glLoadIdentity();
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(video::S3DVertex), &vertices[0].Pos);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(video::S3DVertex), &vertices[0].Color);
        glTexCoordPointer(2, GL_FLOAT, sizeof(video::S3DVertex), &vertices[0].TCoords);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, indices.data());
        glFinish();
        driver->endScene();
    }
    state.counters["triangles"] = benchmark::Counter((f64)TriangleCount * (f64)state.iterations(),
                                                     benchmark::Counter::kIsRate);
    glDeleteTextures(1, &texture);
    device->drop();
}
BENCHMARK(BM_BareOpenGLTexturedTriangles)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_SceneFrameSoftware(benchmark::State& state)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    runSceneFrames(state, video::createSoftwareDriver({800, 600}, false, fileSystem, nullptr), fileSystem);
    fileSystem->drop();
}
BENCHMARK(BM_SceneFrameSoftware)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_SceneFrameBareOpenGL(benchmark::State& state)
{
    runBareOpenGLSceneFrames(state);
}
BENCHMARK(BM_SceneFrameBareOpenGL)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", "1", 0);
    return runWithRatios(argc, argv,
                         {{"BM_SoftwareTexturedTriangles", "BM_PlainTexturedFill",
                           "software textured triangles / plain textured fill without triangle set-up, upper bound"},
                          {"BM_SoftwareTexturedTriangles", "BM_BareOpenGLTexturedTriangles",
                           "software textured triangles / bare OpenGL, one thread"},
                          {"BM_SceneFrameSoftware", "BM_SceneFrameBareOpenGL",
                           "software driver scene frame / bare OpenGL scene frame, one thread"}});
}
