// The draw calls the driver makes, counted by this program's own glDrawArrays and
// glDrawElements, which take the place of the library's for the driver linked in (Linux).
#include "tests/engine/video/opengl/openGLTestSupport.h"

#include <dlfcn.h>

#include "engine/video/opengl/COpenGLDriver.h"
#include "engine/video/opengl/openGLHeaders.h"

namespace {

tarn::u32 DrawCalls = 0;

template <typename Function>
Function libraryFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static const auto draw = libraryFunction<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    ++DrawCalls;
    draw(mode, first, count);
}

extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    static const auto draw = libraryFunction<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    ++DrawCalls;
    draw(mode, count, type, indices);
}

namespace tarn {
namespace video {
namespace test {
namespace {

const SColor Red(255, 255, 0, 0);
const SColor Green(255, 0, 255, 0);
const SColor White(255, 255, 255, 255);

// Images of one texture and colour, a batch of its glyphs among them, go in one call; a
// rectangle, another colour's blending or a clip rectangle begin another run.
TEST_F(OpenGLDriverTest, QuadsOfOneTextureAndStatesAreOneDrawCall)
{
    ITexture* glyphs = solidTexture("glyphs", Green);
    ASSERT_NE(nullptr, glyphs);
    const core::rect<s32> source(0, 0, 2, 2);
    core::array<core::rect<s32>> sourceRects;
    sourceRects.push_back(source);
    core::array<s32> indices;
    for (s32 i = 0; i < 30; ++i)
        indices.push_back(0);
    const core::rect<s32> clip(0, 0, 32, 64);
    COpenGLDriver* driver = static_cast<COpenGLDriver*>(Driver);

    Driver->beginScene(true, true, ClearBlue);
    DrawCalls = 0;
    for (s32 i = 0; i < 32; ++i)
        Driver->draw2DImage(glyphs, core::position2d<s32>(i * 2, 0), source);
    driver->draw2DImageBatchFast(glyphs, core::position2d<s32>(0, 4), sourceRects, indices);
    driver->flush2DQuads();
    EXPECT_EQ(1u, DrawCalls);

    DrawCalls = 0;
    Driver->draw2DRectangle(Red, core::rect<s32>(0, 8, 64, 12));
    Driver->draw2DRectangle(Red, core::rect<s32>(0, 12, 64, 16));
    Driver->draw2DImage(glyphs, core::position2d<s32>(0, 20), source);
    Driver->draw2DImage(glyphs, core::position2d<s32>(0, 24), source, nullptr, SColor(128, 255, 255, 255));
    driver->draw2DImageBatchFast(glyphs, core::position2d<s32>(0, 28), sourceRects, indices, &clip);
    IImage* shot = finishFrame();
    EXPECT_EQ(4u, DrawCalls);
    ASSERT_NE(nullptr, shot);
    EXPECT_TRUE(colorNear(Green, framePixel(shot, 63, 1)));
    EXPECT_TRUE(colorNear(Green, framePixel(shot, 59, 5)));
    EXPECT_TRUE(colorNear(ClearBlue, framePixel(shot, 61, 5)));
    EXPECT_TRUE(colorNear(Red, framePixel(shot, 30, 14)));
    EXPECT_TRUE(colorNear(Green, framePixel(shot, 31, 29)));
    EXPECT_TRUE(colorNear(ClearBlue, framePixel(shot, 33, 29)));
    shot->drop();
}

// Quads that wait for their run are drawn before any other drawing and before a read-back,
// in the order they were given.
TEST_F(OpenGLDriverTest, Waiting2DQuadsAreDrawnBeforeOtherWork)
{
    Driver->beginScene(true, true, ClearBlue);
    Driver->draw2DRectangle(Red, core::rect<s32>(0, 0, 64, 64));
    SMaterial plain;
    plain.Lighting = false;
    plain.ZBuffer = 0;
    plain.BackfaceCulling = false;
    Driver->setMaterial(plain);
    set3DView();
    drawQuad(5.0f, 10.0f, White);
    Driver->draw2DRectangle(Green, core::rect<s32>(0, 0, 16, 16));
    IImage* shot = Driver->createScreenShot();
    Driver->endScene();
    ASSERT_NE(nullptr, shot);
    EXPECT_TRUE(colorNear(Green, framePixel(shot, 8, 8)));
    EXPECT_TRUE(colorNear(Red, framePixel(shot, 20, 50)));
    EXPECT_TRUE(colorNear(White, framePixel(shot, 32, 32)));
    shot->drop();
}

// A texture removed from the driver while its quads wait is drawn with them, then let go.
TEST_F(OpenGLDriverTest, ATextureRemovedWhileItsQuadsWaitIsDrawnWithThem)
{
    ITexture* red = solidTexture("red", Red);
    ASSERT_NE(nullptr, red);
    Driver->beginScene(true, true, ClearBlue);
    Driver->draw2DImage(red, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 8, 8));
    Driver->removeTexture(red);
    ITexture* green = solidTexture("green", Green);
    ASSERT_NE(nullptr, green);
    Driver->draw2DImage(green, core::position2d<s32>(16, 0), core::rect<s32>(0, 0, 8, 8));
    IImage* shot = finishFrame();
    ASSERT_NE(nullptr, shot);
    EXPECT_TRUE(colorNear(Red, framePixel(shot, 4, 4)));
    EXPECT_TRUE(colorNear(Green, framePixel(shot, 20, 4)));
    shot->drop();
}

} // namespace
} // namespace test
} // namespace video
} // namespace tarn
