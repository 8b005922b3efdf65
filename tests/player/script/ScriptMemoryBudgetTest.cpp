// Runs that grow to just past the memory budget, in the ways scripts grow: each one ends,
// finished or stopped for its memory, and the engine runs scripts after it. The library's own
// bookkeeping grows with them (its collector's record of old objects that point at new ones
// above all) and must never be refused: it cannot survive a refusal.
#include "tests/player/script/scriptTestSupport.h"

#include <string>

using namespace tarn;
using namespace tarn::test;

namespace {

// Each frame handler takes grow(kilobytes) and makes about that much that stays until the
// handler returns; the targets step across the 8 MB budget.
const int FirstTargetKilobytes = 4 * 1024;
const int LastTargetKilobytes = 14 * 1024;
const int TargetStepKilobytes = 160;

struct SGrowth
{
    const char* Name;
    const char* Grow;
};

const SGrowth Growths[] = {
    {"typed arrays", "function grow(kb) { var kept = []; for (var i = 0; i < kb / 16; ++i) kept.push(new Uint8Array(16384)); }"},
    {"strings", "function grow(kb) { var kept = []; for (var i = 0; i < kb / 8; ++i) kept.push(('x'.repeat(8192) + i).toUpperCase()); }"},
    {"array elements", "function grow(kb) { var kept = []; for (var i = 0; i < kb / 8; ++i) kept.push(new Array(1024).fill(i)); }"},
    {"map entries", "function grow(kb) { var kept = new Map(); for (var i = 0; i < kb * 24; ++i) kept.set(i, i); }"},
    // A new object for every field of many old ones, then the rest of the growth in buffers.
    {"old objects pointing at new ones",
     "var old = []; for (var i = 0; i < 8000; ++i) old.push({a: null, b: null});\n"
     "function grow(kb) {\n"
     "  var kept = [];\n"
     "  for (var i = 0; i < kb / 64; ++i) kept.push(new Uint8Array(65536));\n"
     "  for (var j = 0; j < old.length; ++j) { old[j].a = {j: j}; old[j].b = [j]; }\n"
     "}"},
};

TEST_F(ScriptTest, RunsGrowingJustPastTheBudgetEndAndScriptsRunAfter)
{
    for (const SGrowth& growth : Growths) {
        SCOPED_TRACE(growth.Name);
        ASSERT_TRUE(Engine->executeCode(growth.Grow));
        int finished = 0;
        int stopped = 0;
        // Each size under a name of its own: a function stopped twice in a row is not called again.
        for (int kilobytes = FirstTargetKilobytes; kilobytes <= LastTargetKilobytes; kilobytes += TargetStepKilobytes) {
            const std::string name = "grow" + std::to_string(kilobytes);
            ASSERT_TRUE(Engine->executeCode(("var " + name + " = function (kb) { grow(kb); };").c_str()));
            ++(Engine->callFunction(name.c_str(), kilobytes) ? finished : stopped);
        }
        EXPECT_GT(finished, 0) << "no run stayed within the budget";
        EXPECT_GT(stopped, 0) << "no run passed the budget";
        EXPECT_TRUE(holds("new Array(1000).fill(1).length === 1000"));
    }
}

} // namespace
