// Images, mesh viewers, in/out faders and modal screens.
#include "tests/engine/gui/guiTestSupport.h"

#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIImage.h"
#include "engine/gui/IGUIInOutFader.h"
#include "engine/gui/IGUIMeshViewer.h"
#include "engine/gui/IGUISkin.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/SAnimatedMesh.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/ITexture.h"

using namespace tarn;
using namespace guitest;

namespace {

class SmallElementsFixture : public FormFixture
{
protected:
    video::SColor skinColor(gui::E_GUI_DEFAULT_COLOR which) const { return Environment->getSkin()->getColor(which); }

    // The colours of the rectangles the element draws.
    std::vector<video::SColor> drawnColors(gui::IGUIElement* element)
    {
        Driver->forget();
        element->draw();
        std::vector<video::SColor> colors;
        for (const SDrawnRectangle& r : Driver->Rectangles)
            colors.push_back(r.TopLeft);
        return colors;
    }
};

TEST_F(SmallElementsFixture, ImagesDrawTheirTextureOrADarkRectangle)
{
    gui::IGUIImage* empty = Environment->addImage(core::rect<s32>(10, 10, 50, 50), Form, 1, L"caption");
    EXPECT_STREQ(empty->getText(), L"caption");
    Driver->forget();
    empty->draw();
    ASSERT_EQ(Driver->Rectangles.size(), 1u);
    EXPECT_EQ(Driver->Rectangles[0].Rect, core::rect<s32>(10, 10, 50, 50));
    EXPECT_EQ(Driver->Rectangles[0].TopLeft, skinColor(gui::EGDC_3D_DARK_SHADOW));

    video::ITexture* texture = Driver->addTexture(core::dimension2d<s32>(8, 4), "eight by four");
    gui::IGUIImage* image = Environment->addImage(texture, core::position2d<s32>(20, 30), true, Form);
    EXPECT_EQ(image->getRelativePosition(), core::rect<s32>(20, 30, 28, 34));
    EXPECT_TRUE(image->isAlphaChannelUsed());
    image->setColor(video::SColor(0xFF808080));
    Driver->forget();
    image->draw();
    ASSERT_EQ(Driver->Images.size(), 1u);
    EXPECT_EQ(Driver->Images[0].Position, core::position2d<s32>(20, 30));
    EXPECT_EQ(Driver->Images[0].Source, core::rect<s32>(0, 0, 8, 4));
    EXPECT_EQ(Driver->Images[0].Color, video::SColor(0xFF808080));
    EXPECT_EQ(Environment->addImage(nullptr, core::position2d<s32>(5, 5), true, Form)->getRelativePosition(),
              core::rect<s32>(5, 5, 5, 5));
}

TEST_F(SmallElementsFixture, MeshViewerShowsTheFrameOfTheVirtualTime)
{
    scene::SAnimatedMesh* mesh = new scene::SAnimatedMesh();
    for (u32 frame = 0; frame < 10; ++frame) {
        scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
        buffer->Vertices.set_used(frame + 3); // the frame is known by its vertex count
        buffer->Indices.set_used(3);
        for (u16 i = 0; i < 3; ++i)
            buffer->Indices[i] = i;
        scene::SMesh* frameMesh = new scene::SMesh();
        frameMesh->addMeshBuffer(buffer);
        buffer->drop();
        mesh->addMesh(frameMesh);
        frameMesh->drop();
    }
    gui::IGUIMeshViewer* viewer = Environment->addMeshViewer(core::rect<s32>(10, 10, 110, 90), Form);
    viewer->setMesh(mesh);
    mesh->drop();

    setVirtualTime(1260);
    const core::rect<s32> screenViewPort = Driver->getViewPort();
    Driver->forget();
    viewer->draw();
    ASSERT_EQ(Driver->VertexCounts.size(), 1u);
    EXPECT_EQ(Driver->VertexCounts[0], 3u + 3u);
    const std::vector<core::rect<s32>> viewPorts = {core::rect<s32>(11, 11, 109, 89), screenViewPort};
    EXPECT_EQ(Driver->ViewPorts, viewPorts);
    ASSERT_EQ(Driver->Rectangles.size(), 4u); // the frame: shadow above and left, light right and below
    EXPECT_EQ(Driver->Rectangles[0].TopLeft, skinColor(gui::EGDC_3D_SHADOW));
    EXPECT_EQ(Driver->Rectangles[3].TopLeft, skinColor(gui::EGDC_3D_HIGH_LIGHT));
}

TEST_F(SmallElementsFixture, FadersBlendOverTheVirtualTime)
{
    const core::rect<s32> area(0, 0, 100, 100);
    gui::IGUIInOutFader* fader = Environment->addInOutFader(&area, Form);
    EXPECT_TRUE(drawnColors(fader).empty()); // nothing before a fade
    const video::SColor full(255, 200, 100, 50);
    fader->setColor(video::SColor(7, 200, 100, 50));
    EXPECT_EQ(fader->getColor(), video::SColor(0, 200, 100, 50));

    setVirtualTime(1000);
    fader->fadeOut(1000);
    setVirtualTime(1500);
    const std::vector<video::SColor> half = drawnColors(fader);
    ASSERT_EQ(half.size(), 1u);
    EXPECT_EQ(half[0], video::SColor(127, 200, 100, 50));
    for (u32 later : {2000u, 9000u}) {
        setVirtualTime(later);
        EXPECT_EQ(drawnColors(fader), std::vector<video::SColor>{full});
    }

    fader->fadeIn(100);
    setVirtualTime(9025);
    EXPECT_EQ(drawnColors(fader)[0].getAlpha(), 191u);
    EXPECT_FALSE(fader->isReady());
    setVirtualTime(9101);
    EXPECT_TRUE(fader->isReady());
    EXPECT_TRUE(drawnColors(fader).empty());

    fader->fadeOut(0); // no length: the full colour at once
    EXPECT_EQ(drawnColors(fader), std::vector<video::SColor>{full});
    EXPECT_EQ(Environment->addInOutFader(nullptr, Form)->getAbsolutePosition(), core::rect<s32>(0, 0, 640, 480));
}

class ModalScreenFixture : public SmallElementsFixture
{
protected:
    void SetUp() override
    {
        SmallElementsFixture::SetUp();
        Panel = addProbe(core::rect<s32>(100, 50, 400, 350), Form);
        Screen = Environment->addModalScreen(Panel);
        Button = Environment->addButton(core::rect<s32>(10, 10, 60, 40), Screen);
    }

    CProbeElement* Panel = nullptr;
    gui::IGUIElement* Screen = nullptr;
    gui::IGUIButton* Button = nullptr;
};

TEST_F(ModalScreenFixture, TheScreenCoversItsParentAndKeepsTheFocusInside)
{
    EXPECT_EQ(Screen->getAbsolutePosition(), Panel->getAbsolutePosition());
    EXPECT_EQ(Environment->getFocus(), Button);

    click(500, 400); // beside the panel: the focus stays on the button
    EXPECT_EQ(Environment->getFocus(), Button);
    EXPECT_FALSE(Environment->removeFocus(Button));
    EXPECT_FALSE(Environment->setFocus(Form));
    EXPECT_EQ(Environment->getFocus(), Button);

    click(300, 300); // beside the button on the screen: the focus stays within the screen
    EXPECT_EQ(Environment->getFocus(), Screen);
    Environment->setFocus(Button);
    EXPECT_EQ(Environment->getFocus(), Button);
}

TEST_F(ModalScreenFixture, AClickBesideFlashesTheRimsInOddPeriodsForThreeHundredMilliseconds)
{
    setVirtualTime(7000); // period 100, even
    click(500, 400);
    const video::SColor rim = skinColor(gui::EGDC_3D_HIGH_LIGHT);
    struct SCase
    {
        u32 Time;
        bool Rim;
    };
    for (const SCase& c : {SCase{7000, false}, SCase{7070, true}, SCase{7139, true}, SCase{7140, false},
                           SCase{7210, true}, SCase{7279, true}, SCase{7300, false}, SCase{7350, false}}) {
        setVirtualTime(c.Time);
        const std::vector<video::SColor> colors = drawnColors(Screen);
        const bool rimDrawn = !colors.empty() && colors[0] == rim
            && Driver->Rectangles[0].Rect == core::rect<s32>(109, 59, 161, 91);
        EXPECT_EQ(rimDrawn, c.Rim) << c.Time;
    }
}

TEST_F(ModalScreenFixture, RemovingTheLastChildRemovesTheScreen)
{
    EXPECT_EQ(Panel->getChildren().size(), 1u);
    Button->remove();
    EXPECT_TRUE(Panel->getChildren().empty());
}

} // namespace
