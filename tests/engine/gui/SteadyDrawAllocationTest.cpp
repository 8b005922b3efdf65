// An unchanged element tree draws without allocating: drawAll, the skin, static texts and
// the font reuse what earlier frames set up.
#include "tests/engine/gui/guiTestSupport.h"
#include "tests/support/allocationCounting.h"

#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUIStaticText.h"

using namespace tarn;
using namespace guitest;

namespace {

TEST_F(GUIFixture, AnUnchangedTreeDrawsWithoutAllocating)
{
    Environment->addStaticText(L"wrapped words in a box", core::rect<s32>(10, 10, 80, 80), true, true, nullptr, -1,
                               true);
    Environment->addStaticText(L"one line", core::rect<s32>(100, 10, 300, 30), false, false);
    gui::IGUIElement* hovered = addProbe(core::rect<s32>(300, 300, 340, 340));
    hovered->setToolTipText(L"tip");
    mouse(MOUSE_MOVED, 310, 310);
    setVirtualTime(5000);
    Environment->drawAll(); // shows the tool tip
    Environment->drawAll();
    Driver->forget();

    test::Allocations = 0;
    test::CountAllocations = true;
    for (s32 frame = 0; frame < 3; ++frame) {
        Environment->drawAll();
        Environment->getBuiltInFont()->draw(L"text", core::rect<s32>(0, 0, 100, 10), video::SColor(0xFFFFFFFF));
        Driver->forget();
    }
    test::CountAllocations = false;
    EXPECT_EQ(test::Allocations, 0);
}

} // namespace
