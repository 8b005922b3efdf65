// The element types of the GUI toolkit and their type names.
#ifndef TARN_GUI_E_GUI_ELEMENT_TYPES_H
#define TARN_GUI_E_GUI_ELEMENT_TYPES_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace gui {

enum E_GUI_ELEMENT_TYPE : s32
{
    EGUIET_BUTTON = 0,
    EGUIET_CHECK_BOX,
    EGUIET_COMBO_BOX,
    EGUIET_CONTEXT_MENU,
    EGUIET_MENU,
    EGUIET_EDIT_BOX,
    EGUIET_FILE_OPEN_DIALOG,
    EGUIET_COLOR_SELECT_DIALOG,
    EGUIET_IN_OUT_FADER,
    EGUIET_IMAGE,
    EGUIET_LIST_BOX,
    EGUIET_MESH_VIEWER,
    EGUIET_MESSAGE_BOX,
    EGUIET_MODAL_SCREEN,
    EGUIET_SCROLL_BAR,
    EGUIET_SPIN_BOX,
    EGUIET_STATIC_TEXT,
    EGUIET_TAB,
    EGUIET_TAB_CONTROL,
    EGUIET_TABLE,
    EGUIET_TOOL_BAR,
    EGUIET_WINDOW,
    EGUIET_COUNT,
    GUI_ELEMENT_ROOT = 23
};

// Indexed by type, null-terminated.
extern const c8* const GUIElementTypeNames[EGUIET_COUNT + 1];

// The type of a type name (compared exactly), GUI_ELEMENT_ROOT for any other text.
E_GUI_ELEMENT_TYPE guiElementTypeFromName(const c8* name);

// The name of a type, null for a type outside the table.
const c8* guiElementTypeName(s32 type);

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_E_GUI_ELEMENT_TYPES_H
