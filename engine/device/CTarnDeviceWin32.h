// The device of Windows builds: the application window with its message loop, Windows
// messages turned into engine events, full screen through a display-mode change, the
// Windows version text and the presenter that shows the software drivers' frames with
// StretchDIBits.
#ifndef TARN_DEVICE_C_TARN_DEVICE_WIN32_H
#define TARN_DEVICE_C_TARN_DEVICE_WIN32_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnWindows.h"
#include "engine/device/CTarnDeviceStub.h"

namespace tarn {

class CTarnDeviceWin32 : public CTarnDeviceStub, public video::IImagePresenter
{
public:
    explicit CTarnDeviceWin32(const SDeviceCreationParameters& params);
    ~CTarnDeviceWin32() override;

    bool run() override;
    video::IVideoModeList* getVideoModeList() override;
    void setWindowCaption(const wchar_t* text) override;
    bool isWindowActive() const override;
    bool isWindowFocused() const override;
    bool isWindowMinimized() const override;
    void closeDevice() override;
    void setResizable(bool resize = false) override;
    bool activateJoysticks() override;

    // windowId is a window handle, 0 for the device's window.
    bool present(video::IImage* image, uintptr_t windowId = 0, const core::rect<s32>* sourceRect = nullptr) override;

    // The device window, null when it has none (null driver without a window of the
    // application's, or destroyed).
    HWND getWindow() const;

protected:
    bool switchToFullScreen(s32 width, s32 height, s32 bits) override;

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static CTarnDeviceWin32* findDevice(HWND window);

    void createWindow();
    void useExternalWindow(HWND window);
    void handlePendingResize();
    const void* copyTo32Bit(video::IImage* image, const void* pixels);

    void postKeyEvent(UINT message, WPARAM wParam, LPARAM lParam);
    void postMouseButtonEvent(UINT message, LPARAM lParam);
    void postMouseWheelEvent(WPARAM wParam, LPARAM lParam);
    void postUserEvent(WPARAM wParam, LPARAM lParam);

    HWND WindowHandle;
    bool DisplayModeChanged;
    bool LegacyWindows;
    bool ResizePending;
    bool ExternalWindow;
    core::array<u32> PresentPixels;
};

} // namespace tarn

#endif // TARN_DEVICE_C_TARN_DEVICE_WIN32_H
