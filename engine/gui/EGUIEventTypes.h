// What a GUI event reports.
#ifndef TARN_GUI_E_GUI_EVENT_TYPES_H
#define TARN_GUI_E_GUI_EVENT_TYPES_H

#include "engine/core/SEvent.h"

namespace tarn {
namespace gui {

enum E_GUI_EVENT_TYPE : s32
{
    GUI_EVENT_FOCUS_LOST = 0,
    GUI_EVENT_FOCUSED,
    GUI_EVENT_HOVERED,
    GUI_EVENT_LEFT,
    GUI_EVENT_CLOSED,
    GUI_EVENT_BUTTON_CLICKED,
    GUI_EVENT_SCROLL_BAR_CHANGED,
    GUI_EVENT_CHECK_BOX_CHANGED,
    GUI_EVENT_LIST_BOX_CHANGED,
    GUI_EVENT_LIST_BOX_SELECTED_AGAIN,
    GUI_EVENT_FILE_SELECTED,
    GUI_EVENT_FILE_DIALOG_CANCELLED,
    GUI_EVENT_MESSAGE_BOX_YES,
    GUI_EVENT_MESSAGE_BOX_NO,
    GUI_EVENT_MESSAGE_BOX_OK,
    GUI_EVENT_MESSAGE_BOX_CANCEL,
    GUI_EVENT_EDIT_BOX_ENTER,
    GUI_EVENT_TAB_CHANGED,
    GUI_EVENT_MENU_ITEM_SELECTED,
    GUI_EVENT_COMBO_BOX_CHANGED,
    GUI_EVENT_SPIN_BOX_CHANGED,
    GUI_EVENT_TABLE_CHANGED,
    GUI_EVENT_TABLE_HEADER_CHANGED,
    GUI_EVENT_TABLE_SELECTED_AGAIN
};

// A GUI event record {caller, element, kind}.
inline SEvent makeGUIEvent(IGUIElement* caller, IGUIElement* element, E_GUI_EVENT_TYPE kind)
{
    SEvent event;
    event.EventType = EVENT_GUI;
    event.GUIEvent.Caller = caller;
    event.GUIEvent.Element = element;
    event.GUIEvent.EventType = kind;
    return event;
}

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_E_GUI_EVENT_TYPES_H
