// The GUI drawn by the OpenGL driver on a headless window: built-in-font text and skin
// panes, read back from the frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/device/TarnwickDevice.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"

using namespace tarn;

namespace {

const video::SColor Black(255, 0, 0, 0);
const video::SColor Highlight(255, 250, 240, 230);
const video::SColor DarkShadow(255, 20, 30, 40);
const video::SColor Shadow(255, 90, 100, 110);
const video::SColor Face(255, 160, 170, 180);

class OpenGLGUIRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SDeviceCreationParameters params;
        params.DriverType = video::DRIVER_OPENGL;
        params.WindowSize = core::dimension2d<s32>(160, 120);
        params.Bits = 32;
        Device = createDevice(params);
        ASSERT_NE(Device, nullptr);
        Driver = Device->getVideoDriver();
        Environment = Device->getGUIEnvironment();
        ASSERT_NE(Environment, nullptr);
    }

    void TearDown() override
    {
        if (Shot)
            Shot->drop();
        if (Device)
            Device->drop();
    }

    // Sets the four pane colours opaque on a skin of the type.
    gui::IGUISkin* useSkin(gui::E_GUI_SKIN_TYPE type)
    {
        gui::IGUISkin* skin = Environment->createSkin(type);
        Environment->setSkin(skin);
        skin->drop();
        skin->setColor(gui::EGDC_3D_HIGH_LIGHT, Highlight);
        skin->setColor(gui::EGDC_3D_DARK_SHADOW, DarkShadow);
        skin->setColor(gui::EGDC_3D_SHADOW, Shadow);
        skin->setColor(gui::EGDC_3D_FACE, Face);
        return skin;
    }

    template <typename TDraw>
    void drawFrame(TDraw draw)
    {
        Driver->beginScene(true, true, Black);
        draw();
        Driver->endScene();
        Shot = Driver->createScreenShot();
        ASSERT_NE(Shot, nullptr);
    }

    video::SColor pixel(s32 x, s32 y) const { return Shot->getPixel(static_cast<u32>(x), static_cast<u32>(y)); }

    static bool near(video::SColor a, video::SColor b)
    {
        return std::abs(static_cast<s32>(a.getRed()) - static_cast<s32>(b.getRed())) <= 2
            && std::abs(static_cast<s32>(a.getGreen()) - static_cast<s32>(b.getGreen())) <= 2
            && std::abs(static_cast<s32>(a.getBlue()) - static_cast<s32>(b.getBlue())) <= 2;
    }

    TarnwickDevice* Device = nullptr;
    video::IVideoDriver* Driver = nullptr;
    gui::IGUIEnvironment* Environment = nullptr;
    video::IImage* Shot = nullptr;
};

TEST_F(OpenGLGUIRender, BuiltInFontTextInksOnlyItsBox)
{
    gui::IGUIStaticText* text =
        Environment->addStaticText(L"HI", core::rect<s32>(20, 30, 120, 60), false, false);
    text->setOverrideColor(video::SColor(255, 255, 255, 255));
    drawFrame([&] { Environment->drawAll(); });

    // "HI" is two 6 x 8 glyphs from (20, 30).
    const core::rect<s32> box(20, 30, 32, 38);
    s32 inside = 0;
    s32 outside = 0;
    for (s32 y = 0; y < 120; ++y) {
        for (s32 x = 0; x < 160; ++x) {
            if (pixel(x, y).getRed() < 128)
                continue;
            if (box.isPointInside(core::position2d<s32>(x, y)))
                ++inside;
            else
                ++outside;
        }
    }
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
}

TEST_F(OpenGLGUIRender, ClassicButtonPaneShowsItsFourColours)
{
    gui::IGUISkin* skin = useSkin(gui::EGST_WINDOWS_CLASSIC);
    drawFrame([&] { skin->draw3DButtonPaneStandard(nullptr, core::rect<s32>(40, 40, 100, 80)); });
    EXPECT_TRUE(near(pixel(40, 40), Highlight));
    EXPECT_TRUE(near(pixel(99, 79), DarkShadow));
    EXPECT_TRUE(near(pixel(98, 78), Shadow));
    EXPECT_TRUE(near(pixel(70, 60), Face));
    EXPECT_TRUE(near(pixel(30, 30), Black));
}

TEST_F(OpenGLGUIRender, MetallicButtonPaneFillsAGradient)
{
    gui::IGUISkin* skin = useSkin(gui::EGST_WINDOWS_METALLIC);
    drawFrame([&] { skin->draw3DButtonPaneStandard(nullptr, core::rect<s32>(40, 40, 100, 80)); });
    const video::SColor bottom = Face.getInterpolated(DarkShadow, 0.4f);
    EXPECT_TRUE(near(pixel(70, 41), Face));
    EXPECT_FALSE(near(pixel(70, 77), Face));
    EXPECT_LT(pixel(70, 77).getRed(), pixel(70, 41).getRed());
    EXPECT_GE(pixel(70, 77).getRed() + 8u, bottom.getRed());
}

} // namespace
