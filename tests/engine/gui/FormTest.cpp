// A form of every control: tab order, creation by type name and GUI file round trips.
#include "tests/engine/gui/guiTestSupport.h"

#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUICheckBox.h"
#include "engine/gui/IGUIComboBox.h"
#include "engine/gui/IGUIEditBox.h"
#include "engine/gui/IGUIElementFactory.h"
#include "engine/gui/IGUIImage.h"
#include "engine/gui/IGUIInOutFader.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/gui/IGUIScrollBar.h"
#include "engine/gui/IGUISpinBox.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/io/CAttributes.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"

#include <algorithm>
#include <cstdio>

using namespace tarn;
using namespace guitest;

namespace {

class FormControlsFixture : public GUIFixture
{
protected:
    // Every control of the form, each with a distinct id from 1 and attributes away from
    // their defaults; the tab stops in tab order.
    void buildForm()
    {
        Environment->addStaticText(L"Name", core::rect<s32>(10, 10, 90, 30), true, false, nullptr, 1)
            ->setTextAlignment(gui::EGUIA_CENTER, gui::EGUIA_LOWERRIGHT);
        gui::IGUIButton* button = Environment->addButton(core::rect<s32>(10, 40, 90, 70), nullptr, 2, L"OK");
        button->setPushButton(true);
        button->setPressed(true);
        gui::IGUICheckBox* check = Environment->addCheckBox(true, core::rect<s32>(10, 80, 120, 100), nullptr, 3, L"on");
        gui::IGUIEditBox* edit = Environment->addEditBox(L"text", core::rect<s32>(130, 10, 260, 40), true, nullptr, 4);
        edit->setMax(12);
        edit->setOverrideColor(video::SColor(0xFF203040));
        gui::IGUISpinBox* spin = Environment->addSpinBox(L"0", core::rect<s32>(130, 50, 260, 80), nullptr, 5);
        spin->setRange(-4.0f, 40.0f);
        spin->setStepSize(0.5f);
        spin->setDecimalPlaces(2);
        spin->setValue(2.5f);
        gui::IGUIListBox* list = Environment->addListBox(core::rect<s32>(270, 10, 400, 120), nullptr, 6, true);
        list->addItem(L"first");
        list->addItem(L"second");
        list->setSelected(1);
        gui::IGUIComboBox* combo = Environment->addComboBox(core::rect<s32>(130, 90, 260, 110), nullptr, 7);
        combo->addItem(L"red");
        combo->addItem(L"green");
        combo->setSelected(1);
        gui::IGUIScrollBar* bar = Environment->addScrollBar(true, core::rect<s32>(10, 130, 260, 150), nullptr, 8);
        bar->setMax(40);
        bar->setPos(30);
        gui::IGUIImage* image = Environment->addImage(core::rect<s32>(270, 130, 300, 160), nullptr, 9);
        image->setColor(video::SColor(0xFF0000FF));
        image->setScaleImage(true);
        Environment->addMeshViewer(core::rect<s32>(310, 130, 350, 160), nullptr, 10);
        const core::rect<s32> faderRect(360, 130, 400, 160);
        Environment->addInOutFader(&faderRect, nullptr, 11)->setColor(video::SColor(0xFF00FF00));
        TabStops = {button, check, edit, spin->getEditBox(), list, combo, bar};
    }

    // The attribute sets of the elements with the ids 1 to 11, as text.
    std::vector<std::vector<std::string>> attributeTexts()
    {
        std::vector<std::vector<std::string>> all;
        for (s32 id = 1; id <= 11; ++id) {
            gui::IGUIElement* element = Root->getElementFromId(id, true);
            EXPECT_NE(element, nullptr) << id;
            if (!element)
                continue;
            io::CAttributes attributes;
            element->serializeAttributes(&attributes);
            std::vector<std::string> texts = {element->getTypeName()};
            for (u32 i = 0; i < attributes.getAttributeCount(); ++i)
                texts.push_back(std::string(attributes.getAttributeName(static_cast<s32>(i))) + "="
                                + attributes.getAttributeAsString(static_cast<s32>(i)).c_str());
            all.push_back(texts);
        }
        return all;
    }

    std::vector<gui::IGUIElement*> TabStops;
};

TEST_F(FormControlsFixture, TabAndShiftTabWalkTheFormInTabOrder)
{
    buildForm();
    for (gui::IGUIElement* stop : TabStops) {
        EXPECT_TRUE(key(KEY_TAB));
        EXPECT_EQ(Environment->getFocus(), stop) << stop->getTypeName();
    }
    key(KEY_TAB);
    EXPECT_EQ(Environment->getFocus(), TabStops.front()); // round again

    for (auto stop = TabStops.rbegin(); stop != TabStops.rend(); ++stop) {
        key(KEY_TAB, true);
        EXPECT_EQ(Environment->getFocus(), *stop) << (*stop)->getTypeName();
    }
}

TEST_F(FormControlsFixture, TheFactoryCreatesEveryTypeByName)
{
    gui::IGUIElementFactory* factory = Environment->getDefaultGUIElementFactory();
    // The two dialogs are modal: a modal screen on the root holds them.
    const std::vector<std::string> modal = {"fileOpenDialog", "colorSelectDialog"};
    for (s32 type = 0; type < factory->getCreatableGUIElementTypeCount(); ++type) {
        const std::string name = factory->getCreatableGUIElementTypeName(type);
        gui::IGUIElement* element = Environment->addGUIElement(name.c_str());
        ASSERT_NE(element, nullptr) << name;
        EXPECT_EQ(element->getType(), type);
        const bool isModal = std::find(modal.begin(), modal.end(), name) != modal.end();
        EXPECT_EQ(isModal ? element->getParent()->getParent() : element->getParent(), Root) << name;
        EXPECT_STREQ(element->getTypeName(), name.c_str());
    }
    EXPECT_STREQ(Environment->addGUIElement("spinBox")->getText(), L"0.0");
}

TEST_F(FormControlsFixture, SavingAndLoadingTheFormKeepsEveryAttribute)
{
    buildForm();
    const std::vector<std::vector<std::string>> before = attributeTexts();
    io::IWriteFile* out = FileSystem->createAndWriteFile("form_round_trip.xml");
    ASSERT_TRUE(Environment->saveGUI(out));
    out->drop();

    Environment->clear();
    ASSERT_TRUE(Environment->loadGUI("form_round_trip.xml"));
    std::remove("form_round_trip.xml");
    EXPECT_EQ(attributeTexts(), before);
    EXPECT_STREQ(Root->getElementFromId(5)->getText(), L"2.50");
}

TEST_F(FormControlsFixture, AModalScreenIsWrittenAsItsChildren)
{
    gui::IGUIElement* screen = Environment->addModalScreen(nullptr);
    Environment->addEditBox(L"inside", core::rect<s32>(10, 10, 100, 30), true, screen, 21);
    io::IWriteFile* out = FileSystem->createAndWriteFile("modal_gui.xml");
    ASSERT_TRUE(Environment->saveGUI(out));
    out->drop();
    io::IReadFile* in = FileSystem->createAndOpenFile("modal_gui.xml");
    std::string text(static_cast<std::size_t>(in->getSize()), '\0');
    in->read(&text[0], static_cast<u32>(text.size()));
    in->drop();
    std::remove("modal_gui.xml");
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end()); // the file is in wide characters
    EXPECT_EQ(text.find("modalScreen"), std::string::npos);
    EXPECT_NE(text.find("editBox"), std::string::npos);
}

} // namespace
