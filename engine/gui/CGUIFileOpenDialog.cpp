#include "engine/gui/CGUIFileOpenDialog.h"

#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/io/IFileList.h"
#include "engine/io/IFileSystem.h"

namespace tarn {
namespace gui {

CGUIFileOpenDialog::CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent,
                                       s32 id)
    : IGUIFileOpenDialog(environment, parent, id, centredDialogRect(parent, 350, 250)), FileBox(nullptr),
      FileNameText(nullptr), FileSystem(nullptr), FileList(nullptr)
{
    Text = title ? title : L"";
    Buttons = addDialogButtons(Environment, this);
    const s32 width = RelativeRect.getWidth();

    FileBox = Environment->addListBox(core::rect<s32>(10, 55, width - 90, 230), this, -1, true);
    FileBox->setSubElement(true);
    FileBox->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    FileBox->grab();

    FileNameText = Environment->addStaticText(L"", core::rect<s32>(10, 30, width - 90, 50), true, false, this, -1,
                                              false);
    FileNameText->setSubElement(true);
    FileNameText->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
    FileNameText->grab();

    FileSystem = Environment->getFileSystem();
    if (FileSystem)
        FileSystem->grab();
    setTabGroup(true);
    fillListBox();
}

CGUIFileOpenDialog::~CGUIFileOpenDialog()
{
    dropDialogButtons(Buttons);
    FileBox->drop();
    FileNameText->drop();
    if (FileSystem)
        FileSystem->drop();
    if (FileList)
        FileList->drop();
}

void CGUIFileOpenDialog::fillListBox()
{
    IGUISkin* skin = Environment->getSkin();
    if (!FileSystem || !FileBox || !skin)
        return;
    if (FileList)
        FileList->drop();
    FileBox->clearList();
    FileList = FileSystem->createFileList();
    for (u32 i = 0; i < FileList->getFileCount(); ++i) {
        const core::stringw name(FileList->getFileName(i));
        const E_GUI_DEFAULT_ICON icon = FileList->isDirectory(i) ? EGDI_DIRECTORY : EGDI_FILE;
        FileBox->addItem(name.c_str(), static_cast<s32>(skin->getIcon(icon)));
    }
    if (FileNameText)
        FileNameText->setText(core::stringw(FileSystem->getWorkingDirectory()).c_str());
}

bool CGUIFileOpenDialog::onGUIEvent(const SEvent::SGUIEvent& event)
{
    const s32 selected = FileBox->getSelected();
    const bool listed = FileList && FileSystem && selected >= 0 &&
                        static_cast<u32>(selected) < FileList->getFileCount();
    const u32 entry = static_cast<u32>(selected);
    switch (event.EventType) {
    case GUI_EVENT_FOCUS_LOST:
        Drag.Dragging = false;
        return false;
    case GUI_EVENT_BUTTON_CLICKED:
        return answerButtonClick(this, Buttons, event.Caller, FileName.size() != 0);
    case GUI_EVENT_LIST_BOX_CHANGED:
        if (listed)
            FileName = FileList->isDirectory(entry) ? core::stringw() : core::stringw(FileList->getFullFileName(entry));
        return false;
    case GUI_EVENT_LIST_BOX_SELECTED_AGAIN:
        if (!listed)
            return false;
        if (!FileList->isDirectory(entry)) {
            FileName = core::stringw(FileList->getFullFileName(entry));
            return true;
        }
        FileSystem->changeWorkingDirectoryTo(core::stringc(FileList->getFileName(entry)).c_str());
        fillListBox();
        FileName = L"";
        return false;
    default:
        return false;
    }
}

bool CGUIFileOpenDialog::OnEvent(const SEvent& event)
{
    if (IsEnabled) {
        if (event.EventType == EVENT_GUI && onGUIEvent(event.GUIEvent))
            return true;
        if (event.EventType == EVENT_MOUSE_INPUT) {
            if (event.MouseInput.Event == MOUSE_WHEEL)
                return FileBox->OnEvent(event);
            if (Drag.onMouse(this, event.MouseInput, false))
                return true;
        }
    }
    return IGUIElement::OnEvent(event);
}

void CGUIFileOpenDialog::draw()
{
    if (!IsVisible)
        return;
    drawDialogFrame(this);
    IGUIElement::draw();
}

} // namespace gui
} // namespace tarn
