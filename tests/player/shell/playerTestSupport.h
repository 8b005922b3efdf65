// Helpers of the player tests: device factories that record what the player asks for, and
// published player files handed to the player as its own program.
#ifndef TARN_TESTS_PLAYER_SHELL_PLAYER_TEST_SUPPORT_H
#define TARN_TESTS_PLAYER_SHELL_PLAYER_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include "engine/gui/IGUIListBox.h"
#include "player/memory/CDocumentMemory.h"
#include "player/shell/CPlayer.h"
#include "player/shell/playerPlatform.h"
#include "player/tools/publishPlayer.h"
#include "tests/game/TempFolder.h"
#include "tests/player/shell/CTestPlayerDevice.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tarn {
namespace playertest {

// A script engine that records the functions called on it; OnCall runs inside each call.
class CRecordingScriptEngine : public IScriptEngine
{
public:
    struct SCall
    {
        std::string Name;
        s32 Value; // -1 for a call without argument
        bool operator==(const SCall& other) const { return Name == other.Name && Value == other.Value; }
    };

    void setSceneManager(scene::ISceneManager*) override {}
    scene::ISceneManager* getSceneManager() override { return nullptr; }
    TarnwickDevice* getDevice() override { return nullptr; }
    bool reserved(void*, void*) override { return false; }
    bool executeCode(const c8* code) override
    {
        Executed.push_back(code);
        return true;
    }
    bool executeFile(io::IReadFile*) override { return true; }
    bool executeFile(const c8*) override { return true; }
    bool callFunction(const c8* name) override { return record(name, -1); }
    void registerFunction(ScriptNativeFunction, const c8*) override {}
    io::IAttributes* getArguments() override { return nullptr; }
    void returnVector3d(f32, f32, f32) override {}
    void returnInt(s32) override {}
    void returnBool(bool) override {}
    void returnString(const wchar_t*) override {}
    void returnString(const c8*) override {}
    void returnFloat(f32) override {}
    void returnSceneNode(scene::ISceneNode*) override {}
    bool callFunction(const c8* name, s32 value) override { return record(name, value); }
    bool registerFunction(ScriptNativeFunction, const c8*, u32, u32) override { return true; }
    u32 getArgumentCount() override { return 0; }
    SScriptArgument getArgument(u32) override { return SScriptArgument(); }
    core::stringc getArgumentText(u32) override { return core::stringc(); }
    void undoIfRunStops(std::function<void()>) override {}
    CDocumentMemory& getDocumentMemory() override { return Memory; }
    void failCall(const c8*) override {}
    void logLine(const c8*) override {}
    void returnText(u32, const std::function<s32(c8*)>&) override {}

    std::vector<SCall> Calls;
    std::vector<std::string> Executed;
    std::function<void(const c8* name)> OnCall;
    CDocumentMemory Memory;

private:
    bool record(const c8* name, s32 value)
    {
        if (OnCall)
            OnCall(name);
        Calls.push_back({name, value});
        return true;
    }
};

inline std::ostream& operator<<(std::ostream& out, const CRecordingScriptEngine::SCall& call)
{
    return out << call.Name << "(" << call.Value << ")";
}

// Records every creation request; drivers listed in Failing fail, the others get a test
// device.
struct SRecordingDeviceFactory
{
    std::vector<SDeviceCreationParameters> Requests;
    std::vector<s32> Failing;
    CTestPlayerDevice* Created = nullptr;
    CRecordingScriptEngine* Script = nullptr;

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
        result.CreateScriptEngine = [this](TarnwickDevice*, wavrel::ISoundEngine*) {
            Script = new CRecordingScriptEngine();
            return Script;
        };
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

// What the engine logs first as a device starts, and so the standard error's first line of a
// player's start.
const char ENGINE_START_LINE[] = "Tarnwick Engine version 1.5\n";
// What a player whose program holds no document says on its standard error as it starts.
const std::string NO_DOCUMENT_LINE = std::string("This program holds no document (or its end was cut short), so its "
                                                 "window stays empty: publish a document into a copy of runvale")
    + TARN_PROGRAM_SUFFIX + " with runvale_publish (runvale_publish --help lists its options).\n";

inline SEvent logEvent(const char* text)
{
    SEvent event = {};
    event.EventType = EVENT_LOG_TEXT;
    event.LogEvent.Text = text;
    return event;
}

inline SEvent windowEvent(E_WINDOW_EVENT kind)
{
    SEvent event = {};
    event.EventType = EVENT_WINDOW;
    event.WindowEvent.Event = kind;
    return event;
}

// Whether the player's debug console shows the line: in one item, or wrapped over items that
// follow each other.
inline bool consoleShows(const CPlayer& player, const std::string& line)
{
    gui::IGUIListBox* console = player.getDebugConsole();
    const std::wstring wanted(core::stringw(line.c_str()).c_str());
    const u32 count = console ? console->getItemCount() : 0;
    for (u32 first = 0; first < count; ++first) {
        std::wstring shown = console->getListItem(first);
        for (u32 next = first + 1; next < count && shown.size() < wanted.size(); ++next) {
            if (wanted.compare(0, shown.size(), shown) != 0)
                break;
            shown += console->getListItem(next);
        }
        if (shown == wanted)
            return true;
    }
    return false;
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

    // A published copy of a small stand-in program, with document bytes; each call writes a
    // file of its own.
    std::string publish(const SPlayerSettingsTrailer& settings, const std::string& document = "DOC")
    {
        SPublishRequest request;
        request.PlayerPath = Folder.write("program", std::string(4096, 'p'));
        request.DocumentPath = Folder.write("document", document);
        request.OutputPath = Folder.file("published" + std::to_string(++PublishedCount));
        request.Settings = settings;
        std::string error;
        EXPECT_TRUE(publishPlayer(request, error)) << error;
        return request.OutputPath;
    }

    TempFolder Folder;
    SRecordingDeviceFactory Factory;
    u32 PublishedCount = 0;
};

} // namespace playertest
} // namespace tarn

#endif // TARN_TESTS_PLAYER_SHELL_PLAYER_TEST_SUPPORT_H
