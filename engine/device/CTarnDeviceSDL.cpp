// The SDL2 device. Supports: one window per device (or a window of the application), the
// non-blocking event loop, keys as Windows virtual-key codes with their characters, mouse
// buttons with capture, the wheel, user events, resizing, the window's expose, resize and
// focus events, full screen through a display mode, the video-mode list, the caption and the
// software presenter. Lacks: joysticks and the window icon.
//
// Events are read from SDL's one process-wide queue, whichever device runs, and handed to
// the device whose window they name, as a window procedure would be called.
#include "engine/device/CTarnDeviceSDL.h"

#include "engine/core/COSOperator.h"
#include "engine/core/ITimer.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnLog.h"
#include "engine/core/tarnPlatform.h"
#include "engine/core/tarnString.h"
#include "engine/device/CCursorControlSDL.h"
#include "engine/device/SDLKeyboard.h"
#include "engine/device/SDLVideoStart.h"
#include "engine/io/utfConversion.h"
#include "engine/video/IVideoDriver.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>

namespace tarn {

namespace {

// The devices of the process, in creation order.
core::array<CTarnDeviceSDL*> Devices;

// Devices that have started SDL's video subsystem.
s32 SDLVideoUsers = 0;

// The running video driver shows nothing (offscreen, dummy): no window ever gets the input
// focus there, so every window counts as active.
bool DisplaylessVideo = false;

// The window that holds the mouse capture and the number of mouse buttons held on it.
struct SMouseCapture
{
    SDL_Window* Holder;
    s32 HeldButtons;
};
SMouseCapture MouseCapture = {nullptr, 0};

bool isDisplaylessDriver(const char* name)
{
    return name && (SDL_strcmp(name, "offscreen") == 0 || SDL_strcmp(name, "dummy") == 0);
}

// Whether SDL_VIDEODRIVER (a comma-separated list) names the driver.
bool isAskedForDriver(const char* name)
{
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const size_t length = SDL_strlen(name);
    while (wanted && *wanted) {
        const char* end = SDL_strchr(wanted, ',');
        const size_t wantedLength = end ? static_cast<size_t>(end - wanted) : SDL_strlen(wanted);
        if (wantedLength == length && SDL_strncasecmp(wanted, name, length) == 0)
            return true;
        wanted = end ? end + 1 : nullptr;
    }
    return false;
}

// A DISPLAY that is set names a display that cannot be reached; else there is none.
std::string describeMissingDisplay()
{
    const char* display = SDL_getenv("DISPLAY");
    const std::string reason = display && *display
        ? std::string("No display: DISPLAY=") + display + " cannot be reached. Start that display or set DISPLAY to "
              "a running one"
        : std::string("No display: there is no desktop to show the window on. Set DISPLAY or WAYLAND_DISPLAY to a "
                      "running display");
    return reason + "; SDL_VIDEODRIVER=offscreen runs without one on purpose.";
}

// When no display answers, SDL falls back to drivers that show nothing; only a driver asked
// for by name runs without a display.
bool startVideoSubsystem()
{
    if (!sdl::initVideoSubsystem()) {
        logTextWithHint("Could not start the SDL video subsystem", SDL_GetError(), LOG_ERROR);
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    DisplaylessVideo = isDisplaylessDriver(driver);
    if (DisplaylessVideo && !isAskedForDriver(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        logText(describeMissingDisplay().c_str(), LOG_ERROR);
        return false;
    }
    return true;
}

bool acquireSDLVideo()
{
    if (SDLVideoUsers == 0) {
        // Leave SIGINT and SIGTERM to the process, as they are without SDL.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Software frames go straight into the window's framebuffer, never through a
        // renderer that SDL would create behind the device's back.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!startVideoSubsystem())
            return false;
        // Screen savers and monitor power-saving never interrupt the device.
        SDL_DisableScreenSaver();
    }
    ++SDLVideoUsers;
    return true;
}

void releaseSDLVideo()
{
    if (--SDLVideoUsers == 0)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Uint32 windowIDOfEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return event.key.windowID;
    case SDL_MOUSEMOTION:
        return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return event.button.windowID;
    case SDL_MOUSEWHEEL:
        return event.wheel.windowID;
    case SDL_USEREVENT:
        return event.user.windowID;
    default:
        return 0;
    }
}

// Bits per pixel as Windows counts them: a 32-bit word of 24 colour bits is 32.
s32 bitsOfFormat(Uint32 format)
{
    return SDL_BYTESPERPIXEL(format) * 8;
}

Uint32 formatOfBits(s32 bits)
{
    switch (bits) {
    case 32:
        return SDL_PIXELFORMAT_RGB888;
    case 24:
        return SDL_PIXELFORMAT_RGB24;
    case 16:
        return SDL_PIXELFORMAT_RGB565;
    case 15:
        return SDL_PIXELFORMAT_RGB555;
    default:
        return SDL_PIXELFORMAT_UNKNOWN;
    }
}

// Images keep 16- and 32-bit pixels as little-endian words and 24-bit pixels as the bytes
// red, green, blue.
Uint32 formatOfImage(video::E_COLOR_FORMAT format)
{
    switch (format) {
    case video::ECF_A1R5G5B5:
        return SDL_PIXELFORMAT_ARGB1555;
    case video::ECF_R5G6B5:
        return SDL_PIXELFORMAT_RGB565;
    case video::ECF_R8G8B8:
        return SDL_PIXELFORMAT_RGB24;
    case video::ECF_A8R8G8B8:
        return SDL_PIXELFORMAT_ARGB8888;
    }
    return SDL_PIXELFORMAT_UNKNOWN;
}

// SDL pushes user data as pointers; the engine's user event carries two 32-bit words.
s32 userWord(const void* data)
{
    return static_cast<s32>(reinterpret_cast<intptr_t>(data));
}

} // namespace

CTarnDeviceSDL::CTarnDeviceSDL(const SDeviceCreationParameters& params)
    : CTarnDeviceStub(params), Window(nullptr), DisplayModeChanged(false), ResizePending(false),
      ExternalWindow(false), QuitPending(false), SDLStarted(false), SDLCursorControl(nullptr)
{
    const std::string version = platform::getOperatingSystemVersion();
    Operator = new COSOperator(version.c_str());
    logText(version.c_str(), LOG_INFORMATION);

    SDLStarted = acquireSDLVideo();
    if (params.WindowId)
        useExternalWindow(static_cast<SDL_Window*>(params.WindowId));
    else if (params.DriverType != video::DRIVER_NULL && SDLStarted && acceptsWindowSize())
        createWindow();

    SDLCursorControl = new CCursorControlSDL(CreationParams.WindowSize, Window);
    CursorControl = SDLCursorControl;

    // A driver that draws for a window gets none without it.
    if (Window || params.DriverType == video::DRIVER_NULL)
        createDriver(this, Window);
    if (VideoDriver)
        createGUIAndScene();

    Devices.push_back(this);
    if (Window)
        SDL_RaiseWindow(Window);
}

CTarnDeviceSDL::~CTarnDeviceSDL()
{
    const s32 index = Devices.linear_search(this);
    if (index >= 0)
        Devices.erase(static_cast<u32>(index));

    // The driver may hold a context on the window, so it goes first.
    releaseSubsystems();
    destroyWindow();
    if (SDLStarted)
        releaseSDLVideo();
}

// ---- window ---------------------------------------------------------------------------

Uint32 CTarnDeviceSDL::windowFlags() const
{
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (CreationParams.DriverType == video::DRIVER_OPENGL)
        flags |= SDL_WINDOW_OPENGL;
    if (CreationParams.Fullscreen)
        flags |= SDL_WINDOW_BORDERLESS;
    return flags;
}

bool CTarnDeviceSDL::createWindow()
{
    // A full-screen window covers the screen from its corner; any other is centred.
    const int position = CreationParams.Fullscreen ? 0 : SDL_WINDOWPOS_CENTERED;
    SDL_Window* window = SDL_CreateWindow("", position, position, CreationParams.WindowSize.Width,
                                          CreationParams.WindowSize.Height, windowFlags());
    if (!window) {
        logTextWithHint("Could not create the device window", SDL_GetError(), LOG_ERROR);
        return false;
    }
    attachWindow(window);
    return true;
}

void CTarnDeviceSDL::useExternalWindow(SDL_Window* window)
{
    Window = window;
    ExternalWindow = true;
    SDL_GetWindowSize(window, &CreationParams.WindowSize.Width, &CreationParams.WindowSize.Height);
    CreationParams.Fullscreen = false;
}

void CTarnDeviceSDL::attachWindow(SDL_Window* window)
{
    Window = window;
    CreationParams.WindowId = window;
    SDL_SetWindowData(window, video::GLWindowHostDataName, static_cast<video::IGLWindowHost*>(this));
    if (CursorControl)
        SDLCursorControl->setWindow(window);
}

void CTarnDeviceSDL::destroyWindow()
{
    if (!Window)
        return;
    if (MouseCapture.Holder == Window)
        MouseCapture = {nullptr, 0};
    if (!ExternalWindow) {
        // Leaving full screen restores the desktop's display mode.
        if (DisplayModeChanged)
            SDL_SetWindowFullscreen(Window, 0);
        SDL_DestroyWindow(Window);
    }
    DisplayModeChanged = false;
    Window = nullptr;
    CreationParams.WindowId = nullptr;
    if (CursorControl)
        SDLCursorControl->setWindow(nullptr);
}

void* CTarnDeviceSDL::recreateWindow()
{
    if (ExternalWindow)
        return nullptr;

    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    Uint32 keptFlags = 0;
    core::stringc caption;
    const bool fullScreen = DisplayModeChanged;
    if (Window) {
        SDL_GetWindowPosition(Window, &x, &y);
        keptFlags = SDL_GetWindowFlags(Window) & SDL_WINDOW_RESIZABLE;
        caption = SDL_GetWindowTitle(Window);
    }
    destroyWindow();

    SDL_Window* window = SDL_CreateWindow(caption.c_str(), x, y, CreationParams.WindowSize.Width,
                                          CreationParams.WindowSize.Height, windowFlags() | keptFlags);
    if (!window) {
        logTextWithHint("Could not create the device window", SDL_GetError(), LOG_ERROR);
        return nullptr;
    }
    attachWindow(window);
    if (fullScreen)
        switchToFullScreen(CreationParams.WindowSize.Width, CreationParams.WindowSize.Height, CreationParams.Bits);
    return window;
}

SDL_Window* CTarnDeviceSDL::getWindow() const
{
    return Window;
}

bool CTarnDeviceSDL::switchToFullScreen(s32 width, s32 height, s32 bits)
{
    const int display = Window ? SDL_GetWindowDisplayIndex(Window) : -1;
    SDL_DisplayMode current;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &current) != 0) {
        logText("An unknown error occured while changing to fullscreen.", LOG_ERROR);
        return false;
    }

    // First at the current refresh rate, then at any.
    SDL_DisplayMode wanted = {formatOfBits(bits), width, height, current.refresh_rate, nullptr};
    SDL_DisplayMode mode;
    if (!SDL_GetClosestDisplayMode(display, &wanted, &mode)) {
        wanted.refresh_rate = 0;
        if (!SDL_GetClosestDisplayMode(display, &wanted, &mode)) {
            logText("Switch to fullscreen: The graphics mode is not supported.", LOG_ERROR);
            return false;
        }
    }
    if (SDL_SetWindowDisplayMode(Window, &mode) != 0 || SDL_SetWindowFullscreen(Window, SDL_WINDOW_FULLSCREEN) != 0) {
        logText("Switch to fullscreen: The display driver failed the specified graphics mode.", LOG_ERROR);
        return false;
    }
    DisplayModeChanged = true;
    // The display may have no mode of the size asked for: the view is the window's.
    CreationParams.WindowSize = getClientSize();
    return true;
}

void CTarnDeviceSDL::setWindowCaption(const wchar_t* text)
{
    if (Window && text)
        SDL_SetWindowTitle(Window, core::toUTF8(core::stringw(text)).c_str());
}

bool CTarnDeviceSDL::isWindowActive() const
{
    if (!Window)
        return false;
    const Uint32 flags = SDL_GetWindowFlags(Window);
    return DisplaylessVideo ? (flags & SDL_WINDOW_MINIMIZED) == 0 : (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool CTarnDeviceSDL::isWindowFocused() const
{
    return Window && SDL_GetKeyboardFocus() == Window;
}

bool CTarnDeviceSDL::isWindowMinimized() const
{
    return Window && (SDL_GetWindowFlags(Window) & SDL_WINDOW_MINIMIZED) != 0;
}

void CTarnDeviceSDL::closeDevice()
{
    destroyWindow();
    QuitPending = true;
}

void CTarnDeviceSDL::setResizable(bool resize)
{
    if (CreationParams.Fullscreen || !VideoDriver || ExternalWindow || !Window)
        return;
    SDL_SetWindowResizable(Window, resize ? SDL_TRUE : SDL_FALSE);
    // The client area keeps the driver's screen size.
    const core::dimension2d<s32>& size = VideoDriver->getScreenSize();
    SDL_SetWindowSize(Window, size.Width, size.Height);
    SDL_ShowWindow(Window);
}

bool CTarnDeviceSDL::activateJoysticks()
{
    return false;
}

video::IVideoModeList* CTarnDeviceSDL::getVideoModeList()
{
    if (VideoModeList.getVideoModeCount() > 0 || !SDLStarted)
        return &VideoModeList;

    const int modeCount = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < modeCount; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0)
            VideoModeList.addMode(core::dimension2d<s32>(mode.w, mode.h), bitsOfFormat(mode.format));
    }
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
        VideoModeList.setDesktop(bitsOfFormat(desktop.format), core::dimension2d<s32>(desktop.w, desktop.h));
    return &VideoModeList;
}

bool CTarnDeviceSDL::present(video::IImage* image, uintptr_t windowId, const core::rect<s32>* sourceRect)
{
    SDL_Window* target = windowId ? reinterpret_cast<SDL_Window*>(windowId) : Window;
    SDL_Surface* screen = target ? SDL_GetWindowSurface(target) : nullptr;
    if (!screen || !image)
        return true;

    const core::dimension2d<s32>& size = image->getDimension();
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormatFrom(image->lock(), size.Width, size.Height, image->getBitsPerPixel(),
                                           image->getPitch(), formatOfImage(image->getColorFormat()));
    if (frame) {
        // A plain copy: the image's alpha does not blend with the window.
        SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
        SDL_Rect source;
        if (sourceRect)
            source = {sourceRect->UpperLeftCorner.X, sourceRect->UpperLeftCorner.Y, sourceRect->getWidth(),
                      sourceRect->getHeight()};
        SDL_BlitScaled(frame, sourceRect ? &source : nullptr, screen, nullptr);
        SDL_UpdateWindowSurface(target);
        SDL_FreeSurface(frame);
    }
    image->unlock();
    return true;
}

// ---- event loop ---------------------------------------------------------------------

bool CTarnDeviceSDL::run()
{
    Timer->tick();

    if (SDLStarted) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // The process is asked to end (SIGTERM, SIGINT): the loop ends as for a closed window.
            if (event.type == SDL_QUIT)
                QuitPending = true;
            else
                dispatchEvent(event);
        }
    }

    if (QuitPending) {
        QuitPending = false;
        return false;
    }
    handlePendingResize();
    return true;
}

CTarnDeviceSDL* CTarnDeviceSDL::findDevice(Uint32 windowID)
{
    if (windowID == 0)
        return nullptr;
    for (u32 i = 0; i < Devices.size(); ++i)
        if (Devices[i]->Window && SDL_GetWindowID(Devices[i]->Window) == windowID)
            return Devices[i];
    return nullptr;
}

void CTarnDeviceSDL::dispatchEvent(const SDL_Event& event)
{
    CTarnDeviceSDL* device = findDevice(windowIDOfEvent(event));
    if (device)
        device->handleEvent(event);
}

bool CTarnDeviceSDL::hasMouseCapture() const
{
    return Window && MouseCapture.Holder == Window;
}

void CTarnDeviceSDL::handleEvent(const SDL_Event& event)
{
    // The capture can be lost behind the device's back (another window took it).
    if (!hasMouseCapture())
        MouseCapture.HeldButtons = 0;

    switch (event.type) {
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        postKeyEvent(event.key);
        break;
    case SDL_MOUSEMOTION:
        postMouseEvent(MOUSE_MOVED, event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        postMouseButtonEvent(event.button);
        break;
    case SDL_MOUSEWHEEL:
        postMouseWheelEvent(event.wheel);
        break;
    case SDL_USEREVENT: {
        SEvent user;
        user.EventType = EVENT_USER;
        user.UserEvent.UserData1 = userWord(event.user.data1);
        user.UserEvent.UserData2 = userWord(event.user.data2);
        postEventFromUser(user);
        break;
    }
    default:
        break;
    }
}

void CTarnDeviceSDL::handleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        ResizePending = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        postWindowEvent(WINDOW_EXPOSED);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        postWindowEvent(WINDOW_FOCUSED);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        // Closing the window ends the loop; an application's window stays its own.
        destroyWindow();
        QuitPending = true;
        break;
    default:
        break;
    }
}

void CTarnDeviceSDL::postKeyEvent(const SDL_KeyboardEvent& event)
{
    const SDL_Keycode key = event.keysym.sym;
    const u16 modifiers = event.keysym.mod;
    if (sdl::isSystemKey(key, modifiers))
        return;

    SEvent keyEvent;
    keyEvent.EventType = EVENT_KEY_INPUT;
    keyEvent.KeyInput.Key = sdl::toVirtualKey(key, event.keysym.scancode);
    keyEvent.KeyInput.Char = sdl::toCharacter(key, modifiers);
    keyEvent.KeyInput.PressedDown = event.type == SDL_KEYDOWN;
    keyEvent.KeyInput.Shift = (modifiers & KMOD_SHIFT) != 0;
    keyEvent.KeyInput.Control = (modifiers & KMOD_CTRL) != 0;
    postEventFromUser(keyEvent);
}

void CTarnDeviceSDL::postMouseButtonEvent(const SDL_MouseButtonEvent& event)
{
    const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
    E_MOUSE_INPUT_EVENT kind;
    switch (event.button) {
    case SDL_BUTTON_LEFT:
        kind = pressed ? MOUSE_LEFT_PRESSED : MOUSE_LEFT_RELEASED;
        break;
    case SDL_BUTTON_RIGHT:
        kind = pressed ? MOUSE_RIGHT_PRESSED : MOUSE_RIGHT_RELEASED;
        break;
    case SDL_BUTTON_MIDDLE:
        kind = pressed ? MOUSE_MIDDLE_PRESSED : MOUSE_MIDDLE_RELEASED;
        break;
    default:
        return;
    }

    // While a button is held the window keeps the mouse, so the release reaches it even
    // outside the window.
    if (pressed) {
        ++MouseCapture.HeldButtons;
        MouseCapture.Holder = Window;
        SDL_CaptureMouse(SDL_TRUE);
    } else if (--MouseCapture.HeldButtons < 1) {
        MouseCapture = {nullptr, 0};
        SDL_CaptureMouse(SDL_FALSE);
    }
    postMouseEvent(kind, event.x, event.y);
}

void CTarnDeviceSDL::postMouseWheelEvent(const SDL_MouseWheelEvent& event)
{
    // preciseY is in notches and carries the fractions of high-resolution wheels.
    f32 notches = event.preciseY != 0.0f ? event.preciseY : static_cast<f32>(event.y);
    if (notches == 0.0f)
        return; // a sideways scroll
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED)
        notches = -notches;
    postMouseEvent(MOUSE_WHEEL, event.mouseX, event.mouseY, notches);
}

core::dimension2d<s32> CTarnDeviceSDL::getClientSize() const
{
    // A minimised window has no client area, as on Windows.
    if (!Window || isWindowMinimized())
        return core::dimension2d<s32>(0, 0);
    core::dimension2d<s32> size;
    SDL_GetWindowSize(Window, &size.Width, &size.Height);
    return size;
}

void CTarnDeviceSDL::handlePendingResize()
{
    if (!ResizePending)
        return;
    ResizePending = false;

    const core::dimension2d<s32> size = getClientSize();
    c8 text[80];
    if (size.Width < 2 || size.Height < 2) {
        std::snprintf(text, sizeof(text), "Ignoring resize operation to (%ld %ld)", static_cast<long>(size.Width),
                      static_cast<long>(size.Height));
        logText(text, LOG_INFORMATION);
        return;
    }
    std::snprintf(text, sizeof(text), "Resizing window (%ld %ld)", static_cast<long>(size.Width),
                  static_cast<long>(size.Height));
    logText(text, LOG_INFORMATION);
    if (VideoDriver)
        VideoDriver->handleResize(size);
    postWindowEvent(WINDOW_RESIZED);
}

} // namespace tarn
