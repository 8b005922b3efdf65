#include "engine/gui/CDefaultGUIElementFactory.h"

#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUICheckBox.h"
#include "engine/gui/IGUIColorSelectDialog.h"
#include "engine/gui/IGUIComboBox.h"
#include "engine/gui/IGUIContextMenu.h"
#include "engine/gui/IGUIEditBox.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFileOpenDialog.h"
#include "engine/gui/IGUIImage.h"
#include "engine/gui/IGUIInOutFader.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/gui/IGUIMeshViewer.h"
#include "engine/gui/IGUIScrollBar.h"
#include "engine/gui/IGUISpinBox.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/gui/IGUITabControl.h"
#include "engine/gui/IGUITable.h"
#include "engine/gui/IGUIToolBar.h"
#include "engine/gui/IGUIWindow.h"

namespace tarn {
namespace gui {

IGUIElement* CDefaultGUIElementFactory::addGUIElement(const c8* typeName, IGUIElement* parent)
{
    return addGUIElement(guiElementTypeFromName(typeName), parent);
}

IGUIElement* CDefaultGUIElementFactory::addGUIElement(E_GUI_ELEMENT_TYPE type, IGUIElement* parent)
{
    const core::rect<s32> box(0, 0, 100, 100);
    switch (type) {
    case EGUIET_BUTTON:
        return Environment->addButton(box, parent, -1, nullptr, nullptr);
    case EGUIET_CHECK_BOX:
        return Environment->addCheckBox(false, box, parent, -1, nullptr);
    case EGUIET_COMBO_BOX:
        return Environment->addComboBox(box, parent, -1);
    case EGUIET_CONTEXT_MENU:
        return Environment->addContextMenu(box, parent, -1);
    case EGUIET_MENU:
        return Environment->addMenu(parent, -1);
    case EGUIET_FILE_OPEN_DIALOG:
        return Environment->addFileOpenDialog(nullptr, true, parent, -1);
    case EGUIET_COLOR_SELECT_DIALOG:
        return Environment->addColorSelectDialog(nullptr, true, parent, -1);
    case EGUIET_EDIT_BOX:
        return Environment->addEditBox(nullptr, box, true, parent, -1);
    case EGUIET_IN_OUT_FADER:
        return Environment->addInOutFader(nullptr, parent, -1);
    case EGUIET_IMAGE:
        return Environment->addImage(nullptr, core::position2d<s32>(0, 0), true, parent, -1, nullptr);
    case EGUIET_LIST_BOX:
        return Environment->addListBox(box, parent, -1, false);
    case EGUIET_MESH_VIEWER:
        return Environment->addMeshViewer(box, parent, -1, nullptr);
    case EGUIET_MODAL_SCREEN:
        return Environment->addModalScreen(parent);
    case EGUIET_SCROLL_BAR:
        return Environment->addScrollBar(false, box, parent, -1);
    case EGUIET_SPIN_BOX:
        return Environment->addSpinBox(L"0.0", box, parent, -1);
    case EGUIET_STATIC_TEXT:
        return Environment->addStaticText(nullptr, box, false, true, parent, -1, false);
    case EGUIET_MESSAGE_BOX:
        return Environment->addMessageBox(nullptr, nullptr, false, 0, parent, -1);
    case EGUIET_TAB:
        return Environment->addTab(box, parent, -1);
    case EGUIET_TAB_CONTROL:
        return Environment->addTabControl(box, parent, false, true, -1);
    case EGUIET_TABLE:
        return Environment->addTable(box, parent, -1, false);
    case EGUIET_TOOL_BAR:
        return Environment->addToolBar(parent, -1);
    case EGUIET_WINDOW:
        return Environment->addWindow(box, false, nullptr, parent, -1);
    default:
        return nullptr;
    }
}

E_GUI_ELEMENT_TYPE CDefaultGUIElementFactory::getCreatableGUIElementType(s32 index) const
{
    return index >= 0 && index < EGUIET_COUNT ? static_cast<E_GUI_ELEMENT_TYPE>(index) : GUI_ELEMENT_ROOT;
}

const c8* CDefaultGUIElementFactory::getCreatableGUIElementTypeName(s32 index) const
{
    return guiElementTypeName(index);
}

const c8* CDefaultGUIElementFactory::getCreatableGUIElementTypeName(E_GUI_ELEMENT_TYPE type) const
{
    return guiElementTypeName(type);
}

} // namespace gui
} // namespace tarn
