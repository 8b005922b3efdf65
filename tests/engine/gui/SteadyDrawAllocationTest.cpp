// An unchanged element tree draws without allocating: drawAll, the skin, the elements and
// the font reuse what earlier frames set up.
#include "tests/engine/gui/guiTestSupport.h"
#include "tests/support/allocationCounting.h"

#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUIContextMenu.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/gui/IGUITabControl.h"
#include "engine/gui/IGUITable.h"
#include "engine/gui/IGUIToolBar.h"
#include "engine/gui/IGUIWindow.h"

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

TEST_F(GUIFixture, WindowsMenusTabsTablesAndDialogsDrawWithoutAllocating)
{
    gui::IGUIWindow* window = Environment->addWindow(core::rect<s32>(10, 10, 400, 300), false, L"window");
    gui::IGUIContextMenu* bar = Environment->addMenu(window);
    bar->addItem(L"File", -1, true, true);
    bar->getSubMenu(0)->addItem(L"Open", 1, true, false, true);
    bar->getSubMenu(0)->setVisible(true);
    Environment->addToolBar(window);
    gui::IGUITabControl* tabs = Environment->addTabControl(core::rect<s32>(10, 60, 380, 280), window);
    gui::IGUITab* page = tabs->addTab(L"table");
    tabs->addTab(L"other");
    gui::IGUITable* table = Environment->addTable(core::rect<s32>(5, 5, 300, 150), page);
    table->addColumn(L"name");
    for (u32 row = 0; row < 20; ++row) {
        table->addRow(row);
        table->setCellText(row, 0, L"a text too long for its narrow column");
    }
    Environment->addMessageBox(L"box", L"a message", false, 3);
    Environment->addColorSelectDialog(L"colour", false);
    Environment->drawAll();
    Environment->drawAll();
    Driver->forget();

    test::Allocations = 0;
    test::CountAllocations = true;
    for (s32 frame = 0; frame < 3; ++frame) {
        Environment->drawAll();
        Driver->forget();
    }
    test::CountAllocations = false;
    EXPECT_EQ(test::Allocations, 0);
}

} // namespace
