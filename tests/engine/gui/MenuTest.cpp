// Context menus, menu bars and tool bars driven by mouse and key events through the
// environment.
#include "tests/engine/gui/guiTestSupport.h"

#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIContextMenu.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUIToolBar.h"
#include "engine/io/CAttributes.h"
#include "engine/video/ITexture.h"

using namespace tarn;
using namespace guitest;

namespace {

class MenuFixture : public FormFixture
{
protected:
    s32 lineHeight() const { return Environment->getSkin()->getFont(gui::EGDF_MENU)->getDimension(L"A").Height; }
    s32 titleWidth(const wchar_t* title) const
    {
        return Environment->getSkin()->getFont(gui::EGDF_MENU)->getDimension(title).Width + 20;
    }

    // Items of a pop-up menu are one line high from y 3, separators 10.
    core::position2d<s32> popUpItem(const gui::IGUIElement* menu, s32 lines, s32 separators = 0) const
    {
        const core::rect<s32>& box = menu->getAbsolutePosition();
        return core::position2d<s32>(box.UpperLeftCorner.X + 30,
                                     box.UpperLeftCorner.Y + 3 + lines * lineHeight() + separators * 10 + 2);
    }

    void moveTo(const core::position2d<s32>& point) { mouse(MOUSE_MOVED, point.X, point.Y); }
    void press(const core::position2d<s32>& point) { mouse(MOUSE_LEFT_PRESSED, point.X, point.Y); }
    void release(const core::position2d<s32>& point) { mouse(MOUSE_LEFT_RELEASED, point.X, point.Y); }

    bool isChild(const gui::IGUIElement* parent, const gui::IGUIElement* element) const
    {
        for (const gui::IGUIElement* child : parent->getChildren()) {
            if (child == element)
                return true;
        }
        return false;
    }

    const gui::IGUIElement* lastCaller(gui::E_GUI_EVENT_TYPE kind) const
    {
        const gui::IGUIElement* caller = nullptr;
        for (const SEvent& event : Form->Events) {
            if (event.EventType == EVENT_GUI && event.GUIEvent.EventType == kind)
                caller = event.GUIEvent.Caller;
        }
        return caller;
    }
};

// ---- context menu ----------------------------------------------------------------------------

TEST_F(MenuFixture, ContextMenuClicksChooseOnlyEnabledLeafItems)
{
    gui::IGUIContextMenu* menu = Environment->addContextMenu(core::rect<s32>(100, 100, 150, 150), Form);
    EXPECT_EQ(menu->getAbsolutePosition(), core::rect<s32>(100, 100, 200, 110));
    EXPECT_TRUE(Environment->hasFocus(menu));
    menu->addItem(L"open", 1);
    menu->addSeparator();
    menu->addItem(L"off", 2, false);
    menu->addItem(L"more", 3, true, true);
    gui::IGUIContextMenu* sub = menu->getSubMenu(3);
    ASSERT_NE(sub, nullptr);
    sub->addItem(L"deep", 7);

    // The separator, the disabled item and the item with a sub menu send nothing.
    for (const core::position2d<s32>& point :
         {popUpItem(menu, 1, 0), popUpItem(menu, 1, 1), popUpItem(menu, 2, 1)}) {
        moveTo(point);
        click(point.X, point.Y);
    }
    EXPECT_EQ(count(gui::GUI_EVENT_MENU_ITEM_SELECTED), 0);
    ASSERT_TRUE(isChild(Form, menu));
    ASSERT_TRUE(sub->isVisible());

    // Onto the open sub menu: the parent item stays highlighted.
    const core::position2d<s32> deep = popUpItem(sub, 0);
    moveTo(deep);
    EXPECT_EQ(menu->getSelectedItem(), 3);
    EXPECT_EQ(sub->getSelectedItem(), 0);
    click(deep.X, deep.Y);
    EXPECT_EQ(count(gui::GUI_EVENT_MENU_ITEM_SELECTED), 1);
    EXPECT_EQ(lastCaller(gui::GUI_EVENT_MENU_ITEM_SELECTED), sub);
    EXPECT_FALSE(isChild(Form, menu));
}

TEST_F(MenuFixture, ContextMenuCommandsAndAnotherItemClosingTheSubMenu)
{
    gui::IGUIContextMenu* menu = Environment->addContextMenu(core::rect<s32>(100, 100, 150, 150), Form);
    menu->addItem(L"more", 3, true, true);
    menu->addItem(L"open", 1);
    menu->getSubMenu(0)->addItem(L"deep", 7);
    moveTo(popUpItem(menu, 0));
    EXPECT_TRUE(menu->getSubMenu(0)->isVisible());
    moveTo(popUpItem(menu, 1));
    EXPECT_FALSE(menu->getSubMenu(0)->isVisible());
    EXPECT_EQ(menu->getItemCommandId(static_cast<u32>(menu->getSelectedItem())), 1);
    EXPECT_EQ(menu->getItemCommandId(9), -1);
    EXPECT_EQ(menu->getItemText(9), nullptr);
    menu->setItemChecked(1, true);
    Environment->drawAll();

    // A click outside closes the menu without a choice.
    click(600, 400);
    EXPECT_FALSE(isChild(Form, menu));
    EXPECT_EQ(count(gui::GUI_EVENT_MENU_ITEM_SELECTED), 0);
}

TEST_F(MenuFixture, ContextMenuAttributesDropCheckedMarksAndRefuseAbsurdCounts)
{
    gui::IGUIContextMenu* menu = Environment->addContextMenu(core::rect<s32>(10, 10, 50, 50), Form);
    menu->addItem(L"a", 4, true, false, true);
    menu->addSeparator();
    menu->addItem(L"b", 5, false);
    io::CAttributes attributes;
    menu->serializeAttributes(&attributes);
    EXPECT_EQ(attributes.getAttributeAsInt("ItemCount"), 3);
    EXPECT_FALSE(attributes.existsAttribute("Text1"));

    gui::IGUIContextMenu* copy = Environment->addContextMenu(core::rect<s32>(10, 10, 50, 50), Form);
    copy->deserializeAttributes(&attributes);
    ASSERT_EQ(copy->getItemCount(), 3u);
    EXPECT_STREQ(copy->getItemText(0), L"a");
    EXPECT_FALSE(copy->isItemChecked(0));
    EXPECT_EQ(copy->getItemCommandId(0), 4);
    EXPECT_FALSE(copy->isItemEnabled(2));

    for (s32 items : {2147483647, -4}) {
        attributes.setAttribute("ItemCount", items);
        copy->deserializeAttributes(&attributes);
        EXPECT_EQ(copy->getItemCount(), 0u) << items;
    }
}

// ---- menu bar --------------------------------------------------------------------------------

class MenuBarFixture : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        Bar = Environment->addMenu(Form);
        Bar->addItem(L"File", -1, true, true);
        Bar->addItem(L"Edit", -1, true, true);
        File = Bar->getSubMenu(0);
        Edit = Bar->getSubMenu(1);
        File->addItem(L"Open", 10);
        File->addSeparator();
        File->addItem(L"Gone", 11, false);
        Edit->addItem(L"Copy", 20);
        const s32 middle = Bar->getAbsolutePosition().getHeight() / 2;
        FileTitle = core::position2d<s32>(5, middle);
        EditTitle = core::position2d<s32>(titleWidth(L"File") + 5, middle);
    }

    gui::IGUIContextMenu* Bar = nullptr;
    gui::IGUIContextMenu* File = nullptr;
    gui::IGUIContextMenu* Edit = nullptr;
    core::position2d<s32> FileTitle;
    core::position2d<s32> EditTitle;
};

TEST_F(MenuBarFixture, TitlesOpenAndCloseTheirMenusAndMovingOpensTheNeighbour)
{
    EXPECT_EQ(Bar->getType(), gui::EGUIET_MENU);
    EXPECT_EQ(Bar->getAbsolutePosition(), core::rect<s32>(0, 0, 640, lineHeight() + 5));
    EXPECT_EQ(File->getAbsolutePosition().UpperLeftCorner, core::position2d<s32>(0, lineHeight() + 5));

    press(FileTitle);
    EXPECT_TRUE(File->isVisible());
    release(FileTitle);
    press(FileTitle);
    EXPECT_FALSE(File->isVisible());
    release(FileTitle);

    press(FileTitle);
    moveTo(EditTitle);
    EXPECT_TRUE(Edit->isVisible());
    EXPECT_FALSE(File->isVisible());
    Environment->drawAll();

    // Nothing open: moving only highlights.
    press(EditTitle);
    moveTo(FileTitle);
    EXPECT_FALSE(File->isVisible());
    EXPECT_EQ(Bar->getSelectedItem(), 0);
}

TEST_F(MenuBarFixture, SubMenuItemsAnswerWithTheSubMenuAsCaller)
{
    press(FileTitle);
    release(FileTitle);
    for (const core::position2d<s32>& point : {popUpItem(File, 1, 0), popUpItem(File, 1, 1)}) {
        moveTo(point);
        press(point);
        release(point);
    }
    EXPECT_EQ(count(gui::GUI_EVENT_MENU_ITEM_SELECTED), 0);
    ASSERT_TRUE(File->isVisible());

    const core::position2d<s32> open = popUpItem(File, 0);
    moveTo(open);
    EXPECT_EQ(File->getSelectedItem(), 0);
    press(open);
    EXPECT_EQ(count(gui::GUI_EVENT_MENU_ITEM_SELECTED), 1);
    EXPECT_EQ(lastCaller(gui::GUI_EVENT_MENU_ITEM_SELECTED), File);
    EXPECT_FALSE(File->isVisible());
    EXPECT_FALSE(Environment->hasFocus(Bar));
}

TEST_F(MenuBarFixture, KeysPassToTheParent)
{
    press(FileTitle);
    ASSERT_TRUE(Environment->hasFocus(Bar));
    Form->Events.clear();
    key(KEY_DOWN);
    key(KEY_RETURN);
    ASSERT_EQ(Form->Events.size(), 2u);
    EXPECT_EQ(Form->Events[0].EventType, EVENT_KEY_INPUT);
    EXPECT_EQ(Form->Events[1].KeyInput.Key, KEY_RETURN);
    EXPECT_TRUE(File->isVisible());
    EXPECT_EQ(count(gui::GUI_EVENT_MENU_ITEM_SELECTED), 0);
}

// ---- tool bar ----------------------------------------------------------------------------------

TEST_F(MenuBarFixture, ToolBarsStackBelowTheMenuBarWithImageSizedButtons)
{
    const s32 menuHeight = Environment->getSkin()->getSize(gui::EGDS_MENU_HEIGHT);
    gui::IGUIToolBar* first = Environment->addToolBar(Form);
    gui::IGUIToolBar* second = Environment->addToolBar(Form);
    EXPECT_EQ(first->getAbsolutePosition(), core::rect<s32>(0, lineHeight() + 5, 640, lineHeight() + 5 + menuHeight));
    EXPECT_EQ(second->getAbsolutePosition().UpperLeftCorner.Y, first->getAbsolutePosition().LowerRightCorner.Y);

    video::ITexture* image = Driver->addTexture(core::dimension2d<s32>(16, 16), "toolImage");
    gui::IGUIButton* a = first->addButton(1, nullptr, L"a", image);
    gui::IGUIButton* b = first->addButton(2, nullptr, L"b", image, nullptr, true, true);
    EXPECT_EQ(a->getRelativePosition(), core::rect<s32>(8, 2, 32, 24));
    EXPECT_EQ(b->getRelativePosition(), core::rect<s32>(35, 2, 59, 24));
    EXPECT_TRUE(b->isPushButton());
    EXPECT_EQ(b->getToolTipText(), L"b");

    // Without an image the button is empty and the next one starts over at 3.
    second->addButton(3, L"text");
    EXPECT_EQ(second->addButton(4, nullptr, nullptr, image)->getRelativePosition(), core::rect<s32>(3, 2, 27, 24));

    const s32 y = first->getAbsolutePosition().UpperLeftCorner.Y + 1;
    EXPECT_TRUE(mouse(MOUSE_LEFT_PRESSED, 300, y));
    Environment->drawAll();
}

} // namespace
