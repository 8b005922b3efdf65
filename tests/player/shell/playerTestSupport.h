// Helpers of the player tests: device factories that record what the player asks for, and
// published player files handed to the player as its own program.
#ifndef TARN_TESTS_PLAYER_SHELL_PLAYER_TEST_SUPPORT_H
#define TARN_TESTS_PLAYER_SHELL_PLAYER_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include "player/shell/CPlayer.h"
#include "player/shell/playerPlatform.h"
#include "player/tools/publishPlayer.h"
#include "tests/game/TempFolder.h"
#include "tests/player/shell/CTestPlayerDevice.h"

#include <functional>
#include <string>
#include <vector>

namespace tarn {
namespace playertest {

// Records every creation request; drivers listed in Failing fail, the others get a test
// device.
struct SRecordingDeviceFactory
{
    std::vector<SDeviceCreationParameters> Requests;
    std::vector<s32> Failing;
    CTestPlayerDevice* Created = nullptr;

    TarnwickDevice* create(const SDeviceCreationParameters& params)
    {
        Requests.push_back(params);
        for (s32 driver : Failing)
            if (driver == params.DriverType)
                return nullptr;
        Created = new CTestPlayerDevice(params);
        return Created;
    }

    SPlayerFactories factories()
    {
        SPlayerFactories result;
        result.CreateDevice = [this](const SDeviceCreationParameters& params) { return create(params); };
        result.CreateSoundEngine = [] { return nullptr; };
        return result;
    }
};

inline SEvent keyEvent(s32 key, bool pressed)
{
    SEvent event = {};
    event.EventType = EVENT_KEY_INPUT;
    event.KeyInput.Key = key;
    event.KeyInput.PressedDown = pressed;
    return event;
}

inline SEvent mouseEvent(E_MOUSE_INPUT_EVENT kind)
{
    SEvent event = {};
    event.EventType = EVENT_MOUSE_INPUT;
    event.MouseInput.Event = kind;
    return event;
}

inline SEvent logEvent(const char* text)
{
    SEvent event = {};
    event.EventType = EVENT_LOG_TEXT;
    event.LogEvent.Text = text;
    return event;
}

// The file the player takes for its own program while a test runs.
inline std::string& ownProgramPath()
{
    static std::string path;
    return path;
}

inline bool answerOwnProgramPath(std::string& path)
{
    path = ownProgramPath();
    return true;
}

// Makes the player read its record from a file of the test and its clock the test clock;
// everything is put back afterwards.
class PlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testClock() = 5000;
        setRealTimeClock(readTestClock);
        player::setOwnExecutablePathSource(answerOwnProgramPath);
        useProgram(Folder.write("plain", std::string(1000, 'x')));
    }

    void TearDown() override
    {
        player::setOwnExecutablePathSource(nullptr);
        setRealTimeClock(nullptr);
    }

    void useProgram(const std::string& path) { ownProgramPath() = path; }

    // A published copy of a small stand-in program, with document bytes.
    std::string publish(const SPlayerSettingsTrailer& settings, const std::string& document = "DOC")
    {
        SPublishRequest request;
        request.PlayerPath = Folder.write("program", std::string(4096, 'p'));
        request.DocumentPath = Folder.write("document", document);
        request.OutputPath = Folder.file("published");
        request.Settings = settings;
        std::string error;
        EXPECT_TRUE(publishPlayer(request, error)) << error;
        return request.OutputPath;
    }

    TempFolder Folder;
    SRecordingDeviceFactory Factory;
};

} // namespace playertest
} // namespace tarn

#endif // TARN_TESTS_PLAYER_SHELL_PLAYER_TEST_SUPPORT_H
