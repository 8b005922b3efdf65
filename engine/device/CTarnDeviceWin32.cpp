// The Win32 device. Every device window shares one window procedure; it finds the device
// of a message in the process-wide list of live devices. Messages that arrive while a
// window is being created (its first WM_SIZE among them) find no device yet and are
// ignored.
#include "engine/device/CTarnDeviceWin32.h"

#include "engine/core/COSOperator.h"
#include "engine/core/ITimer.h"
#include "engine/core/tarnList.h"
#include "engine/core/tarnLog.h"
#include "engine/core/tarnPlatform.h"
#include "engine/device/CCursorControlWin32.h"
#include "engine/video/CFormatConverter.h"
#include "engine/video/IVideoDriver.h"

#include <windowsx.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace tarn {

namespace {

const wchar_t* const WindowClassName = L"CTarnDeviceWin32";

// WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS
const DWORD FixedWindowStyle = 0x06C80000;
// The fixed style with a sizing frame and the minimise and maximise boxes.
const DWORD ResizableWindowStyle = 0x06CF0000;

const UINT CaptionTimeoutMilliseconds = 2000;
const f32 WheelDelta = 120.0f;

// One record per live device, in creation order.
struct SDeviceWindow
{
    HWND Window;
    CTarnDeviceWin32* Device;
};
core::list<SDeviceWindow> DeviceWindows;

// Mouse buttons held down on the window that holds the mouse capture.
s32 HeldMouseButtons = 0;

// The outer rectangle of a window whose client area has the given size, centred on the
// primary screen, or at the screen's corner for a full-screen window.
RECT centredWindowRect(DWORD style, const core::dimension2d<s32>& clientSize, bool fullscreen)
{
    RECT frame = {0, 0, clientSize.Width, clientSize.Height};
    AdjustWindowRect(&frame, style, FALSE);
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    RECT placed = {0, 0, width, height};
    if (!fullscreen) {
        placed.left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        placed.top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
        placed.right = placed.left + width;
        placed.bottom = placed.top + height;
    }
    return placed;
}

void registerWindowClass(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW windowClass;
    std::memset(&windowClass, 0, sizeof(windowClass));
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.hInstance = instance;
    // The icon is optional: without the file the window has none.
    windowClass.hIcon =
        static_cast<HICON>(LoadImageW(nullptr, L"tarnwick.ico", IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = WindowClassName;
    windowClass.lpfnWndProc = procedure;
    // A second registration (a later device) fails and keeps the first; that is fine.
    RegisterClassExW(&windowClass);
}

const c8* fullScreenErrorText(LONG result)
{
    switch (result) {
    case DISP_CHANGE_RESTART:
        return "Switch to fullscreen: The computer must be restarted in order for the graphics mode to work.";
    case DISP_CHANGE_BADPARAM:
        return "Switch to fullscreen: An invalid parameter was passed in. This can include an invalid flag or "
               "combination of flags.";
    case DISP_CHANGE_BADFLAGS:
        return "Switch to fullscreen: An invalid set of flags was passed in.";
    case DISP_CHANGE_BADMODE:
        return "Switch to fullscreen: The graphics mode is not supported.";
    case DISP_CHANGE_FAILED:
        return "Switch to fullscreen: The display driver failed the specified graphics mode.";
    default:
        return "An unknown error occured while changing to fullscreen.";
    }
}

void logResize(const c8* format, const RECT& client)
{
    c8 text[80];
    std::snprintf(text, sizeof(text), format, static_cast<long>(client.right), static_cast<long>(client.bottom));
    logText(text, LOG_INFORMATION);
}

} // namespace

CTarnDeviceWin32::CTarnDeviceWin32(const SDeviceCreationParameters& params)
    : CTarnDeviceStub(params), WindowHandle(nullptr), DisplayModeChanged(false), LegacyWindows(false),
      ResizePending(false), ExternalWindow(false)
{
    // Win32s and the Windows 95 family have no wide window text.
    LegacyWindows = (GetVersion() & 0x80000000u) != 0;
    const std::string version = platform::getOperatingSystemVersion();
    Operator = new COSOperator(version.c_str());
    logText(version.c_str(), LOG_INFORMATION);

    if (params.WindowId)
        useExternalWindow(static_cast<HWND>(params.WindowId));
    else if (params.DriverType != video::DRIVER_NULL && acceptsWindowSize())
        createWindow();

    CursorControl = new CCursorControlWin32(CreationParams.WindowSize, WindowHandle, CreationParams.Fullscreen);

    // A driver that draws for a window gets none without it.
    if (WindowHandle || params.DriverType == video::DRIVER_NULL)
        createDriver(this, WindowHandle);
    if (VideoDriver)
        createGUIAndScene();

    DeviceWindows.push_back({WindowHandle, this});
    SetActiveWindow(WindowHandle);
    SetForegroundWindow(WindowHandle);
}

// A window of the device's own goes with it; its destruction leaves a quit message, which
// must not end the loop of a device made after this one.
CTarnDeviceWin32::~CTarnDeviceWin32()
{
    for (core::list<SDeviceWindow>::Iterator it = DeviceWindows.begin(); it != DeviceWindows.end(); ++it) {
        if ((*it).Device == this) {
            DeviceWindows.erase(it);
            break;
        }
    }
    if (DisplayModeChanged)
        ChangeDisplaySettingsW(nullptr, 0);

    // The driver may hold a context on the window, so it goes first.
    releaseSubsystems();
    if (WindowHandle && !ExternalWindow && IsWindow(WindowHandle)) {
        DestroyWindow(WindowHandle);
        MSG quit;
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
}

// ---- window ---------------------------------------------------------------------------

void CTarnDeviceWin32::createWindow()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    registerWindowClass(instance, windowProcedure);

    const DWORD style = CreationParams.Fullscreen ? WS_POPUP : FixedWindowStyle;
    const RECT frame = centredWindowRect(style, CreationParams.WindowSize, CreationParams.Fullscreen);
    const s32 width = frame.right - frame.left;
    const s32 height = frame.bottom - frame.top;

    WindowHandle = CreateWindowExW(0, WindowClassName, L"", style, frame.left, frame.top, width, height, nullptr,
                                   nullptr, instance, nullptr);
    if (!WindowHandle)
        return;
    CreationParams.WindowId = WindowHandle;

    ShowWindow(WindowHandle, SW_SHOW);
    UpdateWindow(WindowHandle);
    MoveWindow(WindowHandle, frame.left, frame.top, width, height, TRUE);
}

// The application's window keeps its size and is never full screen.
void CTarnDeviceWin32::useExternalWindow(HWND window)
{
    WindowHandle = window;
    RECT frame;
    GetWindowRect(window, &frame);
    CreationParams.WindowSize = core::dimension2d<s32>(frame.right - frame.left, frame.bottom - frame.top);
    CreationParams.Fullscreen = false;
    ExternalWindow = true;
}

HWND CTarnDeviceWin32::getWindow() const
{
    return WindowHandle;
}

bool CTarnDeviceWin32::switchToFullScreen(s32 width, s32 height, s32 bits)
{
    DEVMODEW mode;
    std::memset(&mode, 0, sizeof(mode));
    mode.dmSize = sizeof(mode);
    EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmBitsPerPel = bits;

    // First at the current refresh rate, then at any.
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    LONG result = ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN);
    if (result != DISP_CHANGE_SUCCESSFUL) {
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        result = ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN);
    }
    if (result != DISP_CHANGE_SUCCESSFUL) {
        logText(fullScreenErrorText(result), LOG_ERROR);
        return false;
    }
    DisplayModeChanged = true;
    return true;
}

void CTarnDeviceWin32::setWindowCaption(const wchar_t* text)
{
    if (!text)
        return;
    DWORD_PTR result;
    if (LegacyWindows) {
        std::string narrow;
        for (const wchar_t* c = text; *c; ++c)
            narrow += static_cast<c8>(*c & 0xFF);
        SendMessageTimeoutA(WindowHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(narrow.c_str()),
                            SMTO_ABORTIFHUNG, CaptionTimeoutMilliseconds, &result);
    } else {
        SendMessageTimeoutW(WindowHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                            CaptionTimeoutMilliseconds, &result);
    }
}

bool CTarnDeviceWin32::isWindowActive() const
{
    return WindowHandle && GetActiveWindow() == WindowHandle;
}

bool CTarnDeviceWin32::isWindowFocused() const
{
    return WindowHandle && GetFocus() == WindowHandle;
}

// A maximised window is not minimised.
bool CTarnDeviceWin32::isWindowMinimized() const
{
    WINDOWPLACEMENT placement;
    placement.length = sizeof(placement);
    return WindowHandle && GetWindowPlacement(WindowHandle, &placement) && placement.showCmd == SW_SHOWMINIMIZED;
}

// The window's WM_DESTROY posts the quit that ends the loop; a device without a window
// posts it itself.
void CTarnDeviceWin32::closeDevice()
{
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    PostQuitMessage(0);
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    if (WindowHandle && IsWindow(WindowHandle))
        DestroyWindow(WindowHandle);
    else
        PostQuitMessage(0);
}

void CTarnDeviceWin32::setResizable(bool resize)
{
    if (CreationParams.Fullscreen || !VideoDriver || ExternalWindow)
        return;

    const DWORD style = resize ? ResizableWindowStyle : FixedWindowStyle;
    if (!SetWindowLongPtrW(WindowHandle, GWL_STYLE, style))
        logText("Could not change window style.", LOG_INFORMATION);

    // The client area keeps the driver's screen size.
    const RECT frame = centredWindowRect(style, VideoDriver->getScreenSize(), false);
    SetWindowPos(WindowHandle, HWND_TOP, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_SHOWWINDOW);
}

bool CTarnDeviceWin32::activateJoysticks()
{
    return false;
}

video::IVideoModeList* CTarnDeviceWin32::getVideoModeList()
{
    if (VideoModeList.getVideoModeCount() > 0)
        return &VideoModeList;

    DEVMODEW mode;
    std::memset(&mode, 0, sizeof(mode));
    mode.dmSize = sizeof(mode);
    for (DWORD index = 0; EnumDisplaySettingsW(nullptr, index, &mode); ++index)
        VideoModeList.addMode(core::dimension2d<s32>(mode.dmPelsWidth, mode.dmPelsHeight), mode.dmBitsPerPel);
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode))
        VideoModeList.setDesktop(mode.dmBitsPerPel, core::dimension2d<s32>(mode.dmPelsWidth, mode.dmPelsHeight));
    return &VideoModeList;
}

// The pixels of a red-green-blue image as 32-bit words in a buffer kept for the next frame.
const void* CTarnDeviceWin32::copyTo32Bit(video::IImage* image, const void* pixels)
{
    const core::dimension2d<s32>& size = image->getDimension();
    PresentPixels.set_used(static_cast<u32>(size.Width) * static_cast<u32>(size.Height));
    for (s32 y = 0; y < size.Height; ++y)
        video::CFormatConverter::convert_R8G8B8toA8R8G8B8(static_cast<const u8*>(pixels) + y * image->getPitch(),
                                                          size.Width, PresentPixels.pointer() + y * size.Width);
    return PresentPixels.pointer();
}

// The pixels are described by a header of the plain 40-byte size followed by the three
// colour masks of the bit-field compression, which is where a V4 header keeps them.
bool CTarnDeviceWin32::present(video::IImage* image, uintptr_t windowId, const core::rect<s32>* sourceRect)
{
    const HWND target = windowId ? reinterpret_cast<HWND>(windowId) : WindowHandle;
    // GetDC of no window would draw on the screen.
    const HDC context = (target && image) ? GetDC(target) : nullptr;
    if (!context)
        return true;

    RECT client;
    GetClientRect(target, &client);
    const core::dimension2d<s32>& size = image->getDimension();
    const void* pixels = image->lock();
    WORD bitCount = static_cast<WORD>(image->getBitsPerPixel());
    // A DIB keeps 24-bit pixels as blue, green, red and bit fields describe only 16 or 32
    // bits; the 32-bit copy keeps the image's colour masks.
    if (image->getColorFormat() == video::ECF_R8G8B8) {
        pixels = copyTo32Bit(image, pixels);
        bitCount = 32;
    }

    BITMAPV4HEADER header;
    std::memset(&header, 0, sizeof(header));
    header.bV4Size = sizeof(BITMAPINFOHEADER);
    header.bV4Width = size.Width;
    header.bV4Height = -size.Height;
    header.bV4Planes = 1;
    header.bV4BitCount = bitCount;
    header.bV4V4Compression = BI_BITFIELDS;
    header.bV4RedMask = image->getRedMask();
    header.bV4GreenMask = image->getGreenMask();
    header.bV4BlueMask = image->getBlueMask();
    header.bV4AlphaMask = image->getAlphaMask();

    const core::rect<s32> source = sourceRect ? *sourceRect : core::rect<s32>(0, 0, size.Width, size.Height);
    // StretchDIBits counts the source's y from the bottom row even for top-down rows.
    const s32 sourceY = size.Height - source.LowerRightCorner.Y;
    StretchDIBits(context, 0, 0, client.right, client.bottom, source.UpperLeftCorner.X, sourceY,
                  source.getWidth(), source.getHeight(), pixels, reinterpret_cast<const BITMAPINFO*>(&header),
                  DIB_RGB_COLORS, SRCCOPY);

    image->unlock();
    ReleaseDC(target, context);
    return true;
}

// ---- message loop ---------------------------------------------------------------------

bool CTarnDeviceWin32::run()
{
    Timer->tick();

    bool quit = false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        // The application's window has its own procedure; the device sees the messages
        // it pumps for it.
        if (ExternalWindow && message.hwnd == WindowHandle)
            windowProcedure(WindowHandle, message.message, message.wParam, message.lParam);
        else
            DispatchMessageW(&message);
        if (message.message == WM_QUIT)
            quit = true;
    }

    if (quit)
        return false;
    handlePendingResize();
    return true;
}

void CTarnDeviceWin32::handlePendingResize()
{
    if (!ResizePending)
        return;
    ResizePending = false;

    RECT client = {0, 0, 0, 0};
    GetClientRect(WindowHandle, &client);
    if (client.right < 2 || client.bottom < 2) {
        logResize("Ignoring resize operation to (%ld %ld)", client);
        return;
    }
    logResize("Resizing window (%ld %ld)", client);
    if (VideoDriver)
        VideoDriver->handleResize(core::dimension2d<s32>(client.right, client.bottom));
    postWindowEvent(WINDOW_RESIZED);
}

CTarnDeviceWin32* CTarnDeviceWin32::findDevice(HWND window)
{
    for (core::list<SDeviceWindow>::Iterator it = DeviceWindows.begin(); it != DeviceWindows.end(); ++it) {
        if ((*it).Window == window)
            return (*it).Device;
    }
    return nullptr;
}

LRESULT CALLBACK CTarnDeviceWin32::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The capture can be lost behind the device's back (another window took it).
    if (GetCapture() != window)
        HeldMouseButtons = 0;

    CTarnDeviceWin32* device = findDevice(window);
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        if (device)
            device->ResizePending = true;
        return 0;
    case WM_ERASEBKGND:
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        // The application paints the uncovered part with its next frame.
        if (device)
            device->postWindowEvent(WINDOW_EXPOSED);
        return 0;
    }
    case WM_SETFOCUS:
        if (device)
            device->postWindowEvent(WINDOW_FOCUSED);
        break;
    case WM_SETCURSOR:
        if (device && device->CursorControl && !device->CursorControl->isVisible()) {
            SetCursor(nullptr);
            return 0;
        }
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (device)
            device->postKeyEvent(message, wParam, lParam);
        return 0;
    case WM_SYSCOMMAND:
        // Neither the screen saver nor monitor power-saving interrupt the device.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER)
            return 0;
        break;
    case WM_MOUSEMOVE:
        if (device)
            device->postMouseEvent(MOUSE_MOVED, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (device)
            device->postMouseButtonEvent(message, lParam);
        return 0;
    case WM_MOUSEWHEEL:
        if (device)
            device->postMouseWheelEvent(wParam, lParam);
        break;
    case WM_USER:
        if (device)
            device->postUserEvent(wParam, lParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void CTarnDeviceWin32::postKeyEvent(UINT message, WPARAM wParam, LPARAM lParam)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    WORD translated = 0;
    const int produced = ToAscii(static_cast<UINT>(wParam), static_cast<UINT>(lParam), keys, &translated, 0);

    SEvent event;
    event.EventType = EVENT_KEY_INPUT;
    event.KeyInput.Key = static_cast<E_KEY_CODE>(wParam);
    event.KeyInput.PressedDown = message == WM_KEYDOWN;
    event.KeyInput.Char = produced > 0 ? static_cast<u16>(translated & 0xFF) : 0;
    event.KeyInput.Shift = (keys[VK_SHIFT] & 0x80) != 0;
    event.KeyInput.Control = (keys[VK_CONTROL] & 0x80) != 0;
    postEventFromUser(event);
}

// While a button is held the window keeps the mouse, so the release reaches it even
// outside the window.
void CTarnDeviceWin32::postMouseButtonEvent(UINT message, LPARAM lParam)
{
    E_MOUSE_INPUT_EVENT kind;
    bool pressed = true;
    switch (message) {
    case WM_LBUTTONDOWN:
        kind = MOUSE_LEFT_PRESSED;
        break;
    case WM_RBUTTONDOWN:
        kind = MOUSE_RIGHT_PRESSED;
        break;
    case WM_MBUTTONDOWN:
        kind = MOUSE_MIDDLE_PRESSED;
        break;
    case WM_LBUTTONUP:
        kind = MOUSE_LEFT_RELEASED;
        pressed = false;
        break;
    case WM_RBUTTONUP:
        kind = MOUSE_RIGHT_RELEASED;
        pressed = false;
        break;
    default:
        kind = MOUSE_MIDDLE_RELEASED;
        pressed = false;
        break;
    }

    if (pressed) {
        ++HeldMouseButtons;
        SetCapture(WindowHandle);
    } else if (--HeldMouseButtons < 1) {
        HeldMouseButtons = 0;
        ReleaseCapture();
    }
    postMouseEvent(kind, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

// The wheel message carries a screen position; the event's is in client coordinates.
void CTarnDeviceWin32::postMouseWheelEvent(WPARAM wParam, LPARAM lParam)
{
    POINT origin = {0, 0};
    ClientToScreen(WindowHandle, &origin);
    const f32 notches = static_cast<f32>(static_cast<SHORT>(HIWORD(wParam))) / WheelDelta;
    postMouseEvent(MOUSE_WHEEL, GET_X_LPARAM(lParam) - origin.x, GET_Y_LPARAM(lParam) - origin.y,
                   notches);
}

void CTarnDeviceWin32::postUserEvent(WPARAM wParam, LPARAM lParam)
{
    SEvent event;
    event.EventType = EVENT_USER;
    event.UserEvent.UserData1 = static_cast<s32>(wParam);
    event.UserEvent.UserData2 = static_cast<s32>(lParam);
    postEventFromUser(event);
}

} // namespace tarn
