// The platform-independent part of every device: it creates and owns the timer, the shared
// logger, the file system and (through the platform device) the video driver, routes input
// events and answers the accessors. A platform device (the SDL one, the Win32 one) derives
// from it and adds the window, the message loop and the cursor control.
#ifndef TARN_DEVICE_C_TARN_DEVICE_STUB_H
#define TARN_DEVICE_C_TARN_DEVICE_STUB_H

#include "engine/core/CVideoModeList.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/video/IImagePresenter.h"

namespace tarn {

class CLogger;

class CTarnDeviceStub : public TarnwickDevice
{
public:
    explicit CTarnDeviceStub(const SDeviceCreationParameters& params);
    ~CTarnDeviceStub() override;

    // Sleeping is the same on every platform.
    void yield() override;
    void sleep(u32 milliseconds, bool pauseTimer = false) override;

    video::IVideoDriver* getVideoDriver() override;
    io::IFileSystem* getFileSystem() override;
    gui::IGUIEnvironment* getGUIEnvironment() override;
    scene::ISceneManager* getSceneManager() override;
    gui::ICursorControl* getCursorControl() override;
    ILogger* getLogger() override;
    IOSOperator* getOSOperator() override;
    ITimer* getTimer() override;

    bool isFullscreen() const override;
    video::E_COLOR_FORMAT getColorFormat() const override;
    const c8* getVersion() const override;

    void setEventReceiver(IEventReceiver* receiver) override;
    IEventReceiver* getEventReceiver() override;
    bool postEventFromUser(const SEvent& event) override;
    void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) override;

protected:
    // Creates the driver of the creation parameters' type. The platform device gives its
    // window and itself as the presenter of the software drivers' frames.
    void createDriver(video::IImagePresenter* presenter, void* windowHandle);

    // Asks the display for a full-screen mode; false (logged) when it refuses.
    virtual bool switchToFullScreen(s32 width, s32 height, s32 bits) = 0;

    // Posts a mouse event at a client position.
    void postMouseEvent(E_MOUSE_INPUT_EVENT kind, s32 x, s32 y, f32 wheel = 0.0f);
    void postWindowEvent(E_WINDOW_EVENT kind);

    // Creates the GUI environment and the scene manager for the driver.
    void createGUIAndScene();

    // True when version is this engine's; otherwise logs a warning.
    bool checkVersion(const c8* version);

    // True when a window of the creation parameters' size can exist, each side 1 to
    // MAX_WINDOW_SIDE pixels; otherwise logs the refusal. Every platform device asks before
    // it makes its window.
    bool acceptsWindowSize() const;

    // Drops everything the device owns, in the order the engine expects. The destructor
    // does it too; a platform device calls it earlier when its window must outlive the
    // driver.
    void releaseSubsystems();

    video::IVideoDriver* VideoDriver;
    gui::IGUIEnvironment* GUIEnvironment;
    scene::ISceneManager* SceneManager;
    ITimer* Timer;
    gui::ICursorControl* CursorControl;
    IEventReceiver* UserReceiver;
    CLogger* Logger;
    IOSOperator* Operator;
    io::IFileSystem* FileSystem;
    scene::ISceneManager* InputReceivingSceneManager;
    video::CVideoModeList VideoModeList;
    SDeviceCreationParameters CreationParams;

private:
    void takeSharedLogger();
    void releaseSharedLogger();
};

} // namespace tarn

#endif // TARN_DEVICE_C_TARN_DEVICE_STUB_H
