// The engine event record: input and window events from the window device, log lines from
// the logger, GUI notifications and user events. The payloads share their memory.
#ifndef TARN_CORE_S_EVENT_H
#define TARN_CORE_S_EVENT_H

#include "engine/core/ELogLevel.h"
#include "engine/core/tarnTypes.h"

// <windows.h> defines MOUSE_MOVED (a console input flag); here the name is the engine's.
// Windows sources that include <windows.h> after this header use engine/core/tarnWindows.h,
// which drops the macro again.
#ifdef MOUSE_MOVED
#undef MOUSE_MOVED
#endif

namespace tarn {

namespace gui {
class IGUIElement;
// Values belong to the GUI toolkit, which defines the enumeration with this underlying type.
enum E_GUI_EVENT_TYPE : s32;
} // namespace gui

enum E_EVENT_TYPE : s32
{
    EVENT_GUI = 0,
    EVENT_MOUSE_INPUT = 1,
    EVENT_KEY_INPUT = 2,
    // 3 is not used by this system.
    EVENT_LOG_TEXT = 4,
    EVENT_USER = 5,
    // The window needs its picture anew: it was uncovered, resized or given the focus.
    EVENT_WINDOW = 6
};

enum E_MOUSE_INPUT_EVENT : s32
{
    MOUSE_LEFT_PRESSED = 0,
    MOUSE_RIGHT_PRESSED = 1,
    MOUSE_MIDDLE_PRESSED = 2,
    MOUSE_LEFT_RELEASED = 3,
    MOUSE_RIGHT_RELEASED = 4,
    MOUSE_MIDDLE_RELEASED = 5,
    MOUSE_MOVED = 6,
    MOUSE_WHEEL = 7
};

enum E_WINDOW_EVENT : s32
{
    // Part of the window was uncovered and must be painted.
    WINDOW_EXPOSED = 0,
    // The client area took a new size, which the video driver already has.
    WINDOW_RESIZED = 1,
    // The window got the input focus.
    WINDOW_FOCUSED = 2
};

// Key codes are the Windows virtual-key codes; these are the ones the system names.
enum E_KEY_CODE : s32
{
    KEY_LBUTTON = 1,
    KEY_RBUTTON = 2,
    KEY_BACK = 8,
    KEY_TAB = 9,
    KEY_RETURN = 13,
    KEY_SHIFT = 16,
    KEY_CONTROL = 17,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_PRIOR = 33,
    KEY_NEXT = 34,
    KEY_END = 35,
    KEY_HOME = 36,
    KEY_LEFT = 37,
    KEY_UP = 38,
    KEY_RIGHT = 39,
    KEY_DOWN = 40,
    KEY_DELETE = 46,
    KEY_KEY_0 = 48, // '0' to '9' follow in order
    KEY_KEY_A = 65  // 'A' to 'Z' follow in order
};

struct SEvent
{
    struct SGUIEvent
    {
        gui::IGUIElement* Caller;
        gui::IGUIElement* Element;
        gui::E_GUI_EVENT_TYPE EventType;
    };

    struct SMouseInput
    {
        s32 X;
        s32 Y;
        f32 Wheel;
        E_MOUSE_INPUT_EVENT Event;
    };

    struct SKeyInput
    {
        u16 Char; // the character the keyboard layout produces, 0 when none
        s32 Key;  // virtual-key code
        bool PressedDown;
        bool Shift;
        bool Control;
    };

    struct SLogEvent
    {
        const c8* Text;
        E_LOG_LEVEL Level;
    };

    struct SUserEvent
    {
        s32 UserData1;
        s32 UserData2;
    };

    struct SWindowEvent
    {
        E_WINDOW_EVENT Event;
    };

    E_EVENT_TYPE EventType;
    union
    {
        SGUIEvent GUIEvent;
        SMouseInput MouseInput;
        SKeyInput KeyInput;
        SLogEvent LogEvent;
        SUserEvent UserEvent;
        SWindowEvent WindowEvent;
    };
};

} // namespace tarn

#endif // TARN_CORE_S_EVENT_H
