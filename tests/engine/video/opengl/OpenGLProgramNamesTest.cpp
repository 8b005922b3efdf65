// The ARB program objects the driver keeps, counted through GL itself (Linux: the entry
// point comes from SDL).
#include "tests/engine/video/opengl/openGLTestSupport.h"

#include <SDL.h>

#include "engine/video/opengl/openGLHeaders.h"

namespace tarn {
namespace video {
namespace test {
namespace {

u32 countProgramObjects()
{
    const auto isProgram = reinterpret_cast<PFNGLISPROGRAMARBPROC>(SDL_GL_GetProcAddress("glIsProgramARB"));
    if (!isProgram)
        return 0;
    u32 programs = 0;
    for (GLuint name = 1; name < 1024; ++name) {
        if (isProgram(name))
            ++programs;
    }
    return programs;
}

// The normal-map and parallax families compile one vertex and one fragment program each,
// shared by their three types; a user material that fails takes its programs along.
TEST_F(OpenGLDriverTest, BuiltInFamiliesShareOneProgramPairEach)
{
    EXPECT_EQ(4u, countProgramObjects());
    EXPECT_EQ(-1, Driver->getGPUProgrammingServices()->addShaderMaterial(
                      "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n", "!!ARBfp1.0\nBOGUS;\nEND\n"));
    EXPECT_EQ(4u, countProgramObjects());
}

} // namespace
} // namespace test
} // namespace video
} // namespace tarn
