// Documents published into a copy of runvale and played in this process on headless OpenGL
// for a few frames, with keys posted as the system would and a look at the last frame before
// the player ends.
#ifndef TARN_TESTS_PLAYER_TOOLS_PUBLISHED_PLAY_H
#define TARN_TESTS_PLAYER_TOOLS_PUBLISHED_PLAY_H

#include "tests/player/shell/playerTestSupport.h"
#include "tests/player/tools/quadMesh.h"
#include "tests/support/buildPaths.h"

#include "engine/device/CTarnDeviceSDL.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SColor.h"

#include <SDL_events.h>

#include <functional>
#include <string>

namespace tarn {
namespace playertest {

const s32 PLAYED_SCREEN_WIDTH = 160;
const s32 PLAYED_SCREEN_HEIGHT = 120;
const u32 FRAMES_PLAYED = 3;

// The background of the played documents and the colours of their quads.
const video::SColor PLAYED_BACKGROUND(0xFF202020);
const video::SColor PLAYED_RED(0xFFFF0000);
const video::SColor PLAYED_BLUE(0xFF0000FF);

// The engine's window device, always active: the offscreen video driver gives no window the
// input focus, and the player draws nothing while its window is inactive.
class CActiveDevice : public CTarnDeviceSDL
{
public:
    using CTarnDeviceSDL::CTarnDeviceSDL;
    bool isWindowActive() const override { return true; }
};

inline TarnwickDevice* createActiveDevice(const SDeviceCreationParameters& params)
{
    CActiveDevice* device = new CActiveDevice(params);
    if (device->getVideoDriver())
        return device;
    device->closeDevice();
    device->run();
    device->drop();
    return nullptr;
}

// Posts a key to the player's window as the system would.
inline void postKey(CPlayer& player, SDL_Keycode key, SDL_Scancode scancode, bool pressed)
{
    SDL_Event event = {};
    event.key.windowID = SDL_GetWindowID(static_cast<CTarnDeviceSDL*>(player.getDevice())->getWindow());
    event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

// Asks the player's window to close, as the system would.
inline void postQuit()
{
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

class PublishedPlayTest : public PlayerTest
{
protected:
    // The document published into a copy of runvale with an OpenGL window of the test's size
    // (or the driver and size given).
    std::string publishDocument(const std::string& document, s32 width = PLAYED_SCREEN_WIDTH,
                                s32 height = PLAYED_SCREEN_HEIGHT, video::E_DRIVER_TYPE driver = video::DRIVER_OPENGL)
    {
        SPublishRequest request;
        request.PlayerPath = RUNVALE_PROGRAM;
        request.DocumentPath = document;
        request.OutputPath = Folder.file("runvale-published");
        request.Settings = makeDefaultPublishSettings();
        request.Settings.DriverType = static_cast<s8>(driver);
        request.Settings.WindowWidth = width;
        request.Settings.WindowHeight = height;
        request.Settings.ColorBits = 32;
        request.Settings.ZBufferBits = 24;
        std::string error;
        EXPECT_TRUE(publishPlayer(request, error)) << error;
        return request.OutputPath;
    }

    // Plays the published program in this process for a number of frames, on the engine's own
    // device, then hands the player and a shot of the last frame to look; the frame handler
    // moves the clock on so no frame waits, and calls onFrame, when given, with the number of
    // the frame (from 1).
    void play(const std::string& program, const std::function<void(CPlayer&, video::IImage&)>& look,
              u32 framesPlayed = FRAMES_PLAYED, const std::function<void(CPlayer&, u32)>& onFrame = nullptr)
    {
        useProgram(program);
        SPlayerFactories factories;
        factories.CreateDevice = createActiveDevice;
        factories.CreateSoundEngine = [] { return nullptr; };
        u32 frames = 0;
        CPlayer* playing = nullptr;
        factories.CreateScriptEngine = [&](TarnwickDevice*, wavrel::ISoundEngine*) {
            CRecordingScriptEngine* script = new CRecordingScriptEngine();
            script->OnCall = [&](const c8*) {
                testClock() += 16;
                ++frames;
                if (onFrame && playing)
                    onFrame(*playing, frames);
                if (frames == framesPlayed)
                    postQuit();
            };
            return script;
        };
        CPlayer player(false, true, nullptr, factories);
        if (!player.getDevice() || !player.getCurrentSceneManager()) {
            ADD_FAILURE() << "the document did not start";
            return;
        }
        playing = &player;
        player.setScriptHandler(EPSH_FRAME, "frame");
        player.run();
        EXPECT_EQ(frames, framesPlayed);
        video::IImage* shot = player.getDevice()->getVideoDriver()->createScreenShot();
        look(player, *shot);
        shot->drop();
    }
};

} // namespace playertest
} // namespace tarn

#endif // TARN_TESTS_PLAYER_TOOLS_PUBLISHED_PLAY_H
