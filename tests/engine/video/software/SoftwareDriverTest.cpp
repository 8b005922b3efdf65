// The first software driver's state: render targets and viewport, renderer selection,
// refusals of foreign textures, frames, resizing, 2D drawing and life without back buffer.
#include "tests/engine/video/software/softwareDriverTestSupport.h"

#include <algorithm>
#include <cstring>

#include "engine/video/software/CSoftwareTexture.h"
#include "engine/video/software/softwareDriverFactories.h"
#include "tests/engine/video/logRecorder.h"

namespace tarn {
namespace video {
namespace test {
namespace {

const c8* const ForeignTexture = "Fatal Error: Tried to set a texture not owned by this driver.";

// A texture of another driver.
class CForeignTexture : public ITexture
{
public:
    CForeignTexture() : ITexture("foreign"), Size(4, 4) {}
    void* lock(bool) override { return nullptr; }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    E_DRIVER_TYPE getDriverType() const override { return DRIVER_OPENGL; }
    E_COLOR_FORMAT getColorFormat() const override { return ECF_A8R8G8B8; }
    u32 getPitch() const override { return 16; }
    void regenerateMipMapLevels() override {}

private:
    core::dimension2d<s32> Size;
};

CImage* noBackBuffer(const core::dimension2d<s32>&)
{
    return nullptr;
}

TEST_F(SoftwareDriverTest, StartsDrawingIntoTheWholeBackBuffer)
{
    IVideoDriver* made = createSoftwareDriver({640, 480}, false, FileSystem, &Presenter);
    ASSERT_NE(made, nullptr);
    CSoftwareDriver* driver = static_cast<CSoftwareDriver*>(made);
    EXPECT_EQ(driver->getDriverType(), DRIVER_SOFTWARE);
    EXPECT_STREQ(driver->getName(), L"Tarnwick Software Device 1.0");
    EXPECT_EQ(driver->getColorFormat(), ECF_A1R5G5B5);
    EXPECT_EQ(driver->getMaximalPrimitiveCount(), 8388608u);
    EXPECT_EQ(driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(640, 480));
    EXPECT_EQ(driver->getViewPort(), core::rect<s32>(0, 0, 640, 480));
    EXPECT_EQ(driver->getViewPortSize(), core::dimension2d<s32>(640, 480));
    EXPECT_EQ(driver->getRender2DTranslation(), core::position2d<s32>(320, 240));
    EXPECT_EQ(driver->getTriangleRendererType(), ETR_GOURAUD);
    EXPECT_EQ(driver->getMaterialRendererCount(), 0u);
    EXPECT_EQ(driver->getMaterialRenderer(0), nullptr);
    // The presenter is given the back buffer itself.
    EXPECT_TRUE(driver->endScene());
    EXPECT_NE(Presenter.Image, nullptr);
    if (Presenter.Image) {
        const std::vector<u16> words = wordsOf(Presenter.Image);
        EXPECT_EQ(std::count(words.begin(), words.end(), 0), 640 * 480) << "the back buffer starts black";
    }
    driver->drop();
}

TEST_F(SoftwareDriverTest, ViewportIsClippedToTheTargetAndCentresThe3DView)
{
    create();
    struct SCase
    {
        core::rect<s32> Asked;
        core::rect<s32> Viewport;
        core::position2d<s32> Translation;
    };
    const SCase cases[] = {
        {core::rect<s32>(-10, 20, 700, 100), core::rect<s32>(0, 20, 640, 100), core::position2d<s32>(320, 60)},
        {core::rect<s32>(0, 0, 100, 81), core::rect<s32>(0, 0, 100, 81), core::position2d<s32>(50, 41)},
        {core::rect<s32>(50, 600, 40, 700), core::rect<s32>(40, 480, 40, 480), core::position2d<s32>(40, 480)},
    };
    for (const SCase& c : cases) {
        Driver->setViewPort(c.Asked);
        EXPECT_EQ(Driver->getViewPort(), c.Viewport);
        EXPECT_EQ(Driver->getViewPortSize(),
                  core::dimension2d<s32>(c.Viewport.getWidth(), c.Viewport.getHeight()));
        EXPECT_EQ(Driver->getRender2DTranslation(), c.Translation);
    }
}

TEST_F(SoftwareDriverTest, ResizingMakesOddSidesEven)
{
    create();
    struct SCase
    {
        core::dimension2d<s32> Asked;
        core::dimension2d<s32> Made;
    };
    const SCase cases[] = {{{801, 600}, {802, 600}}, {{320, 241}, {320, 242}}, {{320, 242}, {320, 242}}};
    for (const SCase& c : cases) {
        Driver->handleResize(c.Asked);
        EXPECT_EQ(Driver->getScreenSize(), c.Made);
        IImage* shot = Driver->createScreenShot();
        EXPECT_EQ(shot->getDimension(), c.Made);
        shot->drop();
        EXPECT_EQ(Driver->getViewPort(), core::rect<s32>(0, 0, c.Made.Width, c.Made.Height));
        EXPECT_EQ(Driver->getCurrentRenderTargetSize(), c.Made);
    }
}

TEST_F(SoftwareDriverTest, SelectsTheRendererFromTextureAndMaterial)
{
    create();
    ITexture* texture = solidTexture("t", SColor(255, 255, 255, 255));
    struct SCase
    {
        bool Textured;
        bool Gouraud;
        bool Wireframe;
        E_MATERIAL_TYPE Type;
        u8 DepthTest;
        bool DepthWrite;
        E_TRIANGLE_RENDERER Expected;
    };
    const SCase cases[] = {
        {false, false, false, EMT_SOLID, 1, true, ETR_FLAT},
        {false, false, true, EMT_SOLID, 1, true, ETR_FLAT_WIRE},
        {false, true, false, EMT_SOLID, 1, true, ETR_GOURAUD},
        {false, true, true, EMT_SOLID, 1, true, ETR_GOURAUD_WIRE},
        {true, false, false, EMT_SOLID, 1, true, ETR_TEXTURE_FLAT},
        {true, false, true, EMT_SOLID, 1, true, ETR_TEXTURE_FLAT_WIRE},
        {true, true, false, EMT_SOLID, 1, true, ETR_TEXTURE_GOURAUD},
        {true, true, true, EMT_SOLID, 1, true, ETR_TEXTURE_GOURAUD_WIRE},
        {true, true, false, EMT_TRANSPARENT_ADD_COLOR, 1, true, ETR_TEXTURE_GOURAUD_ADD},
        {true, true, false, EMT_TRANSPARENT_ALPHA_CHANNEL, 1, true, ETR_TEXTURE_GOURAUD_ADD},
        {true, true, true, EMT_TRANSPARENT_ALPHA_CHANNEL, 1, true, ETR_TEXTURE_GOURAUD_WIRE},
        {true, true, false, EMT_TRANSPARENT_VERTEX_ALPHA, 0, false, ETR_TEXTURE_GOURAUD_ADD},
        {true, true, false, EMT_TRANSPARENT_ALPHA_CHANNEL_REF, 1, true, ETR_TEXTURE_GOURAUD},
        {true, true, false, EMT_SOLID, 0, false, ETR_TEXTURE_GOURAUD_NOZ},
        {true, true, false, EMT_SOLID, 0, true, ETR_TEXTURE_GOURAUD},
        {true, true, false, EMT_SOLID, 1, false, ETR_TEXTURE_GOURAUD},
        {false, true, false, EMT_SOLID, 0, false, ETR_GOURAUD},
    };
    for (const SCase& c : cases) {
        SMaterial material;
        material.setTexture(0, c.Textured ? texture : nullptr);
        material.GouraudShading = c.Gouraud;
        material.Wireframe = c.Wireframe;
        material.MaterialType = c.Type;
        material.ZBuffer = c.DepthTest;
        material.ZWriteEnable = c.DepthWrite;
        Driver->setMaterial(material);
        EXPECT_EQ(Driver->getTriangleRendererType(), c.Expected) << &c - cases;
    }
}

TEST_F(SoftwareDriverTest, ForeignTexturesAreRefusedAndChangeNothing)
{
    create();
    tarn::testing::CLogRecorder log;
    CForeignTexture* foreign = new CForeignTexture();
    ITexture* own = solidTexture("own", SColor(255, 255, 0, 0));
    SMaterial material;
    material.setTexture(0, own);
    Driver->setMaterial(material);
    ASSERT_EQ(Driver->getTriangleRendererType(), ETR_TEXTURE_GOURAUD);

    SMaterial foreignMaterial;
    foreignMaterial.setTexture(0, foreign);
    foreignMaterial.Wireframe = true;
    Driver->setMaterial(foreignMaterial);
    EXPECT_EQ(Driver->getTriangleRendererType(), ETR_TEXTURE_GOURAUD);
    EXPECT_FALSE(Driver->setTexture(foreign));
    EXPECT_FALSE(Driver->setRenderTarget(foreign));
    EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(640, 480));
    Driver->draw2DImage(foreign, core::position2d<s32>(0, 0));
    EXPECT_EQ(log.Lines, std::vector<std::string>({ForeignTexture, ForeignTexture, ForeignTexture,
                                                   "Fatal Error: Tried to copy from a surface not owned by this "
                                                   "driver."}));
    for (E_LOG_LEVEL level : log.Levels)
        EXPECT_EQ(level, LOG_ERROR);
    foreign->drop();
}

TEST_F(SoftwareDriverTest, FeaturesAreRenderTargetsAndNonSquareTexturesOnly)
{
    create();
    EXPECT_TRUE(Driver->queryFeature(EVDF_RENDER_TO_TARGET));
    EXPECT_TRUE(Driver->queryFeature(EVDF_TEXTURE_NSQUARE));
    EXPECT_FALSE(Driver->queryFeature(EVDF_MULTITEXTURE));
    EXPECT_FALSE(Driver->queryFeature(EVDF_TEXTURE_NPOT));
    Driver->disableFeature(EVDF_RENDER_TO_TARGET);
    EXPECT_FALSE(Driver->queryFeature(EVDF_RENDER_TO_TARGET));
}

TEST_F(SoftwareDriverTest, FramesFillTheBackBufferAndPresentIt)
{
    create({16, 8});
    core::rect<s32> source(0, 0, 8, 8);
    int window = 0;
    EXPECT_TRUE(Driver->beginScene(true, true, SColor(255, 255, 0, 0), &window, &source));
    EXPECT_EQ(countOtherThan(0xFC00), 0);
    EXPECT_TRUE(Driver->endScene());
    EXPECT_EQ(Presenter.Presents, 1);
    EXPECT_EQ(Presenter.WindowId, reinterpret_cast<uintptr_t>(&window));
    EXPECT_EQ(Presenter.SourceRect, &source);
    ASSERT_NE(Presenter.Image, nullptr);
    EXPECT_EQ(Presenter.Image->getColorFormat(), ECF_A1R5G5B5);
    EXPECT_EQ(Presenter.Image->getDimension(), core::dimension2d<s32>(16, 8));

    // Without back-buffer clear the picture stays.
    Driver->beginScene(false, true, SColor(255, 0, 0, 255));
    EXPECT_EQ(countOtherThan(0xFC00), 0);
}

TEST_F(SoftwareDriverTest, ATextureTargetIsClearedBySetRenderTargetAndNotByBeginScene)
{
    create({16, 16});
    ITexture* target = Driver->addRenderTargetTexture({8, 8});
    ASSERT_NE(target, nullptr);
    EXPECT_STREQ(target->getName().c_str(), "rt");
    EXPECT_TRUE(target->isRenderTarget());
    EXPECT_TRUE(Driver->setRenderTarget(target, true, true, SColor(255, 0, 255, 0)));
    EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(8, 8));
    EXPECT_EQ(Driver->getViewPort(), core::rect<s32>(0, 0, 8, 8));

    Driver->beginScene(true, true, SColor(255, 255, 0, 0));
    EXPECT_EQ(countOtherThan(0xFC00), 0);
    const u16* texels = static_cast<const u16*>(target->lock());
    EXPECT_EQ(texels[0], 0x83E0);
    EXPECT_EQ(texels[63], 0x83E0);
    target->unlock();

    // Pixels go into the back buffer whatever the target.
    Driver->drawPixel(3, 2, SColor(255, 0, 0, 255));
    EXPECT_EQ(backBufferWord(3, 2), 0x801F);

    EXPECT_TRUE(Driver->setRenderTarget(nullptr, false, false));
    EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(16, 16));
}

TEST_F(SoftwareDriverTest, APictureDrawnIntoANonPowerOfTwoTargetShowsInItsImage)
{
    create({64, 64});
    set3DView();
    ITexture* target = Driver->addRenderTargetTexture({48, 20}, "picture");
    ASSERT_EQ(static_cast<CSoftwareTexture*>(target)->getTexture()->getDimension(), core::dimension2d<s32>(64, 32));
    Driver->setRenderTarget(target, true, true, SColor(255, 0, 0, 0));
    Driver->draw2DRectangle(SColor(255, 255, 0, 0), core::rect<s32>(0, 0, 32, 32));
    Driver->setRenderTarget(nullptr, true, true, SColor(255, 0, 0, 0));

    // The left half of the picture is red in the unscaled image and in a 2D copy of it.
    const u16* texels = static_cast<const u16*>(target->lock());
    EXPECT_EQ(texels[0], 0xFC00);
    EXPECT_EQ(texels[19 * 48 + 23], 0xFC00);
    EXPECT_EQ(texels[19 * 48 + 24], 0x8000);
    target->unlock();
    Driver->draw2DImage(target, core::position2d<s32>(0, 0));
    EXPECT_EQ(backBufferWord(10, 10), 0xFC00);
    EXPECT_EQ(backBufferWord(30, 10), 0x8000);
}

TEST_F(SoftwareDriverTest, ANonPowerOfTwoTargetShowsItsPictureWhileItIsStillTheTarget)
{
    create({64, 64});
    ITexture* target = Driver->addRenderTargetTexture({48, 20}, "picture");
    CImage* drawnInto = static_cast<CSoftwareTexture*>(target)->getTexture();
    Driver->setRenderTarget(target, true, true, SColor(255, 0, 0, 0));
    Driver->setRenderTarget(nullptr, false, false);

    // Locked while still the target: the red half drawn since shows.
    Driver->setRenderTarget(target, false, false);
    Driver->draw2DRectangle(SColor(255, 255, 0, 0), core::rect<s32>(0, 0, 32, 32));
    const u16* texels = static_cast<const u16*>(target->lock());
    EXPECT_EQ(texels[0], 0xFC00);
    EXPECT_EQ(texels[19 * 48 + 24], 0x8000);
    target->unlock();

    // Drawn while still the target: a blue corner copied to the right comes out blue.
    Driver->draw2DRectangle(SColor(255, 0, 0, 255), core::rect<s32>(0, 0, 16, 16));
    Driver->draw2DImage(target, core::position2d<s32>(40, 0), core::rect<s32>(0, 0, 8, 8));
    EXPECT_EQ(static_cast<const u16*>(drawnInto->lock())[40], 0x801F);
    drawnInto->unlock();
}

TEST_F(SoftwareDriverTest, ImagesAreCopiedPlainlyOrBlendedByTheirAlpha)
{
    create({8, 8});
    // Left texel opaque red, right texel transparent black: blended, it keeps the
    // background's colour.
    CImage* image = new CImage(ECF_A8R8G8B8, {2, 1});
    image->setPixel(0, 0, SColor(255, 255, 0, 0));
    image->setPixel(1, 0, SColor(0, 0, 0, 0));
    ITexture* texture = Driver->addTexture("pair", image);
    image->drop();

    struct SCase
    {
        bool UseAlpha;
        u16 Right;
    };
    const SCase cases[] = {{false, 0x0000}, {true, 0x03E0}};
    for (const SCase& c : cases) {
        Driver->beginScene(true, true, SColor(255, 0, 255, 0));
        Driver->draw2DImage(texture, core::position2d<s32>(2, 3), core::rect<s32>(0, 0, 2, 1), nullptr,
                            SColor(255, 255, 255, 255), c.UseAlpha);
        EXPECT_EQ(backBufferWord(2, 3), 0xFC00) << c.UseAlpha;
        EXPECT_EQ(backBufferWord(3, 3), c.Right) << c.UseAlpha;
        EXPECT_EQ(backBufferWord(4, 3), 0x83E0) << c.UseAlpha;
    }
}

// Clearing and blending leave see-through pixels in the back buffer; a picture of the screen
// has none.
TEST_F(SoftwareDriverTest, TheScreenShotIsTheBackBufferMadeOpaque)
{
    create({16, 16});
    set3DView();
    SMaterial material;
    material.BackfaceCulling = false;
    Driver->setMaterial(material);
    Driver->beginScene(true, true, SColor(0, 0, 0, 255));
    // The quad covers the middle 8 x 8 pixels; the rectangle crosses its corner.
    drawQuad(2.0f, 4.0f);
    Driver->draw2DRectangle(SColor(128, 255, 0, 0), core::rect<s32>(2, 2, 6, 6));
    const SScreenShotComparison comparison = compareScreenShot(Driver);
    EXPECT_GT(comparison.SeeThroughDrawn, 16);
    EXPECT_LT(comparison.SeeThroughDrawn, 16 * 16 - 16) << "the quad is drawn opaque";
    EXPECT_EQ(comparison.Differing, 0);
}

TEST_F(SoftwareDriverTest, RectanglesAreClippedAndLinesDrawn)
{
    create({16, 16});
    const core::rect<s32> clip(4, 4, 12, 12);
    struct SCase
    {
        core::rect<s32> Rectangle;
        const core::rect<s32>* Clip;
        s32 Pixels;
    };
    const SCase cases[] = {
        {core::rect<s32>(0, 0, 16, 16), &clip, 64},
        {core::rect<s32>(10, 10, 20, 20), &clip, 4},
        {core::rect<s32>(0, 0, 2, 2), &clip, 0},
        {core::rect<s32>(2, 2, 6, 5), nullptr, 12},
        {core::rect<s32>(6, 5, 2, 2), nullptr, 0},
    };
    for (const SCase& c : cases) {
        Driver->beginScene(true, true, SColor(255, 0, 0, 0));
        Driver->draw2DRectangle(c.Rectangle, SColor(255, 255, 255, 255), SColor(255, 255, 0, 0),
                                SColor(255, 255, 0, 0), SColor(255, 255, 0, 0), c.Clip);
        EXPECT_EQ(countOtherThan(0x8000), c.Pixels) << &c - cases;
        if (c.Pixels) {
            EXPECT_EQ(countOtherThan(0xFFFF), 256 - c.Pixels) << "drawn in the upper-left colour";
        }
    }

    Driver->beginScene(true, true, SColor(255, 0, 0, 0));
    Driver->draw2DLine(core::position2d<s32>(1, 1), core::position2d<s32>(5, 1), SColor(255, 0, 0, 255));
    EXPECT_EQ(countOtherThan(0x8000), 4);
    EXPECT_EQ(backBufferWord(4, 1), 0x801F);
}

TEST_F(SoftwareDriverTest, WithoutBackBufferEveryDrawDoesNothing)
{
    create({64, 64}, noBackBuffer);
    EXPECT_EQ(Driver->getColorFormat(), ECF_R5G6B5);
    EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(0, 0));
    EXPECT_EQ(Driver->createScreenShot(), nullptr);
    set3DView();
    EXPECT_TRUE(Driver->beginScene(true, true, SColor(255, 255, 0, 0)));
    drawQuad(1.0f, 5.0f);
    Driver->draw3DLine(core::vector3df(-1, 0, 5), core::vector3df(1, 0, 5));
    Driver->draw2DRectangle(SColor(255, 255, 0, 0), core::rect<s32>(0, 0, 10, 10));
    Driver->draw2DLine(core::position2d<s32>(0, 0), core::position2d<s32>(10, 10));
    Driver->drawPixel(1, 1, SColor(255, 255, 0, 0));
    Driver->draw2DImage(solidTexture("t", SColor(255, 0, 0, 255)), core::position2d<s32>(0, 0));
    Driver->handleResize({100, 100});
    EXPECT_FALSE(Driver->endScene());
    EXPECT_EQ(Presenter.Presents, 0);
    EXPECT_EQ(Driver->getPrimitiveCountDrawn(), 0u);
}

} // namespace
} // namespace test
} // namespace video
} // namespace tarn
