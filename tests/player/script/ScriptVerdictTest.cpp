// The verdict on what scripts keep depends on what they reach, not on how soon the library's
// helper threads get a processor: the same script gets the same verdict with its helper threads
// starved (pinned beside a busy loop at the idle scheduling class) as on a quiet machine.
#include "tests/player/script/scriptTestSupport.h"
#include "tests/support/starvedThreads.h"

#include <string>

using namespace tarn;
using namespace tarn::test;

namespace {

// Keeps a new function of about 100 KB of source (body(n)) in each of the first `keeping` frames,
// then makes two megabytes of garbage a frame, so that what the scripts keep is looked at.
const c8 KeepingFunctions[] = "var kept = [];\n"
                              "function onFrame(n) {\n"
                              "  if (n < keeping) kept.push(new Function(body(n)));\n"
                              "  else for (var i = 0; i < 2; ++i) new Uint8Array(1 << 20);\n"
                              "}\n";

const int FramesAfterKeeping = 20;
// Far beyond the frames' time under the sanitizers.
const u32 KeepingRunBudget = 60000;

// Whether the engine stopped every script, having played the frames.
bool stoppedForGood(TarnwickDevice* device, int keeping)
{
    CTestScriptEngine* engine = new CTestScriptEngine(device, false);
    engine->setRunTimeBudget(KeepingRunBudget);
    const std::string script =
        std::string(CompiledFunctionBody) + KeepingFunctions + "var keeping = " + std::to_string(keeping) + ";";
    EXPECT_TRUE(engine->executeCode(script.c_str()));
    for (int frame = 0; frame < keeping + FramesAfterKeeping; ++frame)
        engine->callFunction("onFrame", frame);
    const bool stopped = !engine->executeCode("1");
    engine->drop();
    return stopped;
}

// Each kept function takes about a third of a megabyte (its source, two bytes a character, and
// its compiled script): 20 keep about 6.7 MB, 24 just under 8 MB, 25 just over, 30 about 10 MB.
// Near the limit the verdict may go either way (the allocator's sizes of blocks vary with the
// build), but the same way with the helper threads starved.
TEST_F(ScriptTest, KeptFunctionsGetOneVerdictWhetherTheHelperThreadsRunOrStarve)
{
    for (int keeping : {20, 23, 24, 25, 26, 30}) {
        SCOPED_TRACE(keeping);
        const bool quiet = stoppedForGood(Device, keeping);
        CStarvedThreads helpers("JS Helper");
        ASSERT_GT(helpers.count(), 0u);
        EXPECT_EQ(stoppedForGood(Device, keeping), quiet) << "helper threads starved";
        if (keeping == 20) {
            EXPECT_FALSE(quiet) << "stopped keeping 6.7 MB";
        } else if (keeping == 30) {
            EXPECT_TRUE(quiet) << "not stopped keeping 10 MB";
        }
    }
}

} // namespace
