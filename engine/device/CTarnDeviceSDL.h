// The device of builds over SDL2 (Linux): an SDL window, the non-blocking event loop that
// turns SDL events into engine events with Windows key codes, full screen through an SDL
// display mode, and the presenter that shows the software drivers' frames. SDL's video
// subsystem is started with the first device of the process and stopped with the last.
// Without a display it runs only on a display-less driver (offscreen, dummy) that
// SDL_VIDEODRIVER names, and every window of such a driver counts as active.
#ifndef TARN_DEVICE_C_TARN_DEVICE_SDL_H
#define TARN_DEVICE_C_TARN_DEVICE_SDL_H

#include "engine/device/CTarnDeviceStub.h"
#include "engine/video/opengl/IGLWindowHost.h"

#include <SDL_events.h>
#include <SDL_video.h>

namespace tarn {

class CCursorControlSDL;

class CTarnDeviceSDL : public CTarnDeviceStub, public video::IImagePresenter, public video::IGLWindowHost
{
public:
    explicit CTarnDeviceSDL(const SDeviceCreationParameters& params);
    ~CTarnDeviceSDL() override;

    bool run() override;
    video::IVideoModeList* getVideoModeList() override;
    void setWindowCaption(const wchar_t* text) override;
    bool isWindowActive() const override;
    bool isWindowFocused() const override;
    bool isWindowMinimized() const override;
    void closeDevice() override;
    void setResizable(bool resize = false) override;
    bool activateJoysticks() override;

    // windowId is an SDL_Window*, 0 for the device's window.
    bool present(video::IImage* image, uintptr_t windowId = 0, const core::rect<s32>* sourceRect = nullptr) override;

    void* recreateWindow() override;

    // The device window, null when it has none (null driver, or closed).
    SDL_Window* getWindow() const;

    // Whether the device window holds the mouse capture (a mouse button is held on it).
    bool hasMouseCapture() const;

protected:
    bool switchToFullScreen(s32 width, s32 height, s32 bits) override;

private:
    static void dispatchEvent(const SDL_Event& event);
    static CTarnDeviceSDL* findDevice(Uint32 windowID);

    bool createWindow();
    void useExternalWindow(SDL_Window* window);
    void attachWindow(SDL_Window* window);
    void destroyWindow();
    Uint32 windowFlags() const;

    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void postKeyEvent(const SDL_KeyboardEvent& event);
    void postMouseButtonEvent(const SDL_MouseButtonEvent& event);
    void postMouseWheelEvent(const SDL_MouseWheelEvent& event);
    void handlePendingResize();
    core::dimension2d<s32> getClientSize() const;

    SDL_Window* Window;
    bool DisplayModeChanged;
    bool ResizePending;
    bool ExternalWindow;
    bool QuitPending;
    bool SDLStarted;
    CCursorControlSDL* SDLCursorControl;
};

} // namespace tarn

#endif // TARN_DEVICE_C_TARN_DEVICE_SDL_H
