// A device for the player's tests and benchmark: a frame-recording null driver, a message
// loop, window state and sleeping that the caller drives. Sleeping advances a test clock
// (install it with setRealTimeClock(readTestClock)) instead of waiting on the wall clock.
#ifndef TARN_TESTS_PLAYER_SHELL_C_TEST_PLAYER_DEVICE_H
#define TARN_TESTS_PLAYER_SHELL_C_TEST_PLAYER_DEVICE_H

#include "engine/core/ITimer.h"
#include "engine/core/tarnString.h"
#include "engine/core/tarnTimer.h"
#include "engine/device/CCursorControlStub.h"
#include "engine/device/CTarnDeviceStub.h"
#include "engine/video/CNullDriver.h"

#include <functional>
#include <string>
#include <vector>

namespace tarn {
namespace playertest {

// The clock behind getRealTime while a test runs; only sleeping and the test move it.
inline u32& testClock()
{
    static u32 now = 0;
    return now;
}

inline u32 readTestClock()
{
    return testClock();
}

struct SFrame
{
    u32 Time;
    video::SColor ClearColor;
};

struct SRectangle
{
    video::SColor Color;
    core::rect<s32> Area;
};

class CFrameRecordingDriver : public video::CNullDriver
{
public:
    CFrameRecordingDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& size)
        : CNullDriver(fileSystem, size)
    {
    }

    bool beginScene(bool backBuffer, bool zBuffer, video::SColor color, void* windowId,
                    core::rect<s32>* sourceRect) override
    {
        Frames.push_back({getRealTime(), color});
        if (OnBeginScene)
            OnBeginScene();
        return CNullDriver::beginScene(backBuffer, zBuffer, color, windowId, sourceRect);
    }

    using video::CNullDriver::draw2DRectangle;
    void draw2DRectangle(video::SColor color, const core::rect<s32>& area, const core::rect<s32>* clip) override
    {
        Rectangles.push_back({color, area});
        CNullDriver::draw2DRectangle(color, area, clip);
    }

    std::vector<SFrame> Frames;
    std::vector<SRectangle> Rectangles;
    std::function<void()> OnBeginScene;
};

// A window that the test drives: run() reports it open for TurnsLeft more turns (or until
// closeDevice), Active says whether it has the input focus.
// A cursor on a window at the screen's origin that does not move by itself.
class CTestCursorControl : public CCursorControlStub
{
public:
    explicit CTestCursorControl(const core::dimension2d<s32>& windowSize) : CCursorControlStub(windowSize) {}

protected:
    bool getClientOrigin(core::position2d<s32>& origin) const override
    {
        origin = core::position2d<s32>(0, 0);
        return true;
    }
    core::position2d<s32> getScreenCursor() const override { return ScreenCursor; }
    void moveScreenCursor(s32 x, s32 y) override { ScreenCursor = core::position2d<s32>(x, y); }
    void applyVisibility(bool) override {}

private:
    core::position2d<s32> ScreenCursor;
};

class CTestPlayerDevice : public CTarnDeviceStub
{
public:
    explicit CTestPlayerDevice(const SDeviceCreationParameters& params) : CTarnDeviceStub(params)
    {
        Driver = new CFrameRecordingDriver(FileSystem, params.WindowSize);
        VideoDriver = Driver;
        CursorControl = new CTestCursorControl(params.WindowSize);
        createGUIAndScene();
    }

    bool run() override
    {
        Timer->tick();
        if (Closed || TurnsLeft == 0)
            return false;
        --TurnsLeft;
        if (OnTurn)
            OnTurn();
        return true;
    }

    void sleep(u32 milliseconds, bool) override
    {
        Sleeps.push_back(milliseconds);
        testClock() += milliseconds;
    }

    video::IVideoModeList* getVideoModeList() override { return &VideoModeList; }
    void setWindowCaption(const wchar_t* text) override { Captions.push_back(core::stringc(text).c_str()); }
    bool isWindowActive() const override { return Active; }
    bool isWindowFocused() const override { return Active; }
    bool isWindowMinimized() const override { return false; }
    void closeDevice() override { Closed = true; }
    void setResizable(bool) override {}
    bool activateJoysticks() override { return false; }

    CFrameRecordingDriver* Driver;
    u32 TurnsLeft = 0;
    bool Active = true;
    bool Closed = false;
    std::function<void()> OnTurn;
    std::vector<u32> Sleeps;
    std::vector<std::string> Captions;

protected:
    bool switchToFullScreen(s32, s32, s32) override { return true; }
};

} // namespace playertest
} // namespace tarn

#endif // TARN_TESTS_PLAYER_SHELL_C_TEST_PLAYER_DEVICE_H
