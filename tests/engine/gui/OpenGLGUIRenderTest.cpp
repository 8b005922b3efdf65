// The GUI drawn by the OpenGL driver on a headless window: built-in-font text and skin
// panes, read back from the frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/device/TarnwickDevice.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUICheckBox.h"
#include "engine/gui/IGUIContextMenu.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/gui/IGUITable.h"
#include "engine/gui/IGUIToolBar.h"
#include "engine/gui/IGUIWindow.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"

using namespace tarn;

namespace {

const video::SColor Black(255, 0, 0, 0);
const video::SColor Highlight(255, 250, 240, 230);
const video::SColor DarkShadow(255, 20, 30, 40);
const video::SColor Shadow(255, 90, 100, 110);
const video::SColor Face(255, 160, 170, 180);
const video::SColor ActiveCaption(255, 200, 40, 40);
const video::SColor ScrollBar(255, 40, 200, 40);
const video::SColor Window(255, 40, 40, 200);
const video::SColor HighlightBand(255, 220, 200, 20);
const video::SColor TitleBar(255, 200, 40, 200);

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

    // A pixel expected in a colour, and what it shows.
    struct SProbe
    {
        s32 X;
        s32 Y;
        video::SColor Color;
        const char* What;
    };

    template <std::size_t N>
    void expectProbes(const SProbe (&probes)[N]) const
    {
        for (const SProbe& probe : probes)
            EXPECT_TRUE(near(pixel(probe.X, probe.Y), probe.Color))
                << probe.What << ": " << std::hex << pixel(probe.X, probe.Y).color;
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

TEST_F(OpenGLGUIRender, EachControlOfAFormShowsItsColourInsideItsRectangle)
{
    gui::IGUISkin* skin = useSkin(gui::EGST_WINDOWS_CLASSIC);
    skin->setColor(gui::EGDC_ACTIVE_CAPTION, ActiveCaption);
    skin->setColor(gui::EGDC_SCROLLBAR, ScrollBar);
    skin->setColor(gui::EGDC_WINDOW, Window);
    skin->setColor(gui::EGDC_HIGH_LIGHT, HighlightBand);
    for (gui::E_GUI_DEFAULT_COLOR opaque : {gui::EGDC_3D_LIGHT, gui::EGDC_BUTTON_TEXT, gui::EGDC_HIGH_LIGHT_TEXT})
        skin->setColor(opaque, video::SColor(255, 255, 255, 255));

    Environment->addButton(core::rect<s32>(5, 5, 55, 25), nullptr, -1, L"OK");
    Environment->addCheckBox(false, core::rect<s32>(5, 30, 80, 48), nullptr, -1, L"on");
    Environment->addScrollBar(true, core::rect<s32>(5, 55, 155, 70));
    Environment->addEditBox(L"ab", core::rect<s32>(85, 5, 155, 25));
    gui::IGUIListBox* list = Environment->addListBox(core::rect<s32>(85, 30, 155, 54), nullptr, -1, true);
    list->addItem(L"one");
    list->addItem(L"two");
    list->setSelected(1);
    drawFrame([&] { Environment->drawAll(); });

    const SProbe probes[] = {
        {10, 15, Face, "button pane"},
        {14, 39, ActiveCaption, "check box square"},
        {120, 62, ScrollBar, "scroll bar tray"},
        {140, 15, Window, "edit box"},
        {145, 48, HighlightBand, "selected list item"},
        {70, 100, Black, "background"},
        {82, 15, Black, "between the button and the edit box"},
    };
    expectProbes(probes);
}

TEST_F(OpenGLGUIRender, AWindowWithAMenuBarAndATableShowsItsPartsInPlace)
{
    gui::IGUISkin* skin = useSkin(gui::EGST_WINDOWS_CLASSIC);
    skin->setColor(gui::EGDC_ACTIVE_BORDER, TitleBar);
    skin->setColor(gui::EGDC_HIGH_LIGHT, HighlightBand);
    skin->setSize(gui::EGDS_WINDOW_BUTTON_WIDTH, 30);
    const s32 line = skin->getFont()->getDimension(L"A").Height;

    gui::IGUIWindow* window = Environment->addWindow(core::rect<s32>(4, 4, 156, 116), false, nullptr);
    gui::IGUIContextMenu* bar = Environment->addMenu(window);
    bar->addItem(L"F", -1, true, true);
    gui::IGUITable* table = Environment->addTable(core::rect<s32>(10, 50, 150, 110), window);
    table->addColumn(L"a");
    table->addColumn(L"b");
    for (u32 row = 0; row < 3; ++row)
        table->addRow(row);
    const s32 itemHeight = line + 4;
    const s32 headerBottom = 55 + itemHeight;
    const s32 rowOne = headerBottom + 1 + itemHeight;
    SEvent press;
    press.EventType = EVENT_MOUSE_INPUT;
    press.MouseInput.X = 100;
    press.MouseInput.Y = rowOne + itemHeight / 2;
    press.MouseInput.Wheel = 0;
    press.MouseInput.Event = MOUSE_LEFT_PRESSED;
    Environment->postEventFromUser(press);
    press.MouseInput.Event = MOUSE_LEFT_RELEASED;
    Environment->postEventFromUser(press);
    ASSERT_EQ(table->getSelected(), 1);
    drawFrame([&] { Environment->drawAll(); });

    const s32 barBottom = 4 + line + 5;
    const s32 firstWidth = skin->getFont()->getDimension(L"a").Width + 25;
    const s32 secondRight = 15 + firstWidth + skin->getFont()->getDimension(L"b").Width + 25;
    const SProbe probes[] = {
        {6, barBottom + 2, TitleBar, "title bar below the menu bar"},
        {6, 39, Face, "window body below the title bar"},
        {120, barBottom - 3, Face, "menu bar fill"},
        {120, barBottom - 1, Shadow, "menu bar lower edge"},
        {15, 56, Highlight, "first header pane's upper-left edge"},
        {15 + firstWidth - 1, 56, DarkShadow, "first header pane's right edge"},
        {15 + firstWidth - 4, 56 + itemHeight / 2, Face, "first header pane"},
        {secondRight + 3, 56 + itemHeight / 2, Face, "header rest pane"},
        {153, 56, DarkShadow, "header rest pane's right edge"},
        {secondRight - 3, rowOne + itemHeight / 2, HighlightBand, "selected row band"},
        {secondRight + 3, rowOne + itemHeight / 2, Face, "right of the selected row"},
        {secondRight - 3, rowOne - 2, Face, "row above the selected one"},
    };
    expectProbes(probes);
}

// Each quad of a 2D batch is split along its diagonal from the upper-left to the lower-right
// corner, as a quad drawn alone is: the window's body, of the face colour but at its shadowed
// lower-right corner, is halfway between at its centre, and the empty buttons of a tool bar drawn
// before it in the same batch, which reach outside the frame, change none of its pixels.
TEST_F(OpenGLGUIRender, AWindowIsShadedAsAloneAfterAToolBarReachingOutsideTheFrame)
{
    useSkin(gui::EGST_WINDOWS_METALLIC);
    gui::IGUIToolBar* bar = Environment->addToolBar();
    bar->addButton();
    bar->addButton();
    Environment->addWindow(core::rect<s32>(4, 4, 156, 116), false, nullptr);
    bar->setVisible(false);
    drawFrame([&] { Environment->drawAll(); });
    EXPECT_TRUE(near(pixel(79, 59), Face.getInterpolated(Shadow, 0.5f))) << std::hex << pixel(79, 59).color;
    video::IImage* alone = Shot;
    Shot = nullptr;
    bar->setVisible(true);
    drawFrame([&] { Environment->drawAll(); });

    const core::rect<s32>& barArea = bar->getAbsolutePosition();
    s32 changed = 0;
    for (s32 y = 0; y < 120; ++y)
        for (s32 x = 0; x < 160; ++x)
            if (!barArea.isPointInside(core::position2d<s32>(x, y)) && pixel(x, y) != alone->getPixel(x, y))
                ++changed;
    alone->drop();
    EXPECT_EQ(changed, 0);
}

} // namespace
