// The engine device: owns the window, the video driver, the file system, the timer and the
// logger, runs the message loop and delivers input events. tarn::createDevice is the one way
// an application gets one.
#ifndef TARN_DEVICE_TARNWICK_DEVICE_H
#define TARN_DEVICE_TARNWICK_DEVICE_H

#include "engine/core/IEventReceiver.h"
#include "engine/core/IReferenceCounted.h"
#include "engine/device/SDeviceCreationParameters.h"
#include "engine/video/IImage.h"

namespace tarn {

class ILogger;
class IOSOperator;
class ITimer;

namespace gui {
class ICursorControl;
class IGUIEnvironment;
} // namespace gui

namespace io {
class IFileSystem;
} // namespace io

namespace scene {
class ISceneManager;
} // namespace scene

namespace video {
class IVideoDriver;
class IVideoModeList;
} // namespace video

class TarnwickDevice : public virtual IReferenceCounted
{
public:
    // Handles every waiting window message without blocking; false once the window has
    // been closed (or closeDevice was called). Call it once a frame.
    virtual bool run() = 0;

    // Gives up the processor for a moment.
    virtual void yield() = 0;

    // With pauseTimer, the virtual timer stands still while sleeping.
    virtual void sleep(u32 milliseconds, bool pauseTimer = false) = 0;

    // The getters hand out the device's own objects without a reference for the caller.
    virtual video::IVideoDriver* getVideoDriver() = 0;
    virtual io::IFileSystem* getFileSystem() = 0;
    virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;
    virtual scene::ISceneManager* getSceneManager() = 0;
    virtual gui::ICursorControl* getCursorControl() = 0;
    virtual ILogger* getLogger() = 0;
    virtual video::IVideoModeList* getVideoModeList() = 0;
    virtual IOSOperator* getOSOperator() = 0;
    virtual ITimer* getTimer() = 0;

    virtual void setWindowCaption(const wchar_t* text) = 0;
    virtual bool isWindowActive() const = 0;
    virtual bool isWindowFocused() const = 0;
    virtual bool isWindowMinimized() const = 0;
    virtual bool isFullscreen() const = 0;
    virtual video::E_COLOR_FORMAT getColorFormat() const = 0;

    // Closes the window; the next run returns false.
    virtual void closeDevice() = 0;

    virtual const c8* getVersion() const = 0;

    // The receiver is not owned; it also receives the log events.
    virtual void setEventReceiver(IEventReceiver* receiver) = 0;
    virtual IEventReceiver* getEventReceiver() = 0;

    // Offers the event to the application's receiver first, then to the GUI, then to the
    // scene; true when one of them consumed it.
    virtual bool postEventFromUser(const SEvent& event) = 0;

    // A scene manager that takes the scene's share of input instead of the device's own;
    // null goes back to the device's own. It is grabbed.
    virtual void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) = 0;

    virtual void setResizable(bool resize = false) = 0;

    // There is no joystick support: always false.
    virtual bool activateJoysticks() = 0;
};

// Creates the platform's device with the requested video driver and returns it with one
// reference for the caller. Null when the driver cannot be created (the window is closed
// again); a device with the null driver is always returned.
TarnwickDevice* createDevice(const SDeviceCreationParameters& params);

} // namespace tarn

#endif // TARN_DEVICE_TARNWICK_DEVICE_H
