// Quads drawn per millisecond on OpenGL with a GLSL material whose callback sets a vec4
// and a mat4 for every quad, against the same quads, program and constants drawn through
// bare OpenGL, and against the same quads with the solid material. Without a GPU, OpenGL is
// Mesa's software rasterizer, kept to one thread (LP_NUM_THREADS=1 unless set otherwise).
// The first ratio line says what the engine adds to the same draws; the second, which
// compares different work, what the program and its constants cost per draw.
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <malloc.h>

#include <cstdlib>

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

// The tint and the offset matrix, both changing from quad to quad.
struct SQuadConstants
{
    void next()
    {
        Tint[0] = (f32)(Count % 256) / 255.0f;
        Offset[12] = (f32)(Count % 7) * 0.01f;
        ++Count;
    }

    f32 Tint[4] = {0.0f, 0.5f, 1.0f, 1.0f};
    f32 Offset[16] = {};
    u32 Count = 0;
};

// Sets the next constants for every quad.
class CQuadConstants : public video::IShaderConstantSetCallBack
{
public:
    void OnSetConstants(video::IMaterialRendererServices* services, s32 /*userData*/) override
    {
        Constants.next();
        services->setPixelShaderConstant("tint", Constants.Tint, 4);
        services->setVertexShaderConstant("offset", Constants.Offset, 16);
    }

    SQuadConstants Constants;
};

const video::S3DVertex QuadVertices[4] = {
    video::S3DVertex(-1, -1, 10, 0, 0, -1, video::SColor(0xFFFFFFFF), 0, 1),
    video::S3DVertex(1, -1, 10, 0, 0, -1, video::SColor(0xFFFFFFFF), 1, 1),
    video::S3DVertex(1, 1, 10, 0, 0, -1, video::SColor(0xFFFFFFFF), 1, 0),
    video::S3DVertex(-1, 1, 10, 0, 0, -1, video::SColor(0xFFFFFFFF), 0, 0)};
const u16 QuadIndices[6] = {0, 1, 2, 0, 2, 3};

core::matrix4 quadProjection()
{
    core::matrix4 projection;
    projection.buildProjectionMatrixPerspectiveFovLH(core::PI / 2.0f, 4.0f / 3.0f, 1.0f, 100.0f);
    return projection;
}

// Quad i's place on a 40-wide grid.
core::matrix4 quadWorld(u32 i)
{
    core::matrix4 world;
    world.setTranslation(core::vector3df((f32)(i % 40) * 0.5f - 10.0f, (f32)(i / 40) * 0.5f - 6.0f, 0.0f));
    return world;
}

void reportDraws(benchmark::State& state)
{
    state.counters["draws_per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * QUADS / 1000.0, benchmark::Counter::kIsRate);
}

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

    const core::matrix4 projection = quadProjection();
    runOpenGLFrames(state, [&]() {
        driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        driver->setTransform(video::ETS_PROJECTION, projection);
        for (u32 i = 0; i < QUADS; ++i) {
            driver->setTransform(video::ETS_WORLD, quadWorld(i));
            driver->setMaterial(material);
            driver->drawIndexedTriangleList(QuadVertices, 4, QuadIndices, 2);
        }
        driver->endScene();
    });
    reportDraws(state);
    device->drop();
}

void BM_GLSLQuads(benchmark::State& state)
{
    drawQuadFrames(state, true);
}
BENCHMARK(BM_GLSLQuads)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_SolidQuads(benchmark::State& state)
{
    drawQuadFrames(state, false);
}
BENCHMARK(BM_SolidQuads)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

GLuint compiledShader(GLenum type, const c8* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    return compiled ? shader : 0;
}

// The material's two shaders linked into a program, or 0.
GLuint linkedProgram()
{
    const GLuint vertex = compiledShader(GL_VERTEX_SHADER, VertexShader);
    const GLuint pixel = compiledShader(GL_FRAGMENT_SHADER, PixelShader);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, pixel);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(pixel);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (vertex && pixel && linked)
        return program;
    glDeleteProgram(program);
    return 0;
}

// The solid material's states, the quad's arrays as the driver gives them and the program.
void setBareQuadStates(GLuint program)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY})
        glEnableClientState(array);
    glVertexPointer(3, GL_FLOAT, sizeof(video::S3DVertex), &QuadVertices[0].Pos);
    glNormalPointer(GL_FLOAT, sizeof(video::S3DVertex), &QuadVertices[0].Normal);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(video::S3DVertex), &QuadVertices[0].Color);
    glTexCoordPointer(2, GL_FLOAT, sizeof(video::S3DVertex), &QuadVertices[0].TCoords);
    glUseProgram(program);
}

// The same quads, program and constants through plain OpenGL calls; the engine's device
// gives the window and clears and shows the frames.
void BM_BareOpenGLGLSLQuads(benchmark::State& state)
{
    TarnwickDevice* device = createOpenGLBenchDevice(state);
    if (!device)
        return;
    video::IVideoDriver* driver = device->getVideoDriver();
    const GLuint program = linkedProgram();
    if (!program) {
        state.SkipWithError("no GLSL program");
        device->drop();
        return;
    }
    const GLint tint = glGetUniformLocation(program, "tint");
    const GLint offset = glGetUniformLocation(program, "offset");
    const core::matrix4 projection = quadProjection();
    SQuadConstants constants;
    runOpenGLFrames(state, [&]() {
        driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        setBareQuadStates(program);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection.pointer());
        glMatrixMode(GL_MODELVIEW);
        for (u32 i = 0; i < QUADS; ++i) {
            glLoadMatrixf(quadWorld(i).pointer());
            constants.next();
            glUniform4fv(tint, 1, constants.Tint);
            glUniformMatrix4fv(offset, 1, GL_FALSE, constants.Offset);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, QuadIndices);
        }
        glUseProgram(0);
        driver->endScene();
    });
    reportDraws(state);
    glDeleteProgram(program);
    device->drop();
}
BENCHMARK(BM_BareOpenGLGLSLQuads)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", "1", 0);
    // With uniforms that change per draw, Mesa takes a few megabytes a frame and frees them at its
    // end. Freed memory stays with the program: given back to the system, it would be faulted in
    // again on the next frame, a third of a GLSL frame whose cost swings with the machine's load.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    return bench::runWithRatios(
        argc, argv,
        {{"BM_GLSLQuads", "BM_BareOpenGLGLSLQuads", "GLSL quads / bare OpenGL GLSL quads, one thread"},
         {"BM_GLSLQuads", "BM_SolidQuads", "GLSL quads / solid quads, the program's cost (not the same work)"}});
}
