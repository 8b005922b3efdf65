// SDL events pushed at a device window become the engine's events.
#include "DeviceTestSupport.h"

#include "engine/core/ILogger.h"
#include "engine/device/CTarnDeviceSDL.h"
#include "engine/video/IVideoDriver.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tarn {
namespace {

// A device with the null driver on a window of the test's own.
class DeviceInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Sdl.Started);
        Window = SDL_CreateWindow("", 0, 0, 200, 100, 0);
        ASSERT_NE(Window, nullptr);
        SDeviceCreationParameters params;
        params.DriverType = video::DRIVER_NULL;
        params.EventReceiver = &Receiver;
        params.WindowId = Window;
        Device = static_cast<CTarnDeviceSDL*>(createDevice(params));
        ASSERT_NE(Device, nullptr);
        Receiver.Events.clear();
    }

    void TearDown() override
    {
        if (Device)
            Device->drop();
        if (Window)
            SDL_DestroyWindow(Window);
    }

    void push(SDL_Event event)
    {
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    void pushKey(Uint32 type, SDL_Keycode key, Uint16 modifiers, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN)
    {
        SDL_Event event = {};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(Window);
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = modifiers;
        push(event);
    }

    void pushButton(Uint32 type, Uint8 button, s32 x, s32 y)
    {
        SDL_Event event = {};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(Window);
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        push(event);
    }

    void pushWindowEvent(Uint8 kind)
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(Window);
        event.window.event = kind;
        push(event);
    }

    // Runs the loop once and returns what the receiver got.
    const std::vector<SEvent>& runOnce()
    {
        Receiver.Events.clear();
        Receiver.LogLines.clear();
        EXPECT_TRUE(Device->run());
        return Receiver.Events;
    }

    test::CSDLVideoHold Sdl;
    test::CRecordingReceiver Receiver;
    SDL_Window* Window = nullptr;
    CTarnDeviceSDL* Device = nullptr;
};

TEST_F(DeviceInput, KeysBecomeVirtualKeyCodesWithTheirCharacters)
{
    struct SCase
    {
        Uint32 type;
        SDL_Keycode key;
        Uint16 modifiers;
        SDL_Scancode scancode;
        s32 expectedKey;
        u16 expectedChar;
    };
    const SCase cases[] = {
        {SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, SDL_SCANCODE_A, 65, 'A'},
        {SDL_KEYUP, SDLK_a, KMOD_NONE, SDL_SCANCODE_A, 65, 'a'},
        {SDL_KEYDOWN, SDLK_a, KMOD_CAPS, SDL_SCANCODE_A, 65, 'A'},
        {SDL_KEYDOWN, SDLK_a, KMOD_CAPS | KMOD_RSHIFT, SDL_SCANCODE_A, 65, 'a'},
        {SDL_KEYDOWN, SDLK_F1, KMOD_NONE, SDL_SCANCODE_F1, 112, 0},
        {SDL_KEYDOWN, SDLK_1, KMOD_LSHIFT, SDL_SCANCODE_1, '1', '!'},
        {SDL_KEYDOWN, SDLK_c, KMOD_LCTRL, SDL_SCANCODE_C, 'C', 3},
        {SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, SDL_SCANCODE_RETURN, 13, '\r'},
        {SDL_KEYDOWN, SDLK_LEFT, KMOD_NONE, SDL_SCANCODE_LEFT, 37, 0},
        {SDL_KEYDOWN, SDLK_DELETE, KMOD_NONE, SDL_SCANCODE_DELETE, 46, 0},
        {SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE, SDL_SCANCODE_ESCAPE, 27, 27},
        {SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT, SDL_SCANCODE_LSHIFT, 16, 0},
        {SDL_KEYDOWN, SDLK_KP_5, KMOD_NUM, SDL_SCANCODE_KP_5, 0x65, '5'},
        {SDL_KEYDOWN, SDLK_KP_5, KMOD_NONE, SDL_SCANCODE_KP_5, 0x65, 0},
        {SDL_KEYDOWN, SDLK_SEMICOLON, KMOD_LSHIFT, SDL_SCANCODE_SEMICOLON, 0xBA, ':'},
        {SDL_KEYDOWN, 0xE9, KMOD_LSHIFT, SDL_SCANCODE_2, '2', 0xC9},   // e acute on a French keyboard
        {SDL_KEYDOWN, 0x0444, KMOD_NONE, SDL_SCANCODE_A, 'A', 0},     // Cyrillic ef: the key's position
        {SDL_KEYDOWN, SDLK_q, KMOD_LCTRL | KMOD_RALT, SDL_SCANCODE_Q, 'Q', 17}, // AltGr is not a system key
    };
    for (const SCase& c : cases) {
        pushKey(c.type, c.key, c.modifiers, c.scancode);
        const std::vector<SEvent>& events = runOnce();
        ASSERT_EQ(events.size(), 1u) << "key " << c.key;
        const SEvent::SKeyInput& input = events[0].KeyInput;
        EXPECT_EQ(events[0].EventType, EVENT_KEY_INPUT);
        EXPECT_EQ(input.Key, c.expectedKey) << "key " << c.key;
        EXPECT_EQ(input.Char, c.expectedChar) << "key " << c.key;
        EXPECT_EQ(input.PressedDown, c.type == SDL_KEYDOWN);
        EXPECT_EQ(input.Shift, (c.modifiers & KMOD_SHIFT) != 0);
        EXPECT_EQ(input.Control, (c.modifiers & KMOD_CTRL) != 0);
    }
}

TEST_F(DeviceInput, SystemKeysPostNothing)
{
    pushKey(SDL_KEYDOWN, SDLK_F10, KMOD_NONE);
    pushKey(SDL_KEYUP, SDLK_F10, KMOD_NONE);
    pushKey(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
    pushKey(SDL_KEYDOWN, SDLK_F4, KMOD_LALT);
    pushKey(SDL_KEYUP, SDLK_x, KMOD_RALT);
    EXPECT_TRUE(runOnce().empty());
}

TEST_F(DeviceInput, WheelStepsAreNotchesAtTheCursor)
{
    struct SCase
    {
        float preciseY;
        Sint32 y;
        Uint32 direction;
        f32 expected;
    };
    const SCase cases[] = {
        {1.0f, 1, SDL_MOUSEWHEEL_NORMAL, 1.0f},  {-1.0f, -1, SDL_MOUSEWHEEL_NORMAL, -1.0f},
        {0.5f, 0, SDL_MOUSEWHEEL_NORMAL, 0.5f},  {0.0f, 2, SDL_MOUSEWHEEL_NORMAL, 2.0f},
        {1.0f, 1, SDL_MOUSEWHEEL_FLIPPED, -1.0f},
    };
    for (const SCase& c : cases) {
        SDL_Event event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = SDL_GetWindowID(Window);
        event.wheel.preciseY = c.preciseY;
        event.wheel.y = c.y;
        event.wheel.direction = c.direction;
        event.wheel.mouseX = 12;
        event.wheel.mouseY = 34;
        push(event);
        const std::vector<SEvent>& events = runOnce();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].MouseInput.Event, MOUSE_WHEEL);
        EXPECT_EQ(events[0].MouseInput.Wheel, c.expected);
        EXPECT_EQ(events[0].MouseInput.X, 12);
        EXPECT_EQ(events[0].MouseInput.Y, 34);
    }

    // Sideways scrolling is not a wheel event.
    SDL_Event sideways = {};
    sideways.type = SDL_MOUSEWHEEL;
    sideways.wheel.windowID = SDL_GetWindowID(Window);
    sideways.wheel.x = 1;
    sideways.wheel.preciseX = 1.0f;
    push(sideways);
    EXPECT_TRUE(runOnce().empty());
}

TEST_F(DeviceInput, CaptureLastsUntilTheLastButtonIsReleased)
{
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 11, 10);
    ASSERT_EQ(runOnce().size(), 2u);
    EXPECT_EQ(Receiver.Events[0].MouseInput.Event, MOUSE_LEFT_PRESSED);
    EXPECT_EQ(Receiver.Events[1].MouseInput.Event, MOUSE_RIGHT_PRESSED);
    EXPECT_TRUE(Device->hasMouseCapture());

    // Released outside the window: still delivered, capture kept for the other button.
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, -40, 300);
    ASSERT_EQ(runOnce().size(), 1u);
    EXPECT_EQ(Receiver.Events[0].MouseInput.Event, MOUSE_LEFT_RELEASED);
    EXPECT_EQ(Receiver.Events[0].MouseInput.X, -40);
    EXPECT_EQ(Receiver.Events[0].MouseInput.Y, 300);
    EXPECT_TRUE(Device->hasMouseCapture());

    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 5);
    ASSERT_EQ(runOnce().size(), 1u);
    EXPECT_EQ(Receiver.Events[0].MouseInput.Event, MOUSE_RIGHT_RELEASED);
    EXPECT_FALSE(Device->hasMouseCapture());

    // A stray release (the press happened elsewhere) cannot drive the count below zero.
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 5, 5);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5);
    ASSERT_EQ(runOnce().size(), 2u);
    EXPECT_EQ(Receiver.Events[0].MouseInput.Event, MOUSE_MIDDLE_RELEASED);
    EXPECT_EQ(Receiver.Events[1].MouseInput.Event, MOUSE_MIDDLE_PRESSED);
    EXPECT_TRUE(Device->hasMouseCapture());
}

TEST_F(DeviceInput, MotionUserEventsAndOtherWindows)
{
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(Window);
    motion.motion.x = 7;
    motion.motion.y = 9;
    push(motion);

    SDL_Event user = {};
    user.type = SDL_USEREVENT;
    user.user.windowID = SDL_GetWindowID(Window);
    user.user.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(5));
    user.user.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(-7));
    push(user);

    // Events of windows without a device, and of none, are dropped.
    SDL_Event stray = user;
    stray.user.windowID = 0;
    push(stray);

    const std::vector<SEvent>& events = runOnce();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].EventType, EVENT_MOUSE_INPUT);
    EXPECT_EQ(events[0].MouseInput.Event, MOUSE_MOVED);
    EXPECT_EQ(events[0].MouseInput.X, 7);
    EXPECT_EQ(events[0].MouseInput.Y, 9);
    EXPECT_EQ(events[1].EventType, EVENT_USER);
    EXPECT_EQ(events[1].UserEvent.UserData1, 5);
    EXPECT_EQ(events[1].UserEvent.UserData2, -7);
}

TEST_F(DeviceInput, TinyClientAreaIsIgnoredAndRealSizesReachTheDriver)
{
    SDL_SetWindowSize(Window, 1, 1);
    EXPECT_TRUE(runOnce().empty());
    EXPECT_TRUE(Receiver.hasLogLine("Ignoring resize operation to (1 1)"));
    EXPECT_EQ(Device->getVideoDriver()->getScreenSize(), core::dimension2d<s32>(200, 100));

    SDL_SetWindowSize(Window, 300, 150);
    const std::vector<SEvent>& events = runOnce();
    EXPECT_TRUE(Receiver.hasLogLine("Resizing window (300 150)"));
    EXPECT_EQ(Device->getVideoDriver()->getScreenSize(), core::dimension2d<s32>(300, 150));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].EventType, EVENT_WINDOW);
    EXPECT_EQ(events[0].WindowEvent.Event, WINDOW_RESIZED);
}

// Exposing, resizing and focusing the window reach the receiver as window events, whatever
// the log level lets through; the window's other events post nothing.
TEST_F(DeviceInput, ExposeResizeAndFocusArriveAsWindowEventsWithoutLogLines)
{
    Device->getLogger()->setLogLevel(LOG_WARNING);
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    pushWindowEvent(SDL_WINDOWEVENT_MOVED);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_SetWindowSize(Window, 300, 150);

    const std::vector<SEvent>& events = runOnce();
    EXPECT_TRUE(Receiver.LogLines.empty());
    const E_WINDOW_EVENT expected[] = {WINDOW_EXPOSED, WINDOW_FOCUSED, WINDOW_RESIZED};
    ASSERT_EQ(events.size(), 3u);
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].EventType, EVENT_WINDOW);
        EXPECT_EQ(events[i].WindowEvent.Event, expected[i]) << "event " << i;
    }
}

TEST_F(DeviceInput, ClosingTheWindowEndsTheLoopOnce)
{
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(Device->run());
    EXPECT_TRUE(Device->run());
    // The application's window stays the application's.
    EXPECT_EQ(SDL_GetWindowFromID(SDL_GetWindowID(Window)), Window);
}

} // namespace
} // namespace tarn
