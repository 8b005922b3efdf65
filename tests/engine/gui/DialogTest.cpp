// File-open and colour-select dialogs driven by mouse events through the environment.
#include "tests/engine/gui/guiTestSupport.h"
#include "tests/engine/io/testFiles.h"
#include "tests/engine/video/logRecorder.h"

#include "engine/gui/CGUIColorSelectDialog.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIColorSelectDialog.h"
#include "engine/gui/IGUIFileOpenDialog.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/gui/IGUIScrollBar.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/SColorHSL.h"

#include <cwchar>
#include <string>

using namespace tarn;
using namespace guitest;

namespace {

class DialogFixture : public FormFixture
{
protected:
    // The children of a type, in child order.
    template <typename T>
    std::vector<T*> children(const gui::IGUIElement* parent, gui::E_GUI_ELEMENT_TYPE type) const
    {
        std::vector<T*> found;
        for (gui::IGUIElement* child : parent->getChildren()) {
            if (child->getType() == type)
                found.push_back(static_cast<T*>(child));
        }
        return found;
    }

    gui::IGUIButton* button(const gui::IGUIElement* dialog, const wchar_t* text) const
    {
        for (gui::IGUIButton* b : children<gui::IGUIButton>(dialog, gui::EGUIET_BUTTON)) {
            if (std::wcscmp(b->getText(), text) == 0)
                return b;
        }
        return nullptr;
    }

    gui::IGUIButton* closeButton(const gui::IGUIElement* dialog) const
    {
        return children<gui::IGUIButton>(dialog, gui::EGUIET_BUTTON).front();
    }

    bool isChild(const gui::IGUIElement* parent, const gui::IGUIElement* element) const
    {
        for (const gui::IGUIElement* child : parent->getChildren()) {
            if (child == element)
                return true;
        }
        return false;
    }
};

// ---- file-open dialog ----------------------------------------------------------------------

class FileDialogFixture : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        Tree.makeFolder("inner");
        Tree.writeFile("inner/deep.txt", test::bytesOf("deep"));
        Tree.writeFile("top.txt", test::bytesOf("top"));
        Dialog = Environment->addFileOpenDialog(L"Open", false, Form);
        Files = children<gui::IGUIListBox>(Dialog, gui::EGUIET_LIST_BOX).front();
        ItemHeight = Environment->getSkin()->getFont()->getDimension(L"A").Height + 4;
    }

    std::wstring listing() const
    {
        std::wstring all;
        for (u32 i = 0; i < Files->getItemCount(); ++i)
            all += std::wstring(Files->getListItem(i)) + L"|";
        return all;
    }

    void clickEntry(s32 index)
    {
        const core::rect<s32>& box = Files->getAbsolutePosition();
        click(box.UpperLeftCorner.X + 20, box.UpperLeftCorner.Y + 1 + index * ItemHeight + ItemHeight / 2);
    }

    std::wstring path(const std::filesystem::path& folder) const
    {
        return std::wstring(core::stringw(folder.string().c_str()).c_str());
    }

    test::ScratchFolder Tree{true};
    gui::IGUIFileOpenDialog* Dialog = nullptr;
    gui::IGUIListBox* Files = nullptr;
    s32 ItemHeight = 0;
};

TEST_F(FileDialogFixture, ADoubleClickEntersAFolderAndOkAnswersTheChosenFile)
{
    EXPECT_EQ(Dialog->getAbsolutePosition(), core::rect<s32>(145, 115, 495, 365));
    EXPECT_EQ(listing(), L".|..|inner|top.txt|");
    const gui::IGUIElement* pathText = children<gui::IGUIElement>(Dialog, gui::EGUIET_STATIC_TEXT).front();
    EXPECT_EQ(pathText->getText(), path(Tree.path()));

    clickEntry(2);
    clickEntry(2);
    EXPECT_EQ(listing(), L".|..|deep.txt|");
    EXPECT_EQ(pathText->getText(), path(Tree.path() / "inner"));
    EXPECT_STREQ(Dialog->getFileName(), L"");

    clickEntry(2);
    EXPECT_EQ(Dialog->getFileName(), path(Tree.path() / "inner" / "deep.txt"));
    Dialog->grab();
    clickCentre(button(Dialog, L"OK"));
    EXPECT_EQ(count(gui::GUI_EVENT_FILE_SELECTED), 1);
    EXPECT_FALSE(isChild(Form, Dialog));
    EXPECT_EQ(Dialog->getFileName(), path(Tree.path() / "inner" / "deep.txt"));
    Dialog->drop();
}

TEST_F(FileDialogFixture, AFolderAfterAFileEmptiesTheNameSoOkIsAPlainClick)
{
    clickEntry(3);
    EXPECT_EQ(Dialog->getFileName(), path(Tree.path() / "top.txt"));
    clickEntry(1);
    EXPECT_STREQ(Dialog->getFileName(), L"");
    clickCentre(button(Dialog, L"OK"));
    EXPECT_EQ(count(gui::GUI_EVENT_FILE_SELECTED), 0);
    EXPECT_EQ(count(gui::GUI_EVENT_BUTTON_CLICKED), 1);
    ASSERT_TRUE(isChild(Form, Dialog));
    Environment->drawAll();

    clickCentre(button(Dialog, L"Cancel"));
    EXPECT_EQ(count(gui::GUI_EVENT_FILE_DIALOG_CANCELLED), 1);
    EXPECT_FALSE(isChild(Form, Dialog));
}

TEST_F(FileDialogFixture, DraggingMovesTheDialogAndTheCloseButtonCancels)
{
    mouse(MOUSE_LEFT_PRESSED, 200, 120);
    mouse(MOUSE_MOVED, 210, 130);
    mouse(MOUSE_LEFT_RELEASED, 210, 130);
    EXPECT_EQ(Dialog->getAbsolutePosition().UpperLeftCorner, core::position2d<s32>(155, 125));
    clickCentre(closeButton(Dialog));
    EXPECT_EQ(count(gui::GUI_EVENT_FILE_DIALOG_CANCELLED), 1);
}

TEST_F(DialogFixture, WithoutASkinDialogsTakeFifteenPixelTitleButtons)
{
    Environment->setSkin(nullptr);
    gui::IGUIElement* files = Environment->addFileOpenDialog(nullptr, true, Form);
    EXPECT_EQ(files->getParent()->getType(), gui::EGUIET_MODAL_SCREEN);
    EXPECT_EQ(closeButton(files)->getRelativePosition(), core::rect<s32>(331, 3, 346, 18));
    EXPECT_TRUE(children<gui::IGUIListBox>(files, gui::EGUIET_LIST_BOX).front()->getItemCount() == 0);
    gui::IGUIElement* colours = Environment->addColorSelectDialog(nullptr, false, Form);
    EXPECT_EQ(closeButton(colours)->getRelativePosition(), core::rect<s32>(331, 3, 346, 18));
    EXPECT_NE(button(colours, L"Cancel"), nullptr);
    Environment->drawAll();
}

// ---- colour-select dialog --------------------------------------------------------------------

TEST_F(DialogFixture, TheColourRingIsBuiltOnceWithSoftEdges)
{
    tarn::testing::CLogRecorder recorder;
    gui::IGUIElement* first = Environment->addColorSelectDialog(L"Colour", false, Form);
    EXPECT_EQ(first->getAbsolutePosition(), core::rect<s32>(145, 90, 495, 390));
    // Asked of the texture cache, not of the files.
    EXPECT_FALSE(recorder.has("Could not open file of texture"));
    video::IImage* ring = Driver->LastTextureImage;
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->getDimension(), core::dimension2d<s32>(128, 128));
    EXPECT_EQ(ring->getPixel(64, 19).color, 0xFFFF0000u);
    EXPECT_EQ(ring->getPixel(64, 64).color, 0x00808080u);
    EXPECT_EQ(ring->getPixel(64, 3).color, 0x00808080u);
    const video::SColor right = ring->getPixel(64 + 45, 64);
    EXPECT_EQ(right.getGreen(), 255u);
    EXPECT_EQ(right.getBlue(), 0u);
    // Soft edges: radius 60, so (24, 20) from the centre lies at 0.5207 of it and
    // (55, 19) at 0.9698.
    EXPECT_EQ(ring->getPixel(64 + 24, 64 + 20).getAlpha(), 105u);
    EXPECT_EQ(ring->getPixel(64 + 55, 64 + 19).getAlpha(), 153u);
    EXPECT_EQ(ring->getPixel(64, 64 + 45).getAlpha(), 255u);

    const u32 textures = Driver->getTextureCount();
    Environment->addColorSelectDialog(L"Again", false, Form);
    EXPECT_EQ(Driver->getTextureCount(), textures);
    EXPECT_EQ(Driver->LastTextureImage, ring);
    Environment->drawAll();
}

TEST_F(DialogFixture, SlidersWriteTheirValuesAndTheButtonsAnswer)
{
    gui::IGUIElement* dialog = Environment->addColorSelectDialog(L"Colour", false, Form);
    std::vector<gui::IGUIScrollBar*> sliders = children<gui::IGUIScrollBar>(dialog, gui::EGUIET_SCROLL_BAR);
    std::vector<gui::IGUIElement*> edits = children<gui::IGUIElement>(dialog, gui::EGUIET_EDIT_BOX);
    ASSERT_EQ(sliders.size(), 7u);
    ASSERT_EQ(edits.size(), 7u);
    Environment->drawAll();
    for (u32 row : {4u, 5u}) {
        const core::rect<s32>& bar = sliders[row]->getAbsolutePosition();
        const s32 y = (bar.UpperLeftCorner.Y + bar.LowerRightCorner.Y) / 2;
        mouse(MOUSE_LEFT_PRESSED, bar.UpperLeftCorner.X + bar.getHeight() + 2, y);
        mouse(MOUSE_MOVED, bar.LowerRightCorner.X - 1, y);
        mouse(MOUSE_LEFT_RELEASED, bar.LowerRightCorner.X - 1, y);
    }
    EXPECT_STREQ(edits[4]->getText(), L"360");
    EXPECT_STREQ(edits[5]->getText(), L"100");
    EXPECT_STREQ(edits[0]->getText(), L"0");

    clickCentre(button(dialog, L"OK"));
    EXPECT_EQ(count(gui::GUI_EVENT_FILE_SELECTED), 1);
    EXPECT_FALSE(isChild(Form, dialog));
    dialog = Environment->addColorSelectDialog(L"Colour", false, Form);
    clickCentre(button(dialog, L"Cancel"));
    EXPECT_EQ(count(gui::GUI_EVENT_FILE_DIALOG_CANCELLED), 1);
}

TEST(ColorHSL, SaturationZeroIsGreyAndHueZeroRed)
{
    video::SColor colour(7, 1, 2, 3);
    gui::SColorHSL{2.0f, 0.0f, 0.4f}.toRGB(colour);
    EXPECT_EQ(colour, video::SColor(7, 102, 102, 102));
    gui::SColorHSL{0.0f, 1.0f, 0.5f}.toRGB(colour);
    EXPECT_EQ(colour, video::SColor(7, 255, 0, 0));
    gui::SColorHSL{-4.0f * 6.2831855f, 1.0f, 0.25f}.toRGB(colour);
    EXPECT_EQ(colour, video::SColor(7, 127, 0, 0));
}

} // namespace
