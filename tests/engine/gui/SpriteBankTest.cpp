// Sprite frames, centring and texture slots.
#include "tests/engine/gui/guiTestSupport.h"

#include "engine/gui/CGUISpriteBank.h"

using namespace tarn;
using namespace guitest;

namespace {

TEST(SpriteFrames, FrameChoiceByTimeAndLoop)
{
    gui::SGUISprite sprite;
    for (u32 i = 0; i < 3; ++i)
        sprite.Frames.push_back(gui::SGUISpriteFrame{0, i});
    sprite.frameTime = 100;
    struct SCase
    {
        u32 Start, Now;
        bool Loop;
        u32 Frame;
    };
    const SCase cases[] = {{0, 250, true, 2}, {0, 350, true, 0}, {0, 350, false, 2},
                           {100, 50, true, (0xFFFFFFFFu - 49) / 100 % 3}, {100, 50, false, 2}};
    for (const SCase& c : cases)
        EXPECT_EQ(gui::CGUISpriteBank::frameAt(sprite, c.Start, c.Now, c.Loop), c.Frame) << c.Now;

    sprite.frameTime = 0;
    EXPECT_EQ(gui::CGUISpriteBank::frameAt(sprite, 0, 123456, false), 0u);
}

TEST_F(GUIFixture, SpritesDrawCentredAndSkipEmptySlots)
{
    gui::IGUISpriteBank* bank = Environment->addEmptySpriteBank("bank");
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(Environment->addEmptySpriteBank("bank"), nullptr);
    EXPECT_EQ(Environment->getSpriteBank("BANK"), bank);
    // Names are kept as given, but looked up lower-cased.
    ASSERT_NE(Environment->addEmptySpriteBank("Upper"), nullptr);
    EXPECT_EQ(Environment->getSpriteBank("Upper"), nullptr);

    video::ITexture* texture = Driver->addTexture(core::dimension2d<s32>(16, 16), "sprite", video::ECF_A8R8G8B8);
    bank->setTexture(3, texture);
    EXPECT_EQ(bank->getTextureCount(), 4u);
    EXPECT_EQ(bank->getTexture(1), nullptr);

    bank->getPositions().push_back(core::rect<s32>(0, 0, 5, 7));
    gui::SGUISprite onSlot3;
    onSlot3.Frames.push_back(gui::SGUISpriteFrame{3, 0});
    bank->getSprites().push_back(onSlot3);
    gui::SGUISprite onEmptySlot;
    onEmptySlot.Frames.push_back(gui::SGUISpriteFrame{1, 0});
    bank->getSprites().push_back(onEmptySlot);
    gui::SGUISprite beyondSlots;
    beyondSlots.Frames.push_back(gui::SGUISpriteFrame{9, 0});
    bank->getSprites().push_back(beyondSlots);

    Driver->forget();
    bank->draw2DSprite(0, core::position2d<s32>(10, 10), nullptr, video::SColor(0xFFFFFFFF), 0, 0, false, true);
    bank->draw2DSprite(1, core::position2d<s32>(10, 10), nullptr, video::SColor(0xFFFFFFFF));
    bank->draw2DSprite(2, core::position2d<s32>(10, 10), nullptr, video::SColor(0xFFFFFFFF));
    bank->draw2DSprite(3, core::position2d<s32>(10, 10), nullptr, video::SColor(0xFFFFFFFF));
    ASSERT_EQ(Driver->Images.size(), 1u);
    EXPECT_EQ(Driver->Images[0].Position, core::position2d<s32>(8, 7));
}

} // namespace
