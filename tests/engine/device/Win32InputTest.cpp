// Windows messages sent to a device window become the engine's events.
#include "DeviceTestSupport.h"

#include "engine/core/ILogger.h"
#include "engine/device/ICursorControl.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarn {
namespace {

// A device with its own window of 200 x 100 and the software driver; the receiver hears
// every event first.
class Win32Input : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SDeviceCreationParameters params;
        params.DriverType = video::DRIVER_SOFTWARE;
        params.WindowSize = core::dimension2d<s32>(200, 100);
        params.EventReceiver = &Receiver;
        Device = new CTarnDeviceWin32(params);
        Window = Device->getWindow();
        ASSERT_NE(Window, nullptr);
        // What showing the window brought (activation, the cursor entering it) is not
        // part of any test.
        Device->run();
        Receiver.Events.clear();
    }

    void TearDown() override
    {
        Device->drop();
        BYTE keys[256] = {};
        SetKeyboardState(keys);
    }

    // Sends one message and returns the events it produced.
    const std::vector<SEvent>& send(UINT message, WPARAM wParam, LPARAM lParam)
    {
        Receiver.Events.clear();
        SendMessageW(Window, message, wParam, lParam);
        return Receiver.Events;
    }

    // Runs the loop once and returns the events and log lines it produced.
    const std::vector<SEvent>& runOnce(bool expectedResult = true)
    {
        Receiver.Events.clear();
        Receiver.LogLines.clear();
        EXPECT_EQ(Device->run(), expectedResult);
        return Receiver.Events;
    }

    test::CRecordingReceiver Receiver;
    CTarnDeviceWin32* Device = nullptr;
    HWND Window = nullptr;
};

// The key message's second parameter: repeat count 1 and the key's scan code.
LPARAM keyParameter(UINT virtualKey, bool released)
{
    const LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    return 1 | scanCode | (released ? (LPARAM(3) << 30) : 0);
}

TEST_F(Win32Input, KeysCarryTheVirtualKeyTheCharacterAndTheModifiers)
{
    struct SCase
    {
        UINT message;
        UINT virtualKey;
        bool shift;
        bool control;
        wchar_t expectedChar;
    };
    const SCase cases[] = {
        {WM_KEYDOWN, 'A', true, false, L'A'},  {WM_KEYDOWN, 'A', false, false, L'a'},
        {WM_KEYUP, 'A', false, false, L'a'},   {WM_KEYDOWN, VK_F1, false, false, 0},
        {WM_KEYDOWN, '1', false, true, 0},     {WM_KEYDOWN, VK_RETURN, false, false, L'\r'},
    };
    for (const SCase& c : cases) {
        BYTE keys[256] = {};
        keys[VK_SHIFT] = c.shift ? 0x80 : 0;
        keys[VK_CONTROL] = c.control ? 0x80 : 0;
        SetKeyboardState(keys);

        const std::vector<SEvent>& events = send(c.message, c.virtualKey, keyParameter(c.virtualKey, c.message == WM_KEYUP));
        ASSERT_EQ(events.size(), 1u) << c.virtualKey;
        const SEvent::SKeyInput& key = events[0].KeyInput;
        EXPECT_EQ(events[0].EventType, EVENT_KEY_INPUT);
        EXPECT_EQ(key.Key, static_cast<E_KEY_CODE>(c.virtualKey));
        EXPECT_EQ(key.PressedDown, c.message == WM_KEYDOWN);
        EXPECT_EQ(key.Char, c.expectedChar) << c.virtualKey;
        EXPECT_EQ(key.Shift, c.shift);
        EXPECT_EQ(key.Control, c.control);
    }
}

TEST_F(Win32Input, SystemKeysPostNothing)
{
    EXPECT_TRUE(send(WM_SYSKEYDOWN, VK_F10, keyParameter(VK_F10, false)).empty());
    EXPECT_TRUE(send(WM_SYSKEYUP, 'X', keyParameter('X', true)).empty());
}

TEST_F(Win32Input, CaptureLastsUntilTheLastButtonIsReleased)
{
    struct SStep
    {
        UINT message;
        E_MOUSE_INPUT_EVENT expected;
        bool captured;
    };
    const SStep steps[] = {
        {WM_LBUTTONDOWN, MOUSE_LEFT_PRESSED, true},   {WM_RBUTTONDOWN, MOUSE_RIGHT_PRESSED, true},
        {WM_LBUTTONUP, MOUSE_LEFT_RELEASED, true},    {WM_RBUTTONUP, MOUSE_RIGHT_RELEASED, false},
        {WM_MBUTTONDOWN, MOUSE_MIDDLE_PRESSED, true}, {WM_MBUTTONUP, MOUSE_MIDDLE_RELEASED, false},
    };
    for (const SStep& step : steps) {
        // A release outside the window still reaches it: positions are signed.
        const std::vector<SEvent>& events = send(step.message, 0, MAKELPARAM(-5, 300));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].EventType, EVENT_MOUSE_INPUT);
        EXPECT_EQ(events[0].MouseInput.Event, step.expected);
        EXPECT_EQ(events[0].MouseInput.X, -5);
        EXPECT_EQ(events[0].MouseInput.Y, 300);
        EXPECT_EQ(GetCapture() == Window, step.captured) << step.message;
    }
}

TEST_F(Win32Input, WheelStepsAreNotchesAtTheClientPosition)
{
    POINT origin = {0, 0};
    ClientToScreen(Window, &origin);
    const struct
    {
        SHORT delta;
        f32 notches;
    } cases[] = {{WHEEL_DELTA, 1.0f}, {-WHEEL_DELTA, -1.0f}, {WHEEL_DELTA / 2, 0.5f}};
    for (const auto& c : cases) {
        const LPARAM screenPosition = MAKELPARAM(origin.x + 30, origin.y + 40);
        const std::vector<SEvent>& events = send(WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta), screenPosition);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].MouseInput.Event, MOUSE_WHEEL);
        EXPECT_FLOAT_EQ(events[0].MouseInput.Wheel, c.notches);
        EXPECT_EQ(events[0].MouseInput.X, 30);
        EXPECT_EQ(events[0].MouseInput.Y, 40);
    }
}

TEST_F(Win32Input, PostedMotionAndUserEventsArriveThroughTheLoop)
{
    PostMessageW(Window, WM_MOUSEMOVE, 0, MAKELPARAM(7, 9));
    PostMessageW(Window, WM_USER, 5, -7);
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

TEST_F(Win32Input, ScreenSaverAndMonitorPowerAreRefused)
{
    EXPECT_EQ(SendMessageW(Window, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    EXPECT_EQ(SendMessageW(Window, WM_SYSCOMMAND, SC_MONITORPOWER | 0x3, 2), 0);
}

TEST_F(Win32Input, HiddenCursorIsRemovedOverTheWindow)
{
    gui::ICursorControl* cursor = Device->getCursorControl();
    cursor->setVisible(false);
    EXPECT_EQ(SendMessageW(Window, WM_SETCURSOR, reinterpret_cast<WPARAM>(Window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 0);
    EXPECT_EQ(GetCursor(), nullptr);

    cursor->setVisible(true);
    SendMessageW(Window, WM_SETCURSOR, reinterpret_cast<WPARAM>(Window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(GetCursor(), nullptr);
}

TEST_F(Win32Input, MinimisedClientAreaIsIgnoredAndRestoringResizes)
{
    ShowWindow(Window, SW_MINIMIZE);
    runOnce();
    EXPECT_TRUE(Device->isWindowMinimized());
    EXPECT_TRUE(Receiver.hasLogLine("Ignoring resize operation to (0 0)"));

    ShowWindow(Window, SW_RESTORE);
    runOnce();
    EXPECT_FALSE(Device->isWindowMinimized());
    EXPECT_TRUE(Receiver.hasLogLine("Resizing window (200 100)"));

    // A maximised window is not minimised.
    ShowWindow(Window, SW_MAXIMIZE);
    runOnce();
    EXPECT_FALSE(Device->isWindowMinimized());
}

// The window events among the events.
std::vector<E_WINDOW_EVENT> windowEventsOf(const std::vector<SEvent>& events)
{
    std::vector<E_WINDOW_EVENT> kinds;
    for (const SEvent& event : events)
        if (event.EventType == EVENT_WINDOW)
            kinds.push_back(event.WindowEvent.Event);
    return kinds;
}

// Painting, resizing and focusing the window reach the receiver as window events, whatever
// the log level lets through; the resize comes after the loop's other events.
TEST_F(Win32Input, PaintSizeAndFocusArriveAsWindowEventsWithoutLogLines)
{
    Device->getLogger()->setLogLevel(LOG_WARNING);
    InvalidateRect(Window, nullptr, FALSE);
    const std::vector<E_WINDOW_EVENT> painted = windowEventsOf(runOnce());
    EXPECT_NE(std::find(painted.begin(), painted.end(), WINDOW_EXPOSED), painted.end());

    SetWindowPos(Window, nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const std::vector<E_WINDOW_EVENT> resized = windowEventsOf(runOnce());
    ASSERT_FALSE(resized.empty());
    EXPECT_EQ(resized.back(), WINDOW_RESIZED);

    EXPECT_EQ(windowEventsOf(send(WM_SETFOCUS, 0, 0)), std::vector<E_WINDOW_EVENT>{WINDOW_FOCUSED});
    EXPECT_TRUE(Receiver.LogLines.empty());
}

TEST_F(Win32Input, ClosingTheWindowEndsTheLoopOnce)
{
    PostMessageW(Window, WM_CLOSE, 0, 0);
    runOnce(false);
    EXPECT_FALSE(IsWindow(Window));
    runOnce(true);
}

} // namespace
} // namespace tarn
