// The script tests' fixture: a device with the null driver whose log lines are recorded, an
// engine built on it, and small helpers to run script and to register natives.
#ifndef TARN_TESTS_PLAYER_SCRIPT_SCRIPT_TEST_SUPPORT_H
#define TARN_TESTS_PLAYER_SCRIPT_SCRIPT_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include "engine/core/IEventReceiver.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/io/IAttributes.h"
#include "player/script/CSpidermonkeyScriptEngine.h"
#include "tests/support/peakResident.h"

#include <js/GCAPI.h>

#include <regex>
#include <string>
#include <vector>

namespace tarn {
namespace test {

// Gives the tests the construction seam and a compacting collection.
class CTestScriptEngine : public CSpidermonkeyScriptEngine
{
public:
    using CSpidermonkeyScriptEngine::E_CREATION_STEP;
    using CSpidermonkeyScriptEngine::ECS_CONTEXT;
    using CSpidermonkeyScriptEngine::ECS_GLOBAL;
    using CSpidermonkeyScriptEngine::ECS_NONE;
    using CSpidermonkeyScriptEngine::ECS_STANDARD_CLASSES;
    using CSpidermonkeyScriptEngine::getContext;

    CTestScriptEngine(TarnwickDevice* device, bool printResults, E_CREATION_STEP failingStep = ECS_NONE)
        : CSpidermonkeyScriptEngine(device, nullptr, true, printResults, failingStep)
    {
    }

    // A full collection that also moves objects.
    void collectGarbage()
    {
        JS::PrepareForFullGC(getContext());
        JS::NonIncrementalGC(getContext(), GC_SHRINK, JS::GCReason::API);
    }
};

// body(n): about 100 KB of source, a list of numbers that differ from frame to frame and do not
// repeat, so that the library can neither share the compiled code of two frames nor compress
// their sources much.
const c8 CompiledFunctionBody[] = "function body(n) {\n"
                                  "  var text = 'var x = [0', seed = n + 1;\n"
                                  "  while (text.length < 100000) {\n"
                                  "    seed = seed * 48271 % 2147483647;\n"
                                  "    text += ', ' + seed;\n"
                                  "  }\n"
                                  "  return text + '];';\n"
                                  "}\n";

// The lines, a stop by the clock read as one by the processor time: a loop that a loaded
// machine gives less than a tenth of a processor passes the clock's limit first.
inline std::vector<std::string> asProcessorStops(const std::vector<std::string>& lines)
{
    const std::regex clockStop("it took longer than ([0-9]+)0 ms on the clock");
    std::vector<std::string> read;
    for (const std::string& line : lines)
        read.push_back(std::regex_replace(line, clockStop, "it ran longer than $1 ms"));
    return read;
}

// For the runs around the endless ones: far beyond what any short script takes.
const u32 GenerousBudget = 60000;

class CLogRecorder : public IEventReceiver
{
public:
    bool OnEvent(const SEvent& event) override
    {
        if (event.EventType != EVENT_LOG_TEXT)
            return false;
        Lines.push_back(event.LogEvent.Text);
        return true;
    }

    std::vector<std::string> Lines;
};

class ScriptTest : public ::testing::Test
{
protected:
    ScriptTest()
    {
        SDeviceCreationParameters params;
        params.DriverType = video::DRIVER_NULL;
        params.EventReceiver = &Log;
        Device = createDevice(params);
        Engine = new CTestScriptEngine(Device, false);
        Log.Lines.clear();
    }

    ~ScriptTest() override
    {
        Engine->drop();
        if (Device)
            Device->drop();
    }

    // Runs the script; true when it ran and the expression held.
    bool holds(const std::string& expression)
    {
        return Engine->executeCode(("if (!(" + expression + ")) throw new Error('does not hold');").c_str());
    }

    // Runs the code and gives the log lines it wrote.
    std::vector<std::string> logOf(const std::string& code)
    {
        Log.Lines.clear();
        EXPECT_TRUE(Engine->executeCode(code.c_str())) << code;
        return Log.Lines;
    }

    // A native call, the script value it must give and the one log line it must write ("" for
    // none).
    struct SNativeCall
    {
        const char* Call;
        const char* Result;
        const char* Message;
    };

    // Runs each call after the prelude and checks its result and its log.
    void expectCalls(const std::string& prelude, const std::vector<SNativeCall>& calls)
    {
        for (const SNativeCall& c : calls) {
            const std::string code = prelude + " var r = " + c.Call + "; if (r !== " + c.Result
                                     + ") throw new Error('result ' + r);";
            const std::vector<std::string> expected = *c.Message ? std::vector<std::string>{c.Message}
                                                                 : std::vector<std::string>{};
            EXPECT_EQ(logOf(code), expected) << c.Call;
        }
    }

    CLogRecorder Log;
    TarnwickDevice* Device = nullptr;
    CTestScriptEngine* Engine = nullptr;
};

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_PLAYER_SCRIPT_SCRIPT_TEST_SUPPORT_H
