#include "engine/device/CTarnDeviceStub.h"

#include "engine/core/CLogger.h"
#include "engine/core/CTimer.h"
#include "engine/core/IOSOperator.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnLog.h"
#include "engine/core/tarnPlatform.h"
#include "engine/core/tarnString.h"
#include "engine/device/ICursorControl.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/d3d/d3dDriverFactories.h"
#include "engine/video/opengl/openGLDriverFactory.h"
#include "engine/video/software/softwareDriverFactories.h"

#include <cstdio>
#include <cstring>

namespace tarn {

namespace {

const c8* const EngineVersion = "1.5";

// Devices alive in this process, oldest first. When a device goes and the shared logger
// stays, the logger reports to the newest remaining device's receiver, never to the
// receiver of a device that is gone.
core::array<CTarnDeviceStub*> LiveDevices;

} // namespace

CTarnDeviceStub::CTarnDeviceStub(const SDeviceCreationParameters& params)
    : VideoDriver(nullptr), GUIEnvironment(nullptr), SceneManager(nullptr), Timer(nullptr),
      CursorControl(nullptr), UserReceiver(params.EventReceiver), Logger(nullptr), Operator(nullptr),
      FileSystem(nullptr), InputReceivingSceneManager(nullptr), CreationParams(params)
{
    Timer = new CTimer();
    takeSharedLogger();
    LiveDevices.push_back(this);
    FileSystem = io::createFileSystem();

    core::stringc versionLine("Tarnwick Engine version ");
    versionLine += getVersion();
    logText(versionLine.c_str(), LOG_INFORMATION);

    checkVersion(params.SDKVersion);
}

CTarnDeviceStub::~CTarnDeviceStub()
{
    releaseSubsystems();
}

void CTarnDeviceStub::takeSharedLogger()
{
    Logger = tarn::getLogger();
    if (Logger) {
        Logger->grab();
        Logger->setReceiver(UserReceiver);
    } else {
        Logger = new CLogger(UserReceiver);
        setLogger(Logger);
    }
}

void CTarnDeviceStub::releaseSharedLogger()
{
    const s32 index = LiveDevices.linear_search(this);
    if (index >= 0)
        LiveDevices.erase(static_cast<u32>(index));

    const bool isProcessLogger = tarn::getLogger() == Logger;
    if (Logger->drop()) {
        if (isProcessLogger)
            setLogger(nullptr);
    } else if (LiveDevices.size() > 0) {
        Logger->setReceiver(LiveDevices[LiveDevices.size() - 1]->UserReceiver);
    }
    Logger = nullptr;
}

void CTarnDeviceStub::releaseSubsystems()
{
    if (FileSystem) {
        FileSystem->drop();
        FileSystem = nullptr;
    }
    if (GUIEnvironment) {
        GUIEnvironment->drop();
        GUIEnvironment = nullptr;
    }
    if (VideoDriver) {
        VideoDriver->drop();
        VideoDriver = nullptr;
    }
    if (SceneManager) {
        SceneManager->drop();
        SceneManager = nullptr;
    }
    setInputReceivingSceneManager(nullptr);
    if (CursorControl) {
        CursorControl->drop();
        CursorControl = nullptr;
    }
    if (Operator) {
        Operator->drop();
        Operator = nullptr;
    }
    if (Timer) {
        Timer->drop();
        Timer = nullptr;
    }
    if (Logger)
        releaseSharedLogger();
}

video::IVideoDriver* CTarnDeviceStub::getVideoDriver()
{
    return VideoDriver;
}

io::IFileSystem* CTarnDeviceStub::getFileSystem()
{
    return FileSystem;
}

gui::IGUIEnvironment* CTarnDeviceStub::getGUIEnvironment()
{
    return GUIEnvironment;
}

scene::ISceneManager* CTarnDeviceStub::getSceneManager()
{
    return SceneManager;
}

gui::ICursorControl* CTarnDeviceStub::getCursorControl()
{
    return CursorControl;
}

ILogger* CTarnDeviceStub::getLogger()
{
    return Logger;
}

IOSOperator* CTarnDeviceStub::getOSOperator()
{
    return Operator;
}

ITimer* CTarnDeviceStub::getTimer()
{
    return Timer;
}

void CTarnDeviceStub::postMouseEvent(E_MOUSE_INPUT_EVENT kind, s32 x, s32 y, f32 wheel)
{
    SEvent mouse;
    mouse.EventType = EVENT_MOUSE_INPUT;
    mouse.MouseInput.Event = kind;
    mouse.MouseInput.X = x;
    mouse.MouseInput.Y = y;
    mouse.MouseInput.Wheel = wheel;
    postEventFromUser(mouse);
}

void CTarnDeviceStub::postWindowEvent(E_WINDOW_EVENT kind)
{
    SEvent window;
    window.EventType = EVENT_WINDOW;
    window.WindowEvent.Event = kind;
    postEventFromUser(window);
}

void CTarnDeviceStub::yield()
{
    platform::sleepMilliseconds(1);
}

void CTarnDeviceStub::sleep(u32 milliseconds, bool pauseTimer)
{
    const bool pause = pauseTimer && !Timer->isStopped();
    if (pause)
        Timer->stop();
    platform::sleepMilliseconds(milliseconds);
    if (pause)
        Timer->start();
}

bool CTarnDeviceStub::isFullscreen() const
{
    return CreationParams.Fullscreen;
}

video::E_COLOR_FORMAT CTarnDeviceStub::getColorFormat() const
{
    return video::ECF_R5G6B5;
}

const c8* CTarnDeviceStub::getVersion() const
{
    return EngineVersion;
}

void CTarnDeviceStub::setEventReceiver(IEventReceiver* receiver)
{
    UserReceiver = receiver;
    Logger->setReceiver(receiver);
    if (GUIEnvironment)
        GUIEnvironment->setUserEventReceiver(receiver);
}

IEventReceiver* CTarnDeviceStub::getEventReceiver()
{
    return UserReceiver;
}

bool CTarnDeviceStub::postEventFromUser(const SEvent& event)
{
    // The GUI is offered what the user receiver leaves, before the scene.
    if (UserReceiver && UserReceiver->OnEvent(event))
        return true;
    if (GUIEnvironment && GUIEnvironment->postEventFromUser(event))
        return true;
    scene::ISceneManager* sceneTarget = InputReceivingSceneManager ? InputReceivingSceneManager : SceneManager;
    return sceneTarget && sceneTarget->postEventFromUser(event);
}

void CTarnDeviceStub::setInputReceivingSceneManager(scene::ISceneManager* sceneManager)
{
    if (sceneManager)
        sceneManager->grab();
    if (InputReceivingSceneManager)
        InputReceivingSceneManager->drop();
    InputReceivingSceneManager = sceneManager;
}

void CTarnDeviceStub::createGUIAndScene()
{
    GUIEnvironment = gui::createGUIEnvironment(FileSystem, VideoDriver, Operator);
    SceneManager = scene::createSceneManager(VideoDriver, FileSystem, CursorControl, GUIEnvironment);
    setEventReceiver(UserReceiver);
}

bool CTarnDeviceStub::checkVersion(const c8* version)
{
    if (version && std::strcmp(version, getVersion()) == 0)
        return true;

    core::stringc warning("Warning: The library version of the Tarnwick Engine (");
    warning += getVersion();
    warning += ") does not match the version the application was compiled with (";
    warning += version ? version : "";
    warning += "). This may cause problems.";
    logText(warning.c_str(), LOG_WARNING);
    return false;
}

bool CTarnDeviceStub::acceptsWindowSize() const
{
    const core::dimension2d<s32>& size = CreationParams.WindowSize;
    if (size.Width >= 1 && size.Height >= 1 && size.Width <= MAX_WINDOW_SIDE && size.Height <= MAX_WINDOW_SIDE)
        return true;
    c8 text[120];
    std::snprintf(text, sizeof(text), "Window size %ld x %ld refused: each side must be 1 to %ld pixels.",
                  static_cast<long>(size.Width), static_cast<long>(size.Height), static_cast<long>(MAX_WINDOW_SIDE));
    logText(text, LOG_ERROR);
    return false;
}

void CTarnDeviceStub::createDriver(video::IImagePresenter* presenter, void* windowHandle)
{
    const SDeviceCreationParameters& p = CreationParams;
    switch (p.DriverType) {
    case video::DRIVER_NULL:
        VideoDriver = video::createNullDriver(FileSystem, p.WindowSize);
        break;
    case video::DRIVER_SOFTWARE:
        if (p.Fullscreen)
            switchToFullScreen(p.WindowSize.Width, p.WindowSize.Height, p.Bits);
        VideoDriver = video::createSoftwareDriver(p.WindowSize, p.Fullscreen, FileSystem, presenter);
        break;
    case video::DRIVER_CINDER:
        if (p.Fullscreen)
            switchToFullScreen(p.WindowSize.Width, p.WindowSize.Height, p.Bits);
        VideoDriver = video::createCinderDriver(p.WindowSize, p.Fullscreen, FileSystem, presenter);
        break;
    case video::DRIVER_DIRECT3D8:
        VideoDriver = video::createDirect3D8Driver(p.WindowSize, windowHandle, p.Bits, p.Fullscreen, p.Stencilbuffer,
                                                   FileSystem, false, p.PreserveFPUPrecision, p.Vsync, p.AntiAlias);
        if (!VideoDriver)
            logText("Could not create DIRECT3D8 Driver.", LOG_ERROR);
        break;
    case video::DRIVER_DIRECT3D9:
        VideoDriver = video::createDirect3D9Driver(p.WindowSize, windowHandle, p.Bits, p.Fullscreen, p.Stencilbuffer,
                                                   FileSystem, false, p.PreserveFPUPrecision, p.Vsync, p.AntiAlias);
        if (!VideoDriver)
            logText("Could not create DIRECT3D9 Driver.", LOG_ERROR);
        break;
    case video::DRIVER_OPENGL:
        if (p.Fullscreen)
            switchToFullScreen(p.WindowSize.Width, p.WindowSize.Height, p.Bits);
        VideoDriver = video::createOpenGLDriver(p, FileSystem);
        if (!VideoDriver)
            logText("Could not create OpenGL driver.", LOG_ERROR);
        break;
    default:
        logText("Unable to create video driver of unknown type.", LOG_ERROR);
        break;
    }
}

} // namespace tarn
