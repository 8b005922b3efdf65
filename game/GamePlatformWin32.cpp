// The game's platform layer on Windows: a Win32 window of class "OpenGL" with a WGL context,
// the thread's message queue, the tick count and message boxes.
#include "game/GamePlatform.h"

#include "game/GameWin32Calls.h"
#include "game/GameWin32Text.h"

#include <string>
#include <vector>

namespace
{

const char* const WINDOW_CLASS = "OpenGL";
const char* const WINDOW_TITLE = "vantor";
const UINT CLASS_STYLE = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
const DWORD FULLSCREEN_STYLE = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
const DWORD FULLSCREEN_EXTENDED_STYLE = WS_EX_APPWINDOW;
const DWORD WINDOWED_STYLE = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
const DWORD WINDOWED_EXTENDED_STYLE = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
const BYTE DEPTH_BITS = 16;

static_assert(sizeof(DEVMODEA) == 156, "the display mode record the game fills");
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the pixel format record the game fills");

HINSTANCE Instance = nullptr;
HWND Window = nullptr;
HDC DeviceContext = nullptr;
HGLRC RenderingContext = nullptr;
GameMessageHandler Handler = nullptr;
void* HandlerContext = nullptr;

void deliver(const SGameMessage& message)
{
    if (Handler)
        Handler(HandlerContext, message);
}

bool isActivation(WPARAM activated)
{
    return activated == 1 || activated == 2;
}

LRESULT CALLBACK gameWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int32_t low = LOWORD(lParam);
    const int32_t high = HIWORD(lParam);
    switch (message)
    {
    case WM_SIZE:
        deliver({GAME_MESSAGE_SIZE, low, high});
        return 0;
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    case WM_ACTIVATEAPP:
        deliver({GAME_MESSAGE_ACTIVATE, isActivation(wParam) ? 1 : 0});
        return 0;
    case WM_KEYDOWN:
        deliver({GAME_MESSAGE_KEY_DOWN, static_cast<int32_t>(wParam)});
        return 0;
    case WM_KEYUP:
        deliver({GAME_MESSAGE_KEY_UP, static_cast<int32_t>(wParam)});
        return 0;
    case WM_MOUSEMOVE:
        deliver({GAME_MESSAGE_MOUSE_MOVE, low, high});
        return 0;
    case WM_LBUTTONDOWN:
        deliver({GAME_MESSAGE_LEFT_BUTTON_DOWN});
        return 0;
    case WM_LBUTTONUP:
        deliver({GAME_MESSAGE_LEFT_BUTTON_UP});
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool registerWindowClass()
{
    Instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.style = CLASS_STYLE;
    windowClass.lpfnWndProc = gameWindowProcedure;
    windowClass.hInstance = Instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = WINDOW_CLASS;
    return GameWin32Calls().registerClass(&windowClass) != 0;
}

bool switchDisplayMode(int32_t width, int32_t height, int32_t colourBits)
{
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmBitsPerPel = static_cast<DWORD>(colourBits);
    return GameWin32Calls().changeDisplaySettings(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

bool createWindow(int32_t width, int32_t height, bool fullscreen)
{
    const DWORD style = fullscreen ? FULLSCREEN_STYLE : WINDOWED_STYLE;
    const DWORD extendedStyle = fullscreen ? FULLSCREEN_EXTENDED_STYLE : WINDOWED_EXTENDED_STYLE;
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
    Window = GameWin32Calls().createWindow(extendedStyle, WINDOW_CLASS, WINDOW_TITLE, style, 0, 0,
                                           frame.right - frame.left, frame.bottom - frame.top, Instance);
    return Window != nullptr;
}

PIXELFORMATDESCRIPTOR pixelFormatOf(int32_t colourBits)
{
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof(format);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = static_cast<BYTE>(colourBits);
    format.cDepthBits = DEPTH_BITS;
    format.iLayerType = PFD_MAIN_PLANE;
    return format;
}

EPlatformOpening failed(const char* message, std::string& report)
{
    report = message;
    return PLATFORM_OPENING_FAILED;
}

// Device context, pixel format and a current rendering context for the new window.
EPlatformOpening makeContext(int32_t colourBits, std::string& report)
{
    SGameWin32Calls& calls = GameWin32Calls();
    DeviceContext = calls.getDC(Window);
    if (!DeviceContext)
        return failed("Unable to get a device context!", report);
    const PIXELFORMATDESCRIPTOR format = pixelFormatOf(colourBits);
    const int formatIndex = calls.choosePixelFormat(DeviceContext, &format);
    if (formatIndex == 0)
        return failed("Unable to find a suitable pixel format", report);
    if (!calls.setPixelFormat(DeviceContext, formatIndex, &format))
        return failed("Unable to set the pixel format", report);
    RenderingContext = calls.createContext(DeviceContext);
    if (!RenderingContext)
        return failed("Unable to create an OpenGL rendering context", report);
    if (!calls.makeCurrent(DeviceContext, RenderingContext))
        return failed("Unable to activate OpenGL rendering context", report);
    return PLATFORM_OPENED;
}

} // end anonymous namespace

SGameWin32Calls SystemGameWin32Calls()
{
    SGameWin32Calls calls;
    calls.registerClass = [](const WNDCLASSA* windowClass) { return RegisterClassA(windowClass); };
    calls.changeDisplaySettings = [](DEVMODEA* mode, DWORD flags) { return ChangeDisplaySettingsA(mode, flags); };
    calls.createWindow = [](DWORD extendedStyle, const char* className, const char* title, DWORD style, int x, int y,
                            int width, int height, HINSTANCE instance) {
        return CreateWindowExA(extendedStyle, className, title, style, x, y, width, height, nullptr, nullptr,
                               instance, nullptr);
    };
    calls.getDC = [](HWND window) { return GetDC(window); };
    calls.choosePixelFormat = [](HDC dc, const PIXELFORMATDESCRIPTOR* format) { return ChoosePixelFormat(dc, format); };
    calls.setPixelFormat = [](HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) {
        return SetPixelFormat(dc, format, descriptor);
    };
    calls.createContext = [](HDC dc) { return wglCreateContext(dc); };
    calls.makeCurrent = [](HDC dc, HGLRC context) { return wglMakeCurrent(dc, context); };
    calls.deleteContext = [](HGLRC context) { return wglDeleteContext(context); };
    calls.releaseDC = [](HWND window, HDC dc) { return ReleaseDC(window, dc); };
    calls.destroyWindow = [](HWND window) { return DestroyWindow(window); };
    calls.unregisterClass = [](const char* className, HINSTANCE instance) { return UnregisterClassA(className, instance); };
    calls.swapBuffers = [](HDC dc) { return SwapBuffers(dc); };
    calls.messageBox = [](HWND owner, const char* text, const char* caption, UINT type) {
        return MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), type);
    };
    calls.tickCount = []() { return GetTickCount(); };
    calls.waveOutOpen = [](HWAVEOUT* device, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback,
                           DWORD_PTR instance, DWORD flags) {
        return ::waveOutOpen(device, deviceId, format, callback, instance, flags);
    };
    calls.waveOutPrepareHeader = [](HWAVEOUT device, WAVEHDR* header, UINT size) {
        return ::waveOutPrepareHeader(device, header, size);
    };
    calls.waveOutWrite = [](HWAVEOUT device, WAVEHDR* header, UINT size) { return ::waveOutWrite(device, header, size); };
    return calls;
}

SGameWin32Calls& GameWin32Calls()
{
    static SGameWin32Calls calls = SystemGameWin32Calls();
    return calls;
}

HWND GamePlatformWindow()
{
    return Window;
}

void SetPlatformMessageHandler(GameMessageHandler handler, void* context)
{
    Handler = handler;
    HandlerContext = context;
}

// A display mode that cannot be set leaves the rest of this opening windowed; the caller's
// flag stays, so the tear-down still restores the desktop mode.
EPlatformOpening OpenPlatformWindow(int32_t width, int32_t height, bool fullscreen, int32_t colourBits,
                                    std::string& report)
{
    if (!registerWindowClass())
    {
        report = "Failed to register the window class!";
        return PLATFORM_NOTHING_OPENED;
    }
    if (fullscreen && !switchDisplayMode(width, height, colourBits))
    {
        ShowPlatformError("Unable to switch to fullscreen!");
        fullscreen = false;
    }
    if (!createWindow(width, height, fullscreen))
        return failed("Unable to create window!", report);
    const EPlatformOpening opening = makeContext(colourBits, report);
    if (opening != PLATFORM_OPENED)
        return opening;
    SetForegroundWindow(Window);
    SetFocus(Window);
    ShowWindow(Window, SW_SHOW);
    return PLATFORM_OPENED;
}

// Every release is tried; a failed one is reported and the tear-down goes on. Deleting the
// rendering context is tried even when there is none, and then fails.
void ClosePlatformWindow(bool fullscreen)
{
    SGameWin32Calls& calls = GameWin32Calls();
    if (fullscreen)
        calls.changeDisplaySettings(nullptr, CDS_FULLSCREEN);
    if (!calls.makeCurrent(DeviceContext, nullptr))
        ShowPlatformError("Release of DC and RC failed!");
    if (!calls.deleteContext(RenderingContext))
        ShowPlatformError("Release of rendering context failed!");
    RenderingContext = nullptr;
    if (DeviceContext && !calls.releaseDC(Window, DeviceContext))
        ShowPlatformError("Release of device context failed!");
    DeviceContext = nullptr;
    if (Window && !calls.destroyWindow(Window))
        ShowPlatformError("Unable to destroy window!");
    Window = nullptr;
    if (!calls.unregisterClass(WINDOW_CLASS, Instance))
        ShowPlatformError("Unable to unregister window class!");
    Instance = nullptr;
}

EPlatformPump PumpPlatformMessage()
{
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        return PUMP_EMPTY;
    if (message.message == WM_QUIT)
        return PUMP_QUIT;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return PUMP_DISPATCHED;
}

void SwapPlatformBuffers()
{
    GameWin32Calls().swapBuffers(DeviceContext);
}

void SetPlatformWindowText(const std::string& text)
{
    if (Window)
        SetWindowTextA(Window, text.c_str());
}

void ShowPlatformError(const std::string& message)
{
    GameWin32Calls().messageBox(nullptr, message.c_str(), "Error", MB_ICONERROR);
}

uint32_t PlatformTickCount()
{
    return GameWin32Calls().tickCount();
}

void YieldPlatform()
{
    Sleep(1);
}

// A full buffer may hold a cut name, so a larger one is tried.
std::string PlatformProgramFolder()
{
    for (DWORD capacity = MAX_PATH; capacity <= 32768; capacity *= 2)
    {
        std::vector<wchar_t> path(capacity);
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), capacity);
        if (length == 0)
            return {};
        if (length < capacity)
        {
            const std::string folder = Utf8FromWide(std::wstring(path.data(), length));
            const std::size_t separator = folder.find_last_of("\\/");
            return separator == std::string::npos ? std::string() : folder.substr(0, separator + 1);
        }
    }
    return {};
}

void ShutDownPlatform()
{
    Handler = nullptr;
    HandlerContext = nullptr;
}
