// The GL context through WGL. The pixel format is chosen with ChoosePixelFormat in passes;
// a multisampled format can only be asked for through wglChoosePixelFormatARB, which needs
// a current context, so it is looked for on a hidden temporary window first. Further
// windows share the one context: each gets the same pixel format on first use.
#include "engine/video/opengl/COpenGLContext.h"

#include "engine/core/tarnArray.h"
#include "engine/core/tarnLog.h"
#include "engine/core/tarnWindows.h"
#include "engine/video/opengl/openGLHeaders.h"

#include <GL/wglext.h>

#include <cstring>

namespace tarn {
namespace video {

struct COpenGLContext::SPlatformData
{
    // The handles of one window the context has been current on.
    struct SWindowContext
    {
        HDC DeviceContext;
        HGLRC Context;
        HWND Window;
    };

    HWND CreationWindow = nullptr;
    HDC CreationDeviceContext = nullptr;
    HGLRC Context = nullptr;
    int PixelFormatIndex = 0;
    PIXELFORMATDESCRIPTOR PixelFormat = {};
    E_COLOR_FORMAT ColorFormat = ECF_R5G6B5;
    SExposedVideoData Exposed;
    core::array<SWindowContext> WindowContexts;
};

namespace {

const wchar_t* const TemporaryWindowClassName = L"GLCTarnDeviceWin32";

// WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS
const DWORD WindowedStyle = 0x06C80000;

// An entry point of the current context. Some drivers answer 1, 2, 3 or -1 instead of
// null for names they lack.
void* procAddress(const c8* name)
{
    void* address = reinterpret_cast<void*>(wglGetProcAddress(name));
    const intptr_t value = reinterpret_cast<intptr_t>(address);
    return (value >= -1 && value <= 3) ? nullptr : address;
}

PIXELFORMATDESCRIPTOR requestedPixelFormat(const SDeviceCreationParameters& params)
{
    PIXELFORMATDESCRIPTOR format;
    std::memset(&format, 0, sizeof(format));
    format.nSize = sizeof(format);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = params.Bits;
    format.cDepthBits = 24;
    format.cStencilBits = params.Stencilbuffer ? 1 : 0;
    format.iLayerType = PFD_MAIN_PLANE;
    return format;
}

// The passes: as asked; without stencil buffer (only when one is asked for); depth 24;
// depth 16 (not for 16-bit colour). 0 when none gives a format.
int choosePixelFormat(HDC deviceContext, PIXELFORMATDESCRIPTOR& format, SDeviceCreationParameters& params,
                      const c8* failureHint)
{
    for (u32 pass = 0; pass < 4; ++pass) {
        if (pass == 1) {
            if (!params.Stencilbuffer)
                continue;
            logText("Cannot create a GL device with stencil buffer, disabling stencil shadows.", LOG_WARNING);
            params.Stencilbuffer = false;
            format.cStencilBits = 0;
        } else if (pass == 2) {
            format.cDepthBits = 24;
        } else if (pass == 3) {
            if (params.Bits == 16)
                continue;
            format.cDepthBits = 16;
        }
        const int index = ChoosePixelFormat(deviceContext, &format);
        if (index)
            return index;
    }
    logTextWithHint("Cannot create a GL device context", failureHint, LOG_ERROR);
    return 0;
}

// A multisampled format with 4, else 2 samples; 0 when the ARB query is missing or finds
// none. Needs a current context.
int chooseMultisampledFormat(HDC deviceContext, const SDeviceCreationParameters& params)
{
    PFNWGLCHOOSEPIXELFORMATARBPROC choose =
        reinterpret_cast<PFNWGLCHOOSEPIXELFORMATARBPROC>(procAddress("wglChoosePixelFormatARB"));
    if (!choose)
        return 0;

    int attributes[] = {WGL_DRAW_TO_WINDOW_ARB,
                        1,
                        WGL_SUPPORT_OPENGL_ARB,
                        1,
                        WGL_ACCELERATION_ARB,
                        WGL_FULL_ACCELERATION_ARB,
                        WGL_COLOR_BITS_ARB,
                        params.Bits == 32 ? 24 : 15,
                        WGL_ALPHA_BITS_ARB,
                        params.Bits == 32 ? 8 : 1,
                        WGL_DEPTH_BITS_ARB,
                        params.ZBufferBits,
                        WGL_STENCIL_BITS_ARB,
                        params.Stencilbuffer ? 1 : 0,
                        WGL_DOUBLE_BUFFER_ARB,
                        1,
                        WGL_SAMPLE_BUFFERS_ARB,
                        1,
                        WGL_SAMPLES_ARB,
                        4,
                        0,
                        0};
    const FLOAT floatAttributes[] = {0.0f, 0.0f};
    // The value of WGL_SAMPLES_ARB, the last pair before the terminator.
    int* samples = &attributes[sizeof(attributes) / sizeof(attributes[0]) - 3];

    for (; *samples > 1; *samples >>= 1) {
        int format = 0;
        UINT formatCount = 0;
        if (choose(deviceContext, attributes, floatAttributes, 1, &format, &formatCount) && formatCount > 0)
            return format;
    }
    return 0;
}

HWND createTemporaryWindow(const SDeviceCreationParameters& params)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass;
    std::memset(&windowClass, 0, sizeof(windowClass));
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(6);
    windowClass.lpszClassName = TemporaryWindowClassName;
    // Registered once per process; later registrations fail harmlessly.
    RegisterClassExW(&windowClass);

    const DWORD style = params.Fullscreen ? WS_POPUP : WindowedStyle;
    RECT frame = {0, 0, params.WindowSize.Width, params.WindowSize.Height};
    AdjustWindowRect(&frame, style, FALSE);
    const s32 width = frame.right - frame.left;
    const s32 height = frame.bottom - frame.top;
    const s32 left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const s32 top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return CreateWindowExW(0, TemporaryWindowClassName, L"", style, left, top, width, height, nullptr, nullptr,
                           instance, nullptr);
}

// Chooses the format for the real window on a hidden window with a context of its own:
// the multisampled one when the ARB query finds one, else the plain one. 0 on failure
// (logged).
int chooseFormatOnTemporaryWindow(PIXELFORMATDESCRIPTOR& format, SDeviceCreationParameters& params)
{
    const HWND window = createTemporaryWindow(params);
    if (!window) {
        logText("Cannot create a temporary window.", LOG_ERROR);
        return 0;
    }
    const HDC deviceContext = GetDC(window);
    int index = choosePixelFormat(deviceContext, format, params, "No suitable format for temporary window.");
    HGLRC context = nullptr;
    if (index) {
        SetPixelFormat(deviceContext, index, &format);
        context = wglCreateContext(deviceContext);
        if (!context) {
            logText("Cannot create a temporary GL rendering context.", LOG_ERROR);
            index = 0;
        } else if (!wglMakeCurrent(deviceContext, context)) {
            logText("Cannot activate a temporary GL rendering context.", LOG_ERROR);
            index = 0;
        }
    }
    if (index) {
        if (const int multisampled = chooseMultisampledFormat(deviceContext, params))
            index = multisampled;
        wglMakeCurrent(nullptr, nullptr);
    }
    if (context)
        wglDeleteContext(context);
    ReleaseDC(window, deviceContext);
    DestroyWindow(window);
    return index;
}

// Sets the format on the window and makes a new context current on it; null on failure
// (logged).
HGLRC createCurrentContext(HDC deviceContext, int index, const PIXELFORMATDESCRIPTOR& format)
{
    if (!SetPixelFormat(deviceContext, index, &format)) {
        logText("Cannot set the pixel format.", LOG_ERROR);
        return nullptr;
    }
    const HGLRC context = wglCreateContext(deviceContext);
    if (!context) {
        logText("Cannot create a GL rendering context.", LOG_ERROR);
        return nullptr;
    }
    if (!wglMakeCurrent(deviceContext, context)) {
        logText("Cannot activate GL rendering context", LOG_ERROR);
        wglDeleteContext(context);
        return nullptr;
    }
    return context;
}

E_COLOR_FORMAT colorFormatOf(const PIXELFORMATDESCRIPTOR& format)
{
    const bool eightBitRed = format.cRedBits == 8;
    if (format.cAlphaBits > 0)
        return eightBitRed ? ECF_A8R8G8B8 : ECF_A1R5G5B5;
    return eightBitRed ? ECF_R8G8B8 : ECF_R5G6B5;
}

core::dimension2d<s32> clientSizeOf(HWND window)
{
    RECT client = {0, 0, 0, 0};
    if (window)
        GetClientRect(window, &client);
    return core::dimension2d<s32>(client.right - client.left, client.bottom - client.top);
}

} // namespace

COpenGLContext::COpenGLContext() : Data(new SPlatformData)
{
}

COpenGLContext::~COpenGLContext()
{
    destroy();
    delete Data;
}

bool COpenGLContext::create(SDeviceCreationParameters& params)
{
    destroy();
    PIXELFORMATDESCRIPTOR format = requestedPixelFormat(params);

    // The temporary window goes first, before anything is done on the real one.
    int index = 0;
    if (params.AntiAlias) {
        index = chooseFormatOnTemporaryWindow(format, params);
        if (!index)
            return false;
    }

    const HWND window = static_cast<HWND>(params.WindowId);
    const HDC deviceContext = window ? GetDC(window) : nullptr;
    if (!deviceContext) {
        logText("Cannot create a GL device context.", LOG_ERROR);
        return false;
    }
    if (!index)
        index = choosePixelFormat(deviceContext, format, params, "No suitable format.");

    const HGLRC context = index ? createCurrentContext(deviceContext, index, format) : nullptr;
    if (!context) {
        ReleaseDC(window, deviceContext);
        return false;
    }

    DescribePixelFormat(deviceContext, index, sizeof(format), &format);
    Data->CreationWindow = window;
    Data->CreationDeviceContext = deviceContext;
    Data->Context = context;
    Data->PixelFormatIndex = index;
    Data->PixelFormat = format;
    Data->ColorFormat = colorFormatOf(format);
    Data->Exposed.OpenGLWin32.HDc = deviceContext;
    Data->Exposed.OpenGLWin32.HRc = context;
    Data->Exposed.OpenGLWin32.HWnd = window;
    return true;
}

bool COpenGLContext::makeCurrent(void* windowId)
{
    const HWND window = windowId ? static_cast<HWND>(windowId) : Data->CreationWindow;
    SExposedVideoData& exposed = Data->Exposed;
    if (!Data->Context || !window)
        return false;

    if (exposed.OpenGLWin32.HWnd == window) {
        if (!wglMakeCurrent(static_cast<HDC>(exposed.OpenGLWin32.HDc), Data->Context))
            logText("Could not resize", LOG_INFORMATION);
        return true;
    }

    core::array<SPlatformData::SWindowContext>& windows = Data->WindowContexts;
    const SPlatformData::SWindowContext current = {static_cast<HDC>(exposed.OpenGLWin32.HDc), Data->Context,
                                                   static_cast<HWND>(exposed.OpenGLWin32.HWnd)};
    s32 found = -1;
    bool currentListed = false;
    for (u32 i = 0; i < windows.size(); ++i) {
        if (windows[i].Window == window)
            found = static_cast<s32>(i);
        if (windows[i].Window == current.Window)
            currentListed = true;
    }
    if (!currentListed)
        windows.push_back(current);

    if (found < 0) {
        const HDC deviceContext = GetDC(window);
        if (!deviceContext)
            return false;
        if (!SetPixelFormat(deviceContext, Data->PixelFormatIndex, &Data->PixelFormat)) {
            ReleaseDC(window, deviceContext);
            return false;
        }
        windows.push_back({deviceContext, Data->Context, window});
        found = static_cast<s32>(windows.size() - 1);
    }

    const SPlatformData::SWindowContext& target = windows[static_cast<u32>(found)];
    if (!wglMakeCurrent(target.DeviceContext, target.Context))
        return false;
    exposed.OpenGLWin32.HDc = target.DeviceContext;
    exposed.OpenGLWin32.HRc = target.Context;
    exposed.OpenGLWin32.HWnd = target.Window;
    return true;
}

bool COpenGLContext::swapBuffers()
{
    const HDC deviceContext = static_cast<HDC>(Data->Exposed.OpenGLWin32.HDc);
    return deviceContext && SwapBuffers(deviceContext);
}

// Without the extension the swap interval stays as the system set it.
void COpenGLContext::setSwapInterval(s32 interval)
{
    PFNWGLSWAPINTERVALEXTPROC swapInterval =
        reinterpret_cast<PFNWGLSWAPINTERVALEXTPROC>(getProcAddress("wglSwapIntervalEXT"));
    if (swapInterval)
        swapInterval(interval);
}

void* COpenGLContext::getProcAddress(const c8* name) const
{
    return procAddress(name);
}

// The device contexts of further windows are released too: a window's common device
// context must go back to the system.
void COpenGLContext::destroy()
{
    if (Data->Context) {
        if (!wglMakeCurrent(nullptr, nullptr))
            logText("Release of dc and rc failed.", LOG_WARNING);
        if (!wglDeleteContext(Data->Context))
            logText("Release of rendering context failed.", LOG_WARNING);
    }
    for (u32 i = 0; i < Data->WindowContexts.size(); ++i) {
        const SPlatformData::SWindowContext& entry = Data->WindowContexts[i];
        if (entry.DeviceContext != Data->CreationDeviceContext)
            ReleaseDC(entry.Window, entry.DeviceContext);
    }
    if (Data->CreationDeviceContext)
        ReleaseDC(Data->CreationWindow, Data->CreationDeviceContext);
    *Data = SPlatformData();
}

E_COLOR_FORMAT COpenGLContext::getColorFormat() const
{
    return Data->ColorFormat;
}

const SExposedVideoData& COpenGLContext::getExposedData() const
{
    return Data->Exposed;
}

core::dimension2d<s32> COpenGLContext::getDrawableSize() const
{
    return clientSizeOf(static_cast<HWND>(Data->Exposed.OpenGLWin32.HWnd));
}

} // namespace video
} // namespace tarn
