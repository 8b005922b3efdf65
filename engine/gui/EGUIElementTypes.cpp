#include "engine/gui/EGUIElementTypes.h"

#include <cstring>

namespace tarn {
namespace gui {

const c8* const GUIElementTypeNames[EGUIET_COUNT + 1] = {
    "button", "checkBox", "comboBox", "contextMenu", "menu", "editBox", "fileOpenDialog",
    "colorSelectDialog", "inOutFader", "image", "listBox", "meshViewer", "messageBox", "modalScreen",
    "scrollBar", "spinBox", "staticText", "tab", "tabControl", "table", "toolBar", "window", nullptr};

E_GUI_ELEMENT_TYPE guiElementTypeFromName(const c8* name)
{
    if (name) {
        for (s32 i = 0; GUIElementTypeNames[i]; ++i) {
            if (std::strcmp(GUIElementTypeNames[i], name) == 0)
                return static_cast<E_GUI_ELEMENT_TYPE>(i);
        }
    }
    return GUI_ELEMENT_ROOT;
}

const c8* guiElementTypeName(s32 type)
{
    return type >= 0 && type < EGUIET_COUNT ? GUIElementTypeNames[type] : nullptr;
}

} // namespace gui
} // namespace tarn
