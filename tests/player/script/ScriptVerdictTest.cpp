// The verdict on what scripts keep depends on what they reach, not on how soon the library's
// helper threads get a processor nor on the garbage that a run leaves: the same script gets the
// same verdict with its helper threads starved (pinned beside a busy loop at the idle scheduling
// class) or held as on a quiet machine, and it is the verdict that what the script keeps calls
// for.
#include "tests/player/script/scriptTestSupport.h"
#include "tests/support/starvedThreads.h"

#include <string>

using namespace tarn;
using namespace tarn::test;

namespace {

// Keeps a new function of about 100 KB of source in each of the first `keeping` frames, a text
// that differs from frame to frame by its first line (body(0) is made once), then keeps nothing
// more: what it keeps is looked at only as its runs end.
const c8 KeepingFunctions[] = "var kept = [], text = body(0);\n"
                              "function onFrame(n) {\n"
                              "  if (n < keeping) kept.push(new Function('var frame = ' + n + ';\\n' + text));\n"
                              "}\n";

const int FramesAfterKeeping = 4;
// Far beyond the frames' time under the sanitizers.
const u32 KeepingRunBudget = 60000;

// Whether the engine stopped every script, having played the frames; every frame runs while
// it does not.
bool stoppedForGood(TarnwickDevice* device, int keeping)
{
    CTestScriptEngine* engine = new CTestScriptEngine(device, false);
    engine->setRunTimeBudget(KeepingRunBudget);
    const std::string script =
        std::string(CompiledFunctionBody) + KeepingFunctions + "var keeping = " + std::to_string(keeping) + ";";
    EXPECT_TRUE(engine->executeCode(script.c_str()));
    int played = 0;
    while (played < keeping + FramesAfterKeeping && engine->callFunction("onFrame", played))
        ++played;
    const bool stopped = !engine->executeCode("1");
    EXPECT_TRUE(stopped || played == keeping + FramesAfterKeeping) << "a frame was stopped, not the scripts";
    engine->drop();
    return stopped;
}

// Each kept function takes about a third of a megabyte (its source, two bytes a character, and
// its compiled script): 22 keep about 7.3 MB, 26 about 8.6 MB, 38 about 12.6 MB.
TEST_F(ScriptTest, KeptFunctionsGetOneVerdictWhetherTheHelperThreadsRunOrStarve)
{
    const struct
    {
        int Keeping;
        bool Stopped;
    } cases[] = {{22, false}, {26, true}, {30, true}, {34, true}, {38, true}};
    for (const auto& kept : cases) {
        SCOPED_TRACE(kept.Keeping);
        EXPECT_EQ(stoppedForGood(Device, kept.Keeping), kept.Stopped) << "quiet";
        CStarvedThreads helpers("JS Helper");
        ASSERT_GT(helpers.count(), 0u);
        EXPECT_EQ(stoppedForGood(Device, kept.Keeping), kept.Stopped) << "helper threads starved";
    }
}

// The pattern of n groups, each in the next, around the letter.
const c8 NestedPattern[] = "function nested(n) { return '(?:'.repeat(n) + letter + ')'.repeat(n); }\n";

// Whether the engine stopped the statement, run with the letter.
bool stoppedRunning(TarnwickDevice* device, const std::string& statement, char letter)
{
    CTestScriptEngine* engine = new CTestScriptEngine(device, false);
    const std::string script = std::string("var letter = '") + letter + "';\n" + NestedPattern + statement;
    const bool stopped = !engine->executeCode(script.c_str());
    engine->drop();
    return stopped;
}

// A pattern takes its memory to be checked as its RegExp is made and again to be compiled as it
// first runs: 25000 groups take about 4.4 MB each time, 100000 more than the run's memory. The
// check that collects between them leaves what the first took to the helper threads to free;
// held, they free none of it, and the run's verdict is the same.
TEST_F(ScriptTest, PatternsGetOneVerdictWhetherTheHelperThreadsRunOrAreHeld)
{
    const struct
    {
        const char* Statement;
        bool Stopped;
    } cases[] = {
        {"new RegExp(nested(25000)).test(letter);", false},
        {"new RegExp(nested(25000)); new RegExp(nested(25000) + '|b');", false},
        {"new RegExp(nested(100000)).test(letter);", true},
    };
    for (const auto& run : cases) {
        SCOPED_TRACE(run.Statement);
        // Each run a pattern of its own, which no earlier compile left to reuse.
        EXPECT_EQ(stoppedRunning(Device, run.Statement, 'a'), run.Stopped) << "quiet";
        CHeldThreads helpers("JS Helper");
        ASSERT_GT(helpers.count(), 0u);
        EXPECT_EQ(stoppedRunning(Device, run.Statement, 'c'), run.Stopped) << "helper threads held";
    }
}

} // namespace
