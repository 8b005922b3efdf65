// Promise jobs run as the run that made them ends, inside it and its guards, and a rejection
// that nobody handles is logged once.
#include "tests/player/script/scriptTestSupport.h"

#include "player/script/CNativeArguments.h"

#include <string>
#include <vector>

using namespace tarn;
using namespace tarn::test;

// Gives the scripts note(text), which keeps the texts in order.
class ScriptPromises : public ScriptTest
{
protected:
    ScriptPromises() { Engine->registerFunction(notePromiseStep, "note"); }
    ~ScriptPromises() override { Notes.clear(); }

    static s32 notePromiseStep(IScriptEngine* engine)
    {
        CNativeArguments arguments(engine);
        Notes.push_back(arguments.text(0).c_str());
        return 0;
    }

    static inline std::vector<std::string> Notes;
};

namespace {

struct SPromiseCase
{
    const c8* Code;
    std::vector<std::string> Notes;
};

} // namespace

TEST_F(ScriptPromises, JobsRunInTheirOrderAsTheRunEnds)
{
    const SPromiseCase cases[] = {
        {"Promise.resolve().then(); note('ran');", {"ran"}},
        {"Promise.resolve(1).then(v => note('then ' + v)); note('first');", {"first", "then 1"}},
        {"Promise.resolve().then(() => note('1'));\n"
         "Promise.resolve().then(() => note('2')).then(() => note('4'));\n"
         "Promise.resolve().then(() => note('3'));",
         {"1", "2", "3", "4"}},
        {"(async function () { note('a'); await 0; note('c'); })(); note('b');", {"a", "b", "c"}},
        {"Promise.all([1, Promise.resolve(2)]).then(v => note('all ' + v));", {"all 1,2"}},
        {"Promise.race([new Promise(() => {}), Promise.resolve('r')]).then(v => note('race ' + v));", {"race r"}},
        {"Promise.allSettled([Promise.reject(1), 2]).then(r => note(r.map(x => x.status).join()));",
         {"rejected,fulfilled"}},
        {"Promise.resolve({ then(ok) { note('thenable'); ok(3); } }).then(v => note('got ' + v));",
         {"thenable", "got 3"}},
        {"async function* count() { yield 1; yield 2; }\n"
         "(async function () { for await (const n of count()) note('yield ' + n); })();",
         {"yield 1", "yield 2"}},
        {"Promise.reject(new Error('no')).catch(e => note('caught ' + e.message));", {"caught no"}},
        {"var late = Promise.reject(1); Promise.resolve().then(() => late.catch(() => note('late')));", {"late"}},
    };
    for (const SPromiseCase& c : cases) {
        Notes.clear();
        Log.Lines.clear();
        EXPECT_TRUE(Engine->executeCode(c.Code)) << c.Code;
        EXPECT_EQ(Notes, c.Notes) << c.Code;
        EXPECT_TRUE(Log.Lines.empty()) << c.Code << ": " << Log.Lines[0];
    }
}

TEST_F(ScriptPromises, HandlersRunTheirJobsBeforeTheyReturn)
{
    ASSERT_TRUE(Engine->executeCode("async function onFrame(n) { await null; note('frame ' + n); }"));
    for (s32 frame = 1; frame <= 2; ++frame)
        EXPECT_TRUE(Engine->callFunction("onFrame", frame));
    EXPECT_EQ(Notes, (std::vector<std::string>{"frame 1", "frame 2"}));
}

// Logged as an uncaught exception is, with the thrower's file and line where the reason is an
// error.
TEST_F(ScriptPromises, RejectionsThatNobodyHandlesAreLoggedOnce)
{
    const struct
    {
        const c8* Code;
        const c8* Line;
    } cases[] = {
        {"Promise.reject(new Error('lost'));", "script:1:uncaught (in promise) Error: lost\n"},
        {"\n(async function () { throw new TypeError('thrown'); })();",
         "script:2:uncaught (in promise) TypeError: thrown\n"},
        {"Promise.resolve().then(() => { null.x; });",
         "script:1:uncaught (in promise) TypeError: null has no properties\n"},
        {"Promise.reject(5);", "<no filename>:0:uncaught (in promise) 5\n"},
        {"Promise.reject({});", "<no filename>:0:uncaught (in promise) [object Object]\n"},
    };
    for (const auto& c : cases) {
        Log.Lines.clear();
        EXPECT_TRUE(Engine->executeCode(c.Code)) << c.Code;
        EXPECT_EQ(Log.Lines, std::vector<std::string>{c.Line}) << c.Code;
    }
}

// The jobs count in their run's time and memory; a stopped run's jobs and rejections are
// dropped with it and never reach a later run.
TEST_F(ScriptPromises, JobsAreHeldByTheirRunsGuards)
{
    const std::vector<std::string> timeStop = {"Script stopped: it ran longer than 20 ms; it is not run again"};
    const struct
    {
        const c8* Code;
        u32 Budget;
        std::vector<std::string> Lines;
    } cases[] = {
        {"Promise.resolve().then(() => { for (;;) {} });", 20, timeStop},
        {"function again() { Promise.resolve().then(again); }\nagain();", 20, timeStop},
        {"Promise.resolve().then(() => note('dropped')); Promise.reject(1); for (;;) {}", 20, timeStop},
        {"Promise.resolve().then(() => { var kept = []; for (;;) kept.push(new Float64Array(100000)); });",
         GenerousBudget, {"<no filename>:0:uncaught exception: out of memory\n"}},
    };
    for (const auto& c : cases) {
        Log.Lines.clear();
        Engine->setRunTimeBudget(c.Budget);
        EXPECT_FALSE(Engine->executeCode(c.Code)) << c.Code;
        EXPECT_EQ(asProcessorStops(Log.Lines), c.Lines) << c.Code;
        Engine->setRunTimeBudget(GenerousBudget);
        EXPECT_TRUE(Engine->executeCode("note('next run');")) << c.Code;
        EXPECT_EQ(Notes, std::vector<std::string>{"next run"}) << c.Code;
        Notes.clear();
    }
}
