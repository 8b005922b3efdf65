// The OpenGL driver's 2D drawing as overlays use it: a frame of 500 translucent rectangles, each
// followed by eight glyphs of a font texture (texturing goes off for each rectangle and on again
// for its glyphs), against the batched limit in bare OpenGL: each run of quads with the same
// states (a rectangle, an overlay's glyphs) streamed from memory in one glDrawArrays. Both run
// on a 32-bit window on one thread of Mesa's rasterizer (LP_NUM_THREADS=1 unless set otherwise)
// and wait at every frame until it is drawn.
//
// The benchmarks need a display; set SDL_VIDEODRIVER=offscreen to run them headless.
#include <benchmark/benchmark.h>

#include "bench/openGLBenchDevice.h"
#include "bench/ratioReporter.h"
#include "engine/video/IImage.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

using namespace tarn;

namespace {

const s32 Overlays = 500;
const s32 GlyphsPerOverlay = 8;
const s32 GlyphSize = 12;
const s32 TextureSize = 256;
const core::dimension2d<s32> ScreenSize(800, 600);

// The upper-left corner of an overlay, spread over the screen.
core::position2d<s32> overlayCorner(s32 overlay)
{
    return core::position2d<s32>((overlay * 37) % (ScreenSize.Width - 120), (overlay * 53) % (ScreenSize.Height - 30));
}

// A glyph's square of the font texture.
core::rect<s32> glyphSource(s32 glyph)
{
    const s32 perRow = TextureSize / GlyphSize;
    const core::position2d<s32> corner((glyph % perRow) * GlyphSize, (glyph / perRow) * GlyphSize);
    return core::rect<s32>(corner, core::dimension2d<s32>(GlyphSize, GlyphSize));
}

video::ITexture* makeFontTexture(video::IVideoDriver* driver)
{
    video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(TextureSize, TextureSize));
    if (!image)
        return nullptr;
    for (s32 y = 0; y < TextureSize; ++y)
        for (s32 x = 0; x < TextureSize; ++x)
            image->setPixel(x, y, video::SColor(((x ^ y) & 4) ? 255 : 0, 255, 255, 255));
    video::ITexture* texture = driver->addTexture("bench-font", image);
    image->drop();
    return texture;
}

// The OpenGL device with the font texture; a null Driver when there is no device.
struct SFontDevice
{
    explicit SFontDevice(benchmark::State& state)
        : Device(createOpenGLBenchDevice(state, ScreenSize, 32)), Driver(Device ? Device->getVideoDriver() : nullptr),
          Font(Driver ? makeFontTexture(Driver) : nullptr)
    {
    }
    ~SFontDevice()
    {
        if (Device)
            Device->drop();
    }
    SFontDevice(const SFontDevice&) = delete;
    SFontDevice& operator=(const SFontDevice&) = delete;

    TarnwickDevice* Device;
    video::IVideoDriver* Driver;
    video::ITexture* Font;
};

void BM_Overlays2DDriver(benchmark::State& state)
{
    const SFontDevice drawing(state);
    if (!drawing.Driver)
        return;
    const video::SColor background(0x80, 0x40, 0x40, 0x80);
    const video::SColor ink(0xFF, 0xFF, 0xFF, 0x00);
    const core::dimension2d<s32> backgroundSize(GlyphsPerOverlay * GlyphSize, GlyphSize);
    runOpenGLFrames(state, [&] {
        for (s32 overlay = 0; overlay < Overlays; ++overlay) {
            const core::position2d<s32> corner = overlayCorner(overlay);
            drawing.Driver->draw2DRectangle(background, core::rect<s32>(corner, backgroundSize));
            for (s32 glyph = 0; glyph < GlyphsPerOverlay; ++glyph) {
                const core::position2d<s32> pen(corner.X + glyph * GlyphSize, corner.Y);
                drawing.Driver->draw2DImage(drawing.Font, pen, glyphSource(overlay + glyph), nullptr, ink, true);
            }
        }
    });
}
BENCHMARK(BM_Overlays2DDriver)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The corners of a quad clockwise from the upper left, and where source is given its texture
// coordinates, appended to the arrays.
void addBareQuad(s32 x, s32 y, s32 size, const core::rect<s32>* source, std::vector<GLfloat>& positions,
                 std::vector<GLfloat>& texCoords)
{
    const GLfloat scale = 1.0f / TextureSize;
    const s32 cornersX[4] = {0, 1, 1, 0};
    const s32 cornersY[4] = {0, 0, 1, 1};
    for (u32 corner = 0; corner < 4; ++corner) {
        positions.push_back((GLfloat)(x + cornersX[corner] * size));
        positions.push_back((GLfloat)(y + cornersY[corner] * GlyphSize));
        if (source) {
            texCoords.push_back((source->UpperLeftCorner.X + cornersX[corner] * GlyphSize) * scale);
            texCoords.push_back((source->UpperLeftCorner.Y + cornersY[corner] * GlyphSize) * scale);
        }
    }
}

// The quads of one run of states in one call.
void drawBareRun(const std::vector<GLfloat>& positions, const std::vector<GLfloat>& texCoords)
{
    if (!texCoords.empty())
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, positions.data());
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(positions.size() / 2));
}

// The limit: each run of quads with the same states (an overlay's rectangle, then its glyphs)
// streamed from memory in one call.
void BM_Overlays2DBareOpenGL(benchmark::State& state)
{
    const SFontDevice drawing(state);
    if (!drawing.Driver)
        return;
    // The driver's own 2D state, then plain GL: pixel projection, blending, the font bound.
    drawing.Driver->draw2DImage(drawing.Font, core::position2d<s32>(0, 0), glyphSource(0), nullptr,
                                video::SColor(0xFFFFFFFF), true);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    std::vector<GLfloat> positions;
    std::vector<GLfloat> texCoords;
    runOpenGLFrames(state, [&] {
        for (s32 overlay = 0; overlay < Overlays; ++overlay) {
            const core::position2d<s32> corner = overlayCorner(overlay);
            glDisable(GL_TEXTURE_2D);
            glColor4ub(0x40, 0x40, 0x80, 0x80);
            positions.clear();
            texCoords.clear();
            addBareQuad(corner.X, corner.Y, GlyphsPerOverlay * GlyphSize, nullptr, positions, texCoords);
            drawBareRun(positions, texCoords);
            glEnable(GL_TEXTURE_2D);
            glColor4ub(0xFF, 0xFF, 0x00, 0xFF);
            positions.clear();
            for (s32 glyph = 0; glyph < GlyphsPerOverlay; ++glyph) {
                const core::rect<s32> source = glyphSource(overlay + glyph);
                addBareQuad(corner.X + glyph * GlyphSize, corner.Y, GlyphSize, &source, positions, texCoords);
            }
            drawBareRun(positions, texCoords);
        }
    });
}
BENCHMARK(BM_Overlays2DBareOpenGL)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", "1", 0);
    return bench::runWithRatios(argc, argv,
                                {{"BM_Overlays2DDriver", "BM_Overlays2DBareOpenGL", "OpenGL 2D overlays/batched bare OpenGL"}});
}
