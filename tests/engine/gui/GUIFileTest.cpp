// GUI files: writing and reading element trees, the element factory, and hostile files.
#include "tests/engine/gui/guiTestSupport.h"
#include "tests/engine/video/logRecorder.h"
#include "tests/support/buildPaths.h"

#include "engine/gui/CGUIEnvironment.h"
#include "engine/gui/IGUIContextMenu.h"
#include "engine/gui/IGUIElementFactory.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/gui/IGUITabControl.h"
#include "engine/gui/IGUITable.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"

#include <cstdio>
#include <string>

using namespace tarn;
using namespace guitest;

namespace {

class GUIFileFixture : public GUIFixture
{
protected:
    bool loadText(const std::string& text, gui::IGUIElement* parent = nullptr)
    {
        io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(text.data()), static_cast<s32>(text.size()),
                                                       "gui.xml", false);
        const bool loaded = Environment->loadGUI(file, parent);
        file->drop();
        return loaded;
    }

    std::string elementText(const std::string& type, const std::string& inside = "")
    {
        return "<element type=\"" + type + "\"><attributes><int name=\"Id\" value=\"9\" /></attributes>" + inside
            + "</element>";
    }
};

TEST_F(GUIFileFixture, TheFactoryKnowsTheTwentyTwoNames)
{
    gui::IGUIElementFactory* factory = Environment->getDefaultGUIElementFactory();
    EXPECT_EQ(factory->getCreatableGUIElementTypeCount(), 22);
    EXPECT_STREQ(factory->getCreatableGUIElementTypeName(0), "button");
    EXPECT_STREQ(factory->getCreatableGUIElementTypeName(21), "window");
    EXPECT_EQ(factory->getCreatableGUIElementTypeName(22), nullptr);
    EXPECT_EQ(factory->getCreatableGUIElementType(22), gui::GUI_ELEMENT_ROOT);
    EXPECT_EQ(Environment->addGUIElement("Button"), nullptr);
    gui::IGUIElement* text = Environment->addGUIElement("staticText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getParent(), Root);
    EXPECT_EQ(text->getRelativePosition(), core::rect<s32>(0, 0, 100, 100));
    EXPECT_STREQ(text->getTypeName(), "staticText");
}

TEST_F(GUIFileFixture, SaveAndLoadRoundTripWithoutSubElements)
{
    gui::IGUIStaticText* text = Environment->addStaticText(L"hello", core::rect<s32>(5, 6, 70, 80), true, false,
                                                           nullptr, 12);
    gui::IGUIStaticText* inner = Environment->addStaticText(L"inner", core::rect<s32>(1, 1, 20, 20), false, true,
                                                            text, 13);
    Environment->addStaticText(L"part", core::rect<s32>(0, 0, 5, 5), false, true, text, 14)->setSubElement(true);
    (void)inner;
    Environment->getSkin()->setColor(gui::EGDC_WINDOW, video::SColor(0xFF102030));

    io::IWriteFile* out = FileSystem->createAndWriteFile("gui_round_trip.xml");
    ASSERT_TRUE(Environment->saveGUI(out));
    out->drop();

    Environment->clear();
    Environment->setSkin(Environment->createSkin(gui::EGST_WINDOWS_CLASSIC));
    Environment->getSkin()->drop();
    ASSERT_TRUE(Environment->loadGUI("gui_round_trip.xml"));
    std::remove("gui_round_trip.xml");

    EXPECT_EQ(Environment->getSkin()->getType(), gui::EGST_WINDOWS_METALLIC);
    EXPECT_EQ(Environment->getSkin()->getColor(gui::EGDC_WINDOW), video::SColor(0xFF102030));
    gui::IGUIElement* loaded = Root->getElementFromId(12);
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->getText(), L"hello");
    EXPECT_EQ(loaded->getRelativePosition(), core::rect<s32>(5, 6, 70, 80));
    EXPECT_FALSE(static_cast<gui::IGUIStaticText*>(loaded)->isWordWrapEnabled());
    ASSERT_NE(loaded->getElementFromId(13), nullptr);
    EXPECT_STREQ(loaded->getElementFromId(13)->getText(), L"inner");
    EXPECT_EQ(loaded->getElementFromId(14), nullptr);
}

TEST_F(GUIFileFixture, ChildrenOfAnUnknownTypeLandBelowTheRoot)
{
    tarn::testing::CLogRecorder log;
    ASSERT_TRUE(loadText("<?xml version=\"1.0\"?><tarn_gui>" + elementText("Button", elementText("staticText"))
                         + "<strange/></tarn_gui>"));
    EXPECT_TRUE(log.has("Could not create GUI element of unknown type: Button"));
    EXPECT_TRUE(log.has("Found unknown element in tarnwick GUI file: strange"));
    gui::IGUIElement* text = Root->getElementFromId(9);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getParent(), Root);
}

TEST_F(GUIFileFixture, AnUnknownTagIsSkippedWithEverythingInside)
{
    const std::string inner = "<element type=\"staticText\"><attributes><int name=\"Id\" value=\"7\" />"
                              "</attributes></element>";
    const std::string foreignAttributes = "<attributes><int name=\"Id\" value=\"8\" /></attributes>";
    ASSERT_TRUE(loadText("<tarn_gui>" + elementText("staticText", "<strange>" + inner + foreignAttributes
                                                                      + "<deeper>" + inner + "</deeper></strange>")
                         + elementText("button") + "</tarn_gui>"));
    EXPECT_EQ(Root->getElementFromId(7, true), nullptr);
    // Reading goes on after the unknown tag, whose attributes reach no element.
    ASSERT_EQ(Root->getChildren().size(), 2u);
    gui::IGUIElement* text = *Root->getChildren().begin();
    EXPECT_EQ(text->getID(), 9);
    EXPECT_TRUE(text->getChildren().empty());
}

TEST_F(GUIFileFixture, DeepNestingIsCutAndTruncatedFilesEndCleanly)
{
    std::string deep;
    for (s32 i = 0; i < 400; ++i)
        deep += "<element type=\"staticText\">";
    for (s32 i = 0; i < 400; ++i)
        deep += "</element>";
    ASSERT_TRUE(loadText(deep));
    s32 depth = 0;
    for (gui::IGUIElement* e = Root; !e->getChildren().empty(); e = *e->getChildren().begin())
        ++depth;
    EXPECT_EQ(depth, gui::CGUIEnvironment::MaxGUIFileDepth);

    Environment->clear();
    const std::string whole = "<tarn_gui>" + elementText("staticText", elementText("staticText")) + "</tarn_gui>";
    for (std::size_t cut = 0; cut < whole.size(); cut += 7)
        loadText(whole.substr(0, cut));

    tarn::testing::CLogRecorder log;
    EXPECT_FALSE(Environment->loadGUI(static_cast<io::IReadFile*>(nullptr)));
    EXPECT_FALSE(Environment->loadGUI("no such gui file.xml"));
    EXPECT_TRUE(log.has("Unable to open GUI file"));
    EXPECT_TRUE(log.has("Unable to open gui file: no such gui file.xml"));
}

TEST_F(GUIFileFixture, WindowsMenusTablesAndDialogsLoadWithAbsurdCountsRefused)
{
    const std::string seed = std::string(TARN_TEST_DATA_FOLDER) + "/fuzz/gui/gui_windows_menus_tables.xml";
    ASSERT_TRUE(Environment->loadGUI(seed.c_str()));
    std::vector<gui::IGUIElement*> loaded;
    std::string types;
    for (gui::IGUIElement* element : Root->getChildren()) {
        loaded.push_back(element);
        types += std::string(element->getTypeName()) + " ";
    }
    EXPECT_EQ(types, "window messageBox messageBox menu toolBar table table table modalScreen modalScreen ");
    ASSERT_EQ(loaded.size(), 10u);

    // Tabs: the absurd and the negative number are appended, 3 pads, a second 3 moves the first.
    gui::IGUIElement* tabs = *loaded[0]->getChildren().getLast();
    ASSERT_EQ(tabs->getType(), gui::EGUIET_TAB_CONTROL);
    gui::IGUITabControl* control = static_cast<gui::IGUITabControl*>(tabs);
    EXPECT_EQ(control->getTabCount(), 5);
    EXPECT_EQ(control->getTab(2), nullptr);
    EXPECT_EQ(control->getTabHeight(), 0);

    gui::IGUIContextMenu* menu = static_cast<gui::IGUIContextMenu*>(loaded[3]);
    EXPECT_EQ(menu->getItemCount(), 2u);
    ASSERT_NE(menu->getSubMenu(0), nullptr);
    EXPECT_STREQ(menu->getSubMenu(0)->getItemText(0), L"Open");
    EXPECT_TRUE(menu->getSubMenu(0)->isItemChecked(0));

    gui::IGUITable* table = static_cast<gui::IGUITable*>(loaded[5]);
    EXPECT_EQ(table->getColumnCount(), 2);
    EXPECT_EQ(table->getRowCount(), 2);
    for (u32 i : {6u, 7u}) {
        EXPECT_EQ(static_cast<gui::IGUITable*>(loaded[i])->getColumnCount(), 0) << i;
        EXPECT_EQ(static_cast<gui::IGUITable*>(loaded[i])->getRowCount(), 0) << i;
    }
    EXPECT_EQ((*loaded[8]->getChildren().begin())->getType(), gui::EGUIET_FILE_OPEN_DIALOG);
    EXPECT_EQ((*loaded[9]->getChildren().begin())->getType(), gui::EGUIET_COLOR_SELECT_DIALOG);
    Environment->drawAll();
    Environment->clear();

    // A message box inside a context menu takes the focus from it, which closes the menu
    // while its content is still being read.
    const std::string enabled = "<attributes><bool name=\"Enabled\" value=\"true\" /></attributes>";
    ASSERT_TRUE(loadText("<tarn_gui><element type=\"contextMenu\">" + enabled + elementText("messageBox")
                         + elementText("staticText") + "</element>" + elementText("staticText") + "</tarn_gui>"));
    std::string left;
    for (gui::IGUIElement* element : Root->getChildren())
        left += std::string(element->getTypeName()) + " ";
    EXPECT_EQ(left, "staticText ");
}

} // namespace
