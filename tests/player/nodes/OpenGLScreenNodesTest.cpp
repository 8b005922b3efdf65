// Overlays and hotspots drawn by the OpenGL driver on a headless 64 x 64 window:
// background, hover colour and aspect-fitted image read back from the frame, and
// rectangles scaled by a viewport smaller than the screen.
#include <gtest/gtest.h>

#include <utility>

#include "engine/io/CAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
#include "player/nodes/CQueltHotspotNode.h"
#include "tests/engine/scene/engineNodesTestSupport.h"
#include "tests/engine/video/opengl/openGLTestSupport.h"

using namespace tarn;
using namespace tarn::video::test;

namespace {

const video::SColor BLACK(255, 0, 0, 0);
const video::SColor RED(255, 255, 0, 0);
const video::SColor GREEN(255, 0, 255, 0);
const video::SColor BLUE(255, 0, 0, 255);

class OpenGLScreenNodes : public OpenGLDriverTest
{
protected:
    void TearDown() override
    {
        if (Shot)
            Shot->drop();
        OpenGLDriverTest::TearDown();
    }

    // Reads the node's attributes back after change.
    template <class F>
    static void changeAttributes(scene::ISceneNode* node, F change)
    {
        io::CAttributes attributes;
        node->serializeAttributes(&attributes);
        change(attributes);
        node->deserializeAttributes(&attributes);
    }

    // An overlay at (4, 4) of 24 x 18 pixels.
    CQuelt2DOverlayNode* addOverlay(gui::ICursorControl* cursor = nullptr)
    {
        scene::ISceneManager* manager = Device->getSceneManager();
        CQuelt2DOverlayNode* node = new CQuelt2DOverlayNode(manager->getRootSceneNode(), manager, 1, nullptr, cursor,
                                                            core::vector3df(0, 0, 0));
        node->drop();
        const c8* const modes[] = {"absolute (pixels)", "relative (percent)", nullptr};
        changeAttributes(node, [&](io::IAttributes& a) { a.setAttribute("Position Mode", "absolute (pixels)", modes); });
        changeAttributes(node, [](io::IAttributes& a) {
            a.setAttribute("Pos X (pixels)", 4);
            a.setAttribute("Pos Y (pixels)", 4);
            a.setAttribute("Width (pixels)", 24);
            a.setAttribute("Height (pixels)", 18);
        });
        return node;
    }

    void drawFrame()
    {
        Driver->beginScene(true, true, BLACK);
        Device->getSceneManager()->drawAll();
        if (Shot)
            Shot->drop();
        Shot = finishFrame();
    }

    u32 pixel(s32 x, s32 y) const { return framePixel(Shot, x, y).color | 0xFF000000u; }

    video::IImage* Shot = nullptr;
};

TEST_F(OpenGLScreenNodes, BackgroundFillsTheRectangle)
{
    changeAttributes(addOverlay(), [](io::IAttributes& a) {
        a.setAttribute("Background Color", RED);
        a.setAttribute("Alpha", 255);
    });
    drawFrame();
    EXPECT_EQ(pixel(10, 10), RED.color);
    EXPECT_EQ(pixel(26, 20), RED.color);
    EXPECT_EQ(pixel(2, 2), BLACK.color);
    EXPECT_EQ(pixel(40, 10), BLACK.color);
}

TEST_F(OpenGLScreenNodes, HoverColourIsDrawnWithoutBackground)
{
    for (const auto& [pointerX, expected] : {std::pair{10.f, GREEN}, {50.f, BLACK}}) {
        scenetest::CFakeCursor cursor;
        cursor.moveTo(pointerX / 64, 10.f / 64);
        CQuelt2DOverlayNode* node = addOverlay(&cursor);
        changeAttributes(node, [](io::IAttributes& a) {
            a.setAttribute("Alpha", 255);
            a.setAttribute("OnHover Animate", true);
        });
        changeAttributes(node, [](io::IAttributes& a) {
            a.setAttribute("Draw Background", false);
            a.setAttribute("OnHover Set BackgroundColor", true);
            a.setAttribute("OnHover BackgroundColor", GREEN);
        });
        drawFrame();
        EXPECT_EQ(pixel(10, 10), expected.color) << "pointer at x = " << pointerX;
        node->remove();
    }
}

TEST_F(OpenGLScreenNodes, AspectFittedImageSitsAtTheUpperLeft)
{
    video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(8, 4));
    image->fill(BLUE);
    video::ITexture* texture = Driver->addTexture("wide", image);
    image->drop();
    CQuelt2DOverlayNode* node = addOverlay();
    node->setImage(texture);
    changeAttributes(node, [](io::IAttributes& a) {
        a.setAttribute("Draw Background", false);
        a.setAttribute("Keep Aspect Ratio", true);
    });

    drawFrame();
    EXPECT_EQ(pixel(6, 6), BLUE.color);
    EXPECT_EQ(pixel(26, 14), BLUE.color);
    EXPECT_EQ(pixel(10, 19), BLACK.color) << "24 x 12 at (4, 4): the lower part stays empty";
}

TEST_F(OpenGLScreenNodes, ViewportHalfTheScreenDoublesDrawnSizes)
{
    scene::ISceneManager* manager = Device->getSceneManager();
    manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1))->onRegisterSceneNode();
    CQueltHotspotNode* hotspot
        = new CQueltHotspotNode(manager->getRootSceneNode(), manager, 2, nullptr, core::vector3df(0, 0, 10));
    hotspot->drop();
    core::rect<s32> full;
    ASSERT_TRUE(hotspot->getDrawnRectangle(full));

    Driver->setViewPort(core::rect<s32>(0, 0, 32, 32));
    core::rect<s32> half;
    ASSERT_TRUE(hotspot->getDrawnRectangle(half));
    EXPECT_EQ(full.getWidth(), 32);
    EXPECT_EQ(half.getWidth(), 64);
    EXPECT_EQ(half.getHeight(), 64);
    EXPECT_EQ(half.UpperLeftCorner + half.LowerRightCorner, full.UpperLeftCorner + full.LowerRightCorner)
        << "centred on the same point";

    CQuelt2DOverlayNode* overlay = addOverlay();
    EXPECT_EQ(overlay->getScreenRectangle(true), core::rect<s32>(8, 8, 56, 44));
    EXPECT_EQ(overlay->getScreenRectangle(false), core::rect<s32>(4, 4, 28, 22));
}

} // namespace
