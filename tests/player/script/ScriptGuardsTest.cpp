// What keeps a bad script or a failed start from taking the program down: an engine
// without a context or global, over-long texts, deep recursion, endless or waiting runs,
// runs that take or keep too much memory, hostile input.
#include "tests/player/script/scriptTestSupport.h"

#include "engine/io/CMemoryReadFile.h"
#include "fuzz/fuzzScriptEngine.h"
#include "player/script/CNativeArguments.h"
#include "player/script/CScriptContext.h"
#include "player/script/createScriptEngine.h"
#include "tests/engine/io/testFiles.h"
#include "tests/seedCorpus.h"

#include <jsapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

using namespace tarn;
using namespace tarn::test;

namespace {

s32 answer(IScriptEngine* engine)
{
    engine->returnInt(1);
    return 0;
}

void expectInert(CSpidermonkeyScriptEngine* engine)
{
    EXPECT_FALSE(engine->executeCode("1"));
    EXPECT_FALSE(engine->callFunction("f"));
    EXPECT_FALSE(engine->callFunction("f", 1));
    EXPECT_FALSE(engine->registerFunction(answer, "answer", 0, 0));
    engine->registerFunction(answer, "answer");
    static const c8 text[] = "1";
    io::IReadFile* file = new io::CMemoryReadFile(text, 1, "one.js", false);
    EXPECT_FALSE(engine->executeFile(file));
    file->drop();
    engine->returnInt(1);
    engine->returnVector3d(1, 2, 3);
    io::IAttributes* arguments = engine->getArguments();
    EXPECT_EQ(arguments->getAttributeCount(), 0u);
    arguments->drop();
}

TEST_F(ScriptTest, EngineWithoutContextOrGlobalFails)
{
    const CTestScriptEngine::E_CREATION_STEP steps[] = {CTestScriptEngine::ECS_CONTEXT,
                                                         CTestScriptEngine::ECS_GLOBAL};
    for (CTestScriptEngine::E_CREATION_STEP step : steps) {
        CTestScriptEngine* engine = new CTestScriptEngine(Device, true, step);
        expectInert(engine);
        engine->drop();
    }
    EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(ScriptTest, EngineWithoutStandardClassesRunsWithoutVector3d)
{
    CTestScriptEngine* engine = new CTestScriptEngine(Device, false, CTestScriptEngine::ECS_STANDARD_CLASSES);
    EXPECT_TRUE(engine->executeCode("if (typeof vector3d !== 'undefined') throw 0;"));
    engine->drop();
}

// Every engine lives in a realm of the shared context; a dropped one must not leave its
// realm behind until the context happens to collect.
TEST_F(ScriptTest, DroppedEnginesLeaveNoRealmBehind)
{
    auto realmCount = [](JSContext* context) {
        u32 count = 0;
        JS::IterateRealms(context, &count, [](JSContext*, void* data, JS::Handle<JS::Realm*>) {
            ++*static_cast<u32*>(data);
        });
        return count;
    };
    CTestScriptEngine* first = new CTestScriptEngine(Device, false);
    JSContext* context = first->getContext();
    const u32 before = realmCount(context);
    for (int i = 0; i < 20; ++i)
        (new CTestScriptEngine(Device, false))->drop();
    EXPECT_EQ(realmCount(context), before);
    first->drop();
}

TEST_F(ScriptTest, EngineOnAnotherThreadIsInert)
{
    // The script context belongs to the thread that made it.
    std::thread other([this] {
        CTestScriptEngine* engine = new CTestScriptEngine(Device, false);
        expectInert(engine);
        engine->drop();
    });
    other.join();
    EXPECT_TRUE(holds("true"));
}

TEST_F(ScriptTest, LongTextsAreCutToTheLineBuffer)
{
    CTestScriptEngine* engine = new CTestScriptEngine(Device, true);
    Log.Lines.clear();
    EXPECT_TRUE(engine->executeCode("'x'.repeat(5000)"));
    EXPECT_FALSE(engine->executeCode("throw new Error('y'.repeat(5000));"));
    engine->drop();
    ASSERT_EQ(Log.Lines.size(), 3u);
    EXPECT_EQ(Log.Lines[0], std::string(2047, 'x'));
    EXPECT_EQ(Log.Lines[1].size(), 2047u);
    EXPECT_EQ(Log.Lines[2], "null\n");
}

TEST_F(ScriptTest, DeepRecursionIsAScriptError)
{
    EXPECT_FALSE(Engine->executeCode("function down(n) { return down(n + 1) + 1; }\ndown(0);"));
    ASSERT_EQ(Log.Lines.size(), 2u);
    EXPECT_EQ(Log.Lines[0].compare(0, 9, "script:1:"), 0) << Log.Lines[0];
    EXPECT_TRUE(holds("true"));
}

TEST_F(ScriptTest, RecursionThroughANativeIsAScriptError)
{
    Engine->registerFunction(
        [](IScriptEngine* engine) -> s32 {
            engine->returnBool(engine->executeCode("again();"));
            return 0;
        },
        "again");
    EXPECT_TRUE(Engine->executeCode("var deepest = again();"));
    EXPECT_TRUE(holds("deepest === true"));
    EXPECT_FALSE(Log.Lines.empty());
}

// Only the endless runs get the short budget: on a loaded machine even a short script may
// take longer than 20 ms.
TEST_F(ScriptTest, EndlessRunsAreStopped)
{
    ASSERT_TRUE(Engine->executeCode("function spin() { for (;;) {} }"));
    const c8* endless[] = {"for (;;) {}", "try { for (;;) {} } catch (e) {} finally { var reached = 1; }"};
    Engine->setRunTimeBudget(20);
    for (const c8* code : endless) {
        Log.Lines.clear();
        EXPECT_FALSE(Engine->executeCode(code)) << code;
        EXPECT_EQ(asProcessorStops(Log.Lines),
                  std::vector<std::string>{"Script stopped: it ran longer than 20 ms; it is not run again"});
        Log.Lines.clear();
        EXPECT_FALSE(Engine->executeCode(code)) << code;
        EXPECT_TRUE(Log.Lines.empty()) << code;
    }
    EXPECT_FALSE(Engine->callFunction("spin"));
    Engine->setRunTimeBudget(GenerousBudget);
    EXPECT_TRUE(holds("typeof reached === 'undefined'"));
}

TEST_F(ScriptTest, EndlessRunInsideANativeIsStoppedOnce)
{
    Engine->setRunTimeBudget(20);
    Engine->registerFunction(
        [](IScriptEngine* engine) -> s32 {
            engine->executeCode("for (;;) {}");
            return 0;
        },
        "spinInside");
    EXPECT_FALSE(Engine->executeCode("spinInside();\nvar after = 1;"));
    EXPECT_EQ(asProcessorStops(Log.Lines),
              std::vector<std::string>{"Script stopped: it ran longer than 20 ms; it is not run again"});
    Engine->setRunTimeBudget(GenerousBudget);
    EXPECT_TRUE(holds("typeof after === 'undefined'"));
}

// A stop is recorded against the name called and the function it led to: neither runs again,
// whatever the name leads to later, nor does the function under another name.
TEST_F(ScriptTest, FunctionStoppedByTheTimeLimitIsNotCalledAgain)
{
    ASSERT_TRUE(Engine->executeCode("var calls = 0;\nfunction onFrame() { ++calls; for (;;) {} }\n"
                                    "var alias = onFrame;\nfunction other() { ++calls; }"));
    Engine->setRunTimeBudget(20);
    EXPECT_FALSE(Engine->callFunction("onFrame"));
    EXPECT_EQ(asProcessorStops(Log.Lines),
              std::vector<std::string>{"Script stopped: it ran longer than 20 ms; onFrame is not called again"});
    Engine->setRunTimeBudget(GenerousBudget);
    Log.Lines.clear();
    ASSERT_TRUE(Engine->executeCode("function onFrame() { ++calls; }"));
    EXPECT_FALSE(Engine->callFunction("onFrame"));
    EXPECT_FALSE(Engine->callFunction("onFrame", 1));
    EXPECT_FALSE(Engine->callFunction("alias"));
    EXPECT_TRUE(Engine->callFunction("other", 1));
    EXPECT_TRUE(holds("calls === 2"));
    EXPECT_TRUE(Log.Lines.empty());
}

// One stop for the memory may be garbage made in a burst: a function or script text is given up
// only when its next run is stopped so too.
TEST_F(ScriptTest, RunStoppedForItsMemoryTwiceInARowIsNotRunAgain)
{
    ASSERT_TRUE(Engine->executeCode("var calls = 0, grow = true;\n"
                                    "function onFrame() {\n"
                                    "  ++calls;\n"
                                    "  if (grow) { var kept = []; for (;;) kept.push(new Float64Array(100000)); }\n"
                                    "}"));
    const auto setGrowing = [this](bool growing) {
        ASSERT_TRUE(Engine->executeCode(growing ? "grow = true;" : "grow = false;"));
    };
    EXPECT_FALSE(Engine->callFunction("onFrame"));
    setGrowing(false);
    EXPECT_TRUE(Engine->callFunction("onFrame")) << "a run between two stops starts the count again";
    setGrowing(true);
    EXPECT_FALSE(Engine->callFunction("onFrame"));
    EXPECT_FALSE(Engine->callFunction("onFrame"));
    setGrowing(false);
    EXPECT_FALSE(Engine->callFunction("onFrame", 1));
    EXPECT_TRUE(holds("calls === 4"));

    const c8 growing[] = "(function () { var kept = []; for (;;) kept.push(new Float64Array(100000)); })();";
    for (int run = 0; run < 3; ++run)
        EXPECT_FALSE(Engine->executeCode(growing));
    const std::vector<std::string> stops = {
        "Script stopped: it ran out of memory twice in a row; onFrame is not called again",
        "Script stopped: it ran out of memory twice in a row; it is not run again"};
    std::vector<std::string> stopLines;
    std::copy_if(Log.Lines.begin(), Log.Lines.end(), std::back_inserter(stopLines),
                 [](const std::string& line) { return line.rfind("Script stopped", 0) == 0; });
    EXPECT_EQ(stopLines, stops);
}

// A handler name whose getter runs endlessly leads to no function: the name itself stays
// stopped, so the getter runs once, not at every frame.
TEST_F(ScriptTest, HandlerNameWhoseGetterRunsEndlesslyIsNotCalledAgain)
{
    ASSERT_TRUE(Engine->executeCode("var runs = 0;\n"
                                    "Object.defineProperty(this, 'slow', { get() { ++runs; for (;;) {} } });"));
    Engine->setRunTimeBudget(20);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_FALSE(Engine->callFunction("slow"));
    EXPECT_EQ(asProcessorStops(Log.Lines),
              std::vector<std::string>{"Script stopped: it ran longer than 20 ms; slow is not called again"});
    Engine->setRunTimeBudget(GenerousBudget);
    EXPECT_TRUE(holds("runs === 1"));
}

// Time spent waiting counts too, on the wall clock: a loop over a native that sleeps takes
// far less processor time than its budget, yet stops ten times the budget later, and the
// line names the clock. Long naps keep the calls few, so that what each call costs on a busy
// machine (more under wine) stays far below the budget.
TEST_F(ScriptTest, RunThatWaitsInANativeIsStoppedByTheWallClock)
{
    Engine->registerFunction(
        [](IScriptEngine*) -> s32 {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return 0;
        },
        "nap");
    Engine->setRunTimeBudget(100);
    EXPECT_FALSE(Engine->executeCode("for (;;) nap();"));
    const std::string clockStop = "Script stopped: it took longer than 1000 ms on the clock; it is not run again";
    EXPECT_EQ(Log.Lines, std::vector<std::string>{clockStop});
}

// Array elements and typed array data count against the 8 MB limit as the objects do, also
// those of a young array that grows without allocating anything else.
TEST_F(ScriptTest, ScriptsGetTheOutOfMemoryErrorNearTheLimit)
{
    // Each grows inside a function, so that nothing it grew outlives its run.
    const c8* growing[] = {
        "(function () { var kept = []; for (;;) kept.push(new Array(100000)); })();",
        "(function () { var kept = []; for (;;) kept.push(new Float64Array(100000)); })();",
        "(function () { var kept = []; for (var i = 0;; ++i) kept.push(i); })();",
    };
    for (const c8* code : growing) {
        Log.Lines.clear();
        EXPECT_FALSE(Engine->executeCode(code)) << code;
        EXPECT_EQ(Log.Lines,
                  (std::vector<std::string>{"<no filename>:0:uncaught exception: out of memory\n", "null\n"}))
            << code;
    }
    EXPECT_TRUE(holds("new Array(100000).fill(1).length === 100000"));
}

// The limit is the scripts' own: what the library holds for itself once started leaves them
// their 8 MB, so scripts keeping 6.5 MB run frames that each make and drop 1 MB more.
TEST_F(ScriptTest, ScriptsKeepingMostOfTheLimitRunFramesThatMakeGarbage)
{
    ASSERT_TRUE(Engine->executeCode("var kept = [];\n"
                                    "for (var i = 0; i < 26; ++i) kept.push(new Float64Array(32768));\n"
                                    "function frame() { new Float64Array(131072).fill(1); }"));
    for (int frame = 0; frame < 20; ++frame)
        ASSERT_TRUE(Engine->callFunction("frame")) << "frame " << frame;
    EXPECT_TRUE(Log.Lines.empty());
}

// count copies of the item, separated by commas.
std::string listOf(const std::string& item, int count)
{
    std::string list = item;
    for (int i = 1; i < count; ++i)
        list += ", " + item;
    return list;
}

// A gigabyte asked for at once, of characters or of a buffer, is refused before it is taken:
// the run stops for its memory as near the limit and logs the error, also where the script
// catches it.
TEST_F(ScriptTest, OneAllocationBeyondTheLimitIsRefusedBeforeItIsMade)
{
    const std::string outOfMemory = "<no filename>:0:uncaught exception: out of memory\n";
    // The code, and the first log line it must write.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"'x'.repeat(2 ** 30 - 8).indexOf('y');", outOfMemory},
        {"new ArrayBuffer(2 ** 30);", outOfMemory},
        {"try { new Uint8Array(2 ** 30).fill(1); } catch (e) {}", outOfMemory},
    };
    const long peakBefore = peakResidentKilobytes();
    for (const auto& c : cases) {
        Log.Lines.clear();
        EXPECT_FALSE(Engine->executeCode((c.first + "\nreached = 1;").c_str())) << c.first;
        EXPECT_EQ(Log.Lines.empty() ? "" : asProcessorStops(Log.Lines)[0], c.second) << c.first;
        EXPECT_TRUE(holds("typeof reached === 'undefined'")) << c.first;
    }
    EXPECT_LT(peakResidentKilobytes() - peakBefore, 256 * 1024);
}

// A statement whose natives allocate one after the other makes no check between them: its run
// is refused a bounded amount past the limit, far below the gigabyte and more it asks for,
// and the document goes on.
TEST_F(ScriptTest, StatementWhoseNativesAllocateStopsAtTheLimit)
{
    const std::string copies[] = {
        "var a = new Uint8Array(4 * 1024 * 1024).fill(1); var kept = [" + listOf("new Uint8Array(a)", 400) + "];",
        "var a = new Uint8Array(4 * 1024 * 1024).fill(1); var kept = [" + listOf("a.slice()", 400) + "];",
        "var t = 'x'.repeat(4 * 1024 * 1024); var kept = [" + listOf("t.toUpperCase()", 400) + "];",
    };
    for (const std::string& statement : copies) {
        const std::string code = "(function () {" + statement + "})();";
        resetPeakResident();
        const long peakBefore = peakResidentKilobytes();
        Log.Lines.clear();
        EXPECT_FALSE(Engine->executeCode(code.c_str())) << statement.substr(0, 80);
        EXPECT_EQ(Log.Lines.empty() ? "" : Log.Lines[0], "<no filename>:0:uncaught exception: out of memory\n");
        EXPECT_LT(peakResidentKilobytes() - peakBefore, 64 * 1024) << statement.substr(0, 80);
        EXPECT_TRUE(Engine->executeCode("var after = 1;"));
    }
}

// The library's regular-expression engine cannot survive a refused allocation: it is stopped
// once past the run's memory, and until it stops its own bounds hold its backtracking stack and
// the memory its patterns take to parse and compile. A match or a pattern past the run's memory
// stops the run as out of memory, within those bounds, and the document goes on.
TEST_F(ScriptTest, RegularExpressionsPastTheLimitStopTheRun)
{
    std::string propertyEscapes = "/";
    for (int i = 0; i < 3000; ++i)
        propertyEscapes += "\\p{L}";
    const std::string statements[] = {
        "/^(?:a|aa)*c$/.test('a'.repeat(3000000));",
        "/[\\u{10000}-\\u{10FFFF}]+/u.test('\\u{10000}'.repeat(1000000));",
        "new RegExp('\\\\p{L}'.repeat(3000), 'u').test('x');",
        propertyEscapes + "/u.test('x');",
        "new RegExp('(?:a|b)'.repeat(100000));",
    };
    for (const std::string& statement : statements) {
        resetPeakResident();
        const long peakBefore = peakResidentKilobytes();
        Log.Lines.clear();
        EXPECT_FALSE(Engine->executeCode(statement.c_str())) << statement.substr(0, 80);
        EXPECT_EQ(Log.Lines.empty() ? "" : Log.Lines[0], "<no filename>:0:uncaught exception: out of memory\n")
            << statement.substr(0, 80);
        EXPECT_LT(peakResidentKilobytes() - peakBefore, 384 * 1024) << statement.substr(0, 80);
    }
    EXPECT_TRUE(holds("/^(?:a|aa)*$/.test('a'.repeat(100000))"));
}

// Whatever a pattern would take to parse and compile, the regular-expression engine is stopped
// soon after its run's memory is passed. Patterns of each costly shape, of 6 MB (a run can hold
// the text) and 60 MB (it cannot), end their run as out of memory, through every way a pattern
// enters the library, also where the script catches the error; the next run recurses as deep as
// ever. A pattern in the text, compiled outside the run, is held to 256 MB past what the
// compile held as it began (the sanitizer keeps as much again of what is freed). Patterns that
// fit run.
TEST_F(ScriptTest, PatternsPastTheRunsMemoryStopTheRun)
{
    const std::string prelude = "var ranges = '[' + Array.from({length: 2000}, "
                                "(_, i) => String.fromCharCode(256 + 3 * i, 45, 257 + 3 * i)).join('') + ']';";
    ASSERT_TRUE(Engine->executeCode("function depth(n) { return n ? depth(n - 1) + 1 : 0; }"));
    // What makes a pattern of about `bytes` of each shape, and its flags.
    const std::pair<std::string, std::string> shapes[] = {
        {"'(?:a|b)'.repeat(bytes / 7)", ""},
        {"'('.repeat(bytes / 2) + ')'.repeat(bytes / 2)", ""},
        {"'(?:'.repeat(bytes / 4) + ')'.repeat(bytes / 4)", ""},
        {"ranges.repeat(bytes / ranges.length)", ""},
        {"'[a-z0-9_]'.repeat(bytes / 9)", "i"},
        {"'\\\\p{L}'.repeat(bytes / 5)", "u"},
        {"'[\\\\p{L}\\\\P{N}]'.repeat(bytes / 12)", "iu"},
        {"'a'.repeat(bytes)", ""},
        {"'(a)'.repeat(bytes / 3)", ""},
        {"'(?<' + 'n'.repeat(bytes) + '>a)'", ""},
    };
    // Statements and the most their run may add to the peak of resident memory, in MB.
    std::vector<std::pair<std::string, long>> statements;
    for (const char* bytes : {"6e6", "6e7"})
        for (const auto& shape : shapes)
            statements.push_back({"var bytes = " + std::string(bytes) + "; new RegExp(" + shape.first + ", '"
                                      + shape.second + "').test('x');",
                                  128});
    const std::string alternation = "var p = '(?:a|b)'.repeat(850000); ";
    for (const char* entry : {"RegExp(p);", "/a/.compile(p);", "'x'.match(p);", "'x'.search(p);",
                              "'x'.matchAll(p);", "new RegExp(new RegExp(p), 'u');",
                              "try { new RegExp(p); } catch (e) {}"})
        statements.push_back({alternation + entry, 128});
    std::string escapes;
    for (int i = 0; i < 100000; ++i)
        escapes += "\\p{L}";
    statements.push_back({"/" + escapes + "/u.test('x');", 640});
    for (const auto& statement : statements) {
        const std::string shown = statement.first.substr(0, 100);
        resetPeakResident();
        const long peakBefore = peakResidentKilobytes();
        Log.Lines.clear();
        EXPECT_FALSE(Engine->executeCode((prelude + statement.first + " reached = 1;").c_str())) << shown;
        EXPECT_EQ(Log.Lines.empty() ? "" : Log.Lines[0], "<no filename>:0:uncaught exception: out of memory\n")
            << shown;
        EXPECT_LT(peakResidentKilobytes() - peakBefore, statement.second * 1024) << shown;
        EXPECT_TRUE(holds("typeof reached === 'undefined' && depth(1000) === 1000")) << shown;
    }
    for (const char* fits : {"new RegExp('(?:'.repeat(25000) + 'a' + ')'.repeat(25000)).test('a')",
                             "new RegExp('[a-z0-9_]'.repeat(3000), 'i').test('a'.repeat(3000))",
                             "new RegExp('\\\\p{L}'.repeat(300), 'u').test('a'.repeat(300))"}) {
        Log.Lines.clear();
        EXPECT_TRUE(holds(fits)) << fits << " logged " << ::testing::PrintToString(Log.Lines);
    }
}

// The number a script noted last.
int Noted = 0;

s32 note(IScriptEngine* engine)
{
    Noted = static_cast<int>(engine->getArgument(0).Number);
    return 0;
}

// A vector result is made by compiling inside the run; so is a text run from a native, whose
// compiled script the collection frees. None of that, nor evals, gives a run room: one
// statement that copies a megabyte 300 times is refused after about as many copies as when
// nothing ran before it.
TEST_F(ScriptTest, NothingThatRanBeforeGivesAStatementMoreRoom)
{
    static std::string text;
    text = "[" + listOf("0", 10000) + "].length;";
    Engine->registerFunction(
        [](IScriptEngine* engine) -> s32 {
            engine->returnVector3d(1, 2, 3);
            return 0;
        },
        "vector");
    Engine->registerFunction(
        [](IScriptEngine* engine) -> s32 {
            engine->executeCode(text.c_str());
            return 0;
        },
        "compile");
    Engine->registerFunction(
        [](IScriptEngine* engine) -> s32 {
            static_cast<CTestScriptEngine*>(engine)->collectGarbage();
            return 0;
        },
        "collect");
    Engine->registerFunction(note, "note");
    const std::string copy = "(++copies, new Uint8Array(a))";
    ASSERT_TRUE(Engine->executeCode(("var copies = 0;\n"
                                     "function copyMegabytes() {\n"
                                     "  var a = new Uint8Array(1024 * 1024);\n"
                                     "  var kept = [" + listOf(copy, 300) + "];\n"
                                     "}\n"
                                     "function runBefore() {\n"
                                     "  for (var round = 0; round < 20; ++round) {\n"
                                     "    for (var i = 0; i < 200; ++i) vector();\n"
                                     "    compile(); compile();\n"
                                     "    eval('[' + new Array(2000).fill(round).join() + '].length');\n"
                                     "    collect();\n"
                                     "  }\n"
                                     "  copyMegabytes();\n"
                                     "}").c_str()));
    Engine->setRunTimeBudget(GenerousBudget);
    // The copies of one statement, alone or after the rest.
    const std::vector<std::string> runs = {"copyMegabytes", "runBefore"};
    std::vector<int> copies;
    for (const std::string& run : runs) {
        ASSERT_TRUE(Engine->executeCode("copies = 0;"));
        EXPECT_FALSE(Engine->callFunction(run.c_str())) << run;
        ASSERT_TRUE(Engine->executeCode("note(copies);"));
        copies.push_back(Noted);
    }
    EXPECT_GT(copies[1], 0);
    EXPECT_LE(copies[1], copies[0] + 2) << copies[0] << " alone";
}

// The limit counts what a run's allocations hold: what the collector frees of them gives room
// back, and a loop may make far more garbage than the limit in all.
TEST_F(ScriptTest, RunMayMakeFarMoreGarbageThanTheLimit)
{
    const c8* churning[] = {
        "for (var i = 0; i < 600; ++i) new Uint8Array(65536);",
        "for (var i = 0; i < 600; ++i) ('x'.repeat(65536) + i).indexOf('y');",
        "var big = new Array(100000).fill(0); for (var i = 0; i < 60; ++i) big.slice();",
    };
    // Slow under the sanitizers: the time limit is not what is tested.
    Engine->setRunTimeBudget(GenerousBudget);
    for (const c8* code : churning)
        EXPECT_TRUE(Engine->executeCode(code)) << code;
    EXPECT_TRUE(Log.Lines.empty());
}

// The library's own reallocation is capped like its other entries; the program's own is not.
TEST_F(ScriptTest, ScriptLibrarysReallocationBeyondTheLimitIsRefused)
{
    JSContext* context = Engine->getContext();
    void* memory = JS_malloc(context, 16);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(JS_realloc(context, memory, 16, 9 * 1024 * 1024), nullptr);
    memory = JS_realloc(context, memory, 16, 1024 * 1024);
    EXPECT_NE(memory, nullptr);
    JS_free(context, memory);
    void* own = std::malloc(9 * 1024 * 1024);
    EXPECT_NE(own, nullptr);
    std::free(own);
}

// What the compiler takes grows with the text and goes once it is compiled: a long text runs
// whatever compiling it took, also from inside a run.
TEST_F(ScriptTest, LongTextRunsWhateverCompilingItTakes)
{
    static std::string text;
    text = "var data = [" + listOf("0", 200000) + "]; data.length === 200000;";
    EXPECT_TRUE(Engine->executeCode(text.c_str()));
    Engine->registerFunction(
        [](IScriptEngine* engine) -> s32 {
            engine->returnBool(engine->executeCode(text.c_str()));
            return 0;
        },
        "runLongText");
    EXPECT_TRUE(holds("runLongText()"));
    EXPECT_TRUE(Log.Lines.empty()) << ::testing::PrintToString(Log.Lines);
}

// A run stopped for its memory after which a collection still leaves too much stops every
// later run of the engine, with one line: no run is made to fail after a collection each.
TEST_F(ScriptTest, MemoryKeptBeyondTheLimitStopsEveryLaterRun)
{
    static u32 runs = 0;
    Engine->registerFunction(
        [](IScriptEngine*) -> s32 {
            ++runs;
            return 0;
        },
        "count");
    // A run may add less than the limit: the second one passes it.
    ASSERT_TRUE(Engine->executeCode("function onFrame() { count(); }\n"
                                    "var kept = []; for (var i = 0; i < 6; ++i) kept.push(new Float64Array(100000));"));
    Log.Lines.clear();
    EXPECT_FALSE(Engine->executeCode("for (;;) kept.push(new Float64Array(100000));"));
    ASSERT_FALSE(Log.Lines.empty());
    EXPECT_EQ(Log.Lines.back(), "Scripts stopped: they keep more than 8 MB after a collection; no script runs again");
    Log.Lines.clear();
    runs = 0;
    EXPECT_FALSE(Engine->callFunction("onFrame"));
    EXPECT_FALSE(Engine->executeCode("count();"));
    EXPECT_EQ(runs, 0u);
    EXPECT_TRUE(Log.Lines.empty());
}

// Ways in which a frame handler makes a function of about 100 KB of source from frame number n.
struct SCompiledFunction
{
    const c8* Name;
    const c8* Make;
};

const SCompiledFunction CompiledFunctions[] = {
    {"new Function", "new Function(body(n))"},
    {"inner function never called", "new Function('function inner() {' + body(n) + '} return inner;')()"},
    {"closure made by eval", "eval('(function () { return function () {' + body(n) + '}; })')()"},
};

// An engine of its own, given the body and the frame handler that does what is given with the
// function it makes.
CTestScriptEngine* compilingEngine(TarnwickDevice* device, const SCompiledFunction& function, const c8* keeping)
{
    CTestScriptEngine* engine = new CTestScriptEngine(device, false);
    const std::string script = std::string(CompiledFunctionBody) + "var kept = [], last;\n" +
                               "function onFrame(n) { " + keeping + "(" + function.Make + "); }";
    EXPECT_TRUE(engine->executeCode(script.c_str())) << function.Name;
    return engine;
}

// Sources and compiled scripts that the scripts keep count towards the limit: a document that
// keeps a function of 100 KB every frame is stopped, with one line, once it keeps about 8 MB,
// however short each frame's run is.
TEST_F(ScriptTest, FunctionsThatScriptsKeepCountTowardsTheLimit)
{
    const int Frames = 400;
    for (const SCompiledFunction& function : CompiledFunctions) {
        SCOPED_TRACE(function.Name);
        CTestScriptEngine* engine = compilingEngine(Device, function, "kept.push");
        engine->setRunTimeBudget(GenerousBudget);
        Log.Lines.clear();
        int frame = 0;
        while (frame < Frames && engine->callFunction("onFrame", frame))
            ++frame;
        EXPECT_GT(frame, 20) << "stopped before the scripts kept 2 MB";
        EXPECT_LT(frame, Frames) << "not stopped";
        EXPECT_EQ(Log.Lines,
                  std::vector<std::string>{"Scripts stopped: they keep more than 8 MB after a collection; no script runs again"});
        EXPECT_FALSE(engine->executeCode("1"));
        engine->drop();
    }
}

// What a compile allocates goes with the functions it made: a document that makes a function
// of 100 KB every frame and keeps only the last one plays on.
TEST_F(ScriptTest, FunctionsMadeAndDroppedEveryFrameAreNotKept)
{
    for (const SCompiledFunction& function : CompiledFunctions) {
        SCOPED_TRACE(function.Name);
        CTestScriptEngine* engine = compilingEngine(Device, function, "last = ");
        engine->setRunTimeBudget(GenerousBudget);
        Log.Lines.clear();
        for (int frame = 0; frame < 200; ++frame)
            ASSERT_TRUE(engine->callFunction("onFrame", frame)) << frame;
        EXPECT_TRUE(Log.Lines.empty()) << ::testing::PrintToString(Log.Lines);
        engine->drop();
    }
}

// Stops the run going for its memory, then again for its time, and sends a late time stop of
// the run before.
s32 stopThreeTimes(IScriptEngine*)
{
    const u64 run = CScriptContext::currentRun();
    CScriptContext::stop(run, ESS_MEMORY);
    CScriptContext::stop(run, ESS_TIME);
    CScriptContext::stop(run - 1, ESS_TIME);
    return 0;
}

// A stop of the run before, arriving late.
s32 stopTheRunBefore(IScriptEngine*)
{
    CScriptContext::stop(CScriptContext::currentRun() - 1, ESS_TIME);
    return 0;
}

TEST_F(ScriptTest, AStopKeepsItsFirstCauseAndALateStopOfAnEndedRunChangesNothing)
{
    Engine->registerFunction(stopThreeTimes, "stopThreeTimes");
    Engine->registerFunction(stopTheRunBefore, "stopTheRunBefore");
    EXPECT_FALSE(Engine->executeCode("stopThreeTimes(); var before = 1;"));
    EXPECT_EQ(CScriptContext::stopCause(), ESS_NONE) << "a stop ends with its run";
    EXPECT_EQ(Log.Lines, (std::vector<std::string>{"<no filename>:0:uncaught exception: out of memory\n", "null\n"}))
        << "a memory stop is reported as one for memory, not for time";
    EXPECT_TRUE(holds("typeof before === 'undefined'"));
    EXPECT_TRUE(Engine->executeCode("stopTheRunBefore(); var after = 1;"));
    EXPECT_TRUE(holds("after === 1"));
}

// How often readArguments ran.
int ArgumentReads = 0;

// Reads its arguments the way natives do, through the argument list and in place.
s32 readArguments(IScriptEngine* engine)
{
    ++ArgumentReads;
    CNativeArguments arguments(engine);
    arguments.vector(0);
    arguments.number(0);
    return 0;
}

// A stop, for time or for memory, ends the run wherever it is noticed: in a getter or a
// conversion that a native's argument runs, also when the script would catch the error.
TEST_F(ScriptTest, StopsInsideArgumentsEndTheRun)
{
    const std::string grow = "var k = []; for (;;) k.push(new Float64Array(100000));";
    const std::string spin = "for (;;) {}";
    const std::string outOfMemory = "script:1:uncaught exception: out of memory\n";
    const std::string overTime = "Script stopped: it ran longer than 20 ms; it is not run again";
    // The code, and the first log line it must write.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"readArguments({get x() {" + grow + "}});", outOfMemory},
        {"try { readArguments({get x() {" + grow + "}}); } catch (e) {}", outOfMemory},
        {"readArguments({x: {valueOf() {" + grow + "}}});", outOfMemory},
        {"readArguments({get x() {" + spin + "}});", overTime},
        {"try { readArguments({x: {valueOf() {" + spin + "}}}); } catch (e) {}", overTime},
        // The script catches the error; the stop holds all the same, and its error is logged
        // when the run ends. Inside a function, so that what it grew is garbage by then.
        {"(function() { try {" + grow + "} catch (e) {}\n" + spin + "})();",
         "<no filename>:0:uncaught exception: out of memory\n"},
    };
    Engine->registerFunction(readArguments, "readArguments");
    for (const auto& c : cases) {
        Engine->setRunTimeBudget(c.second == overTime ? 20 : GenerousBudget);
        Log.Lines.clear();
        ArgumentReads = 0;
        EXPECT_FALSE(Engine->executeCode((c.first + "\nvar after = 1;").c_str())) << c.first;
        EXPECT_EQ(ArgumentReads, 0) << "a native whose arguments stopped the run ran: " << c.first;
        EXPECT_EQ(Log.Lines.empty() ? "" : asProcessorStops(Log.Lines)[0], c.second) << c.first;
        Engine->setRunTimeBudget(GenerousBudget);
        EXPECT_TRUE(holds("typeof after === 'undefined'")) << c.first;
    }
}

// The texts whose undos remember() registered have been undone, in this order.
std::vector<std::string> Undone;

s32 remember(IScriptEngine* engine)
{
    const std::string text = engine->getArgumentText(0).c_str();
    engine->undoIfRunStops([text] { Undone.push_back(text); });
    return 0;
}

// What natives did for a run is undone, newest first, when the run ends stopped, for its time
// or its memory, also from a run nested in it; a run that ends otherwise keeps it.
TEST_F(ScriptTest, AStoppedRunHasWhatItsNativesDidUndone)
{
    const std::string grow = "(function () { var k = []; for (;;) k.push(new Float64Array(100000)); })();";
    // Only the endless run gets the short budget: on a loaded machine even a short script may
    // take longer than 20 ms.
    const struct
    {
        std::string Code;
        u32 Budget;
        std::vector<std::string> Undone;
    } cases[] = {
        {"remember('a'); remember('b'); for (;;) {}", 20, {"b", "a"}},
        {"remember('c'); runInside('remember(\\'d\\')'); " + grow, GenerousBudget, {"d", "c"}},
        {"remember('e'); throw new Error('failed');", GenerousBudget, {}},
        {"remember('f');", GenerousBudget, {}},
    };
    Engine->registerFunction(remember, "remember");
    Engine->registerFunction(
        [](IScriptEngine* engine) -> s32 {
            engine->executeCode(engine->getArgumentText(0).c_str());
            return 0;
        },
        "runInside");
    for (const auto& c : cases) {
        Undone.clear();
        Engine->setRunTimeBudget(c.Budget);
        Engine->executeCode(c.Code.c_str());
        EXPECT_EQ(Undone, c.Undone) << c.Code;
    }
    Engine->setRunTimeBudget(20);
    Undone.clear();
    Engine->undoIfRunStops([] { Undone.push_back("outside"); });
    EXPECT_FALSE(Engine->executeCode("for (;;) {}"));
    EXPECT_TRUE(Undone.empty()) << "an undo given outside a run is kept";
}

// The repeats that the count lines of the line add up to: each counts the repeats since the
// one before, and a busy machine may take longer than the quiet time and count them in more
// than one line.
int countedRepeats(const std::vector<std::string>& lines, const std::string& line)
{
    const bool endsLine = !line.empty() && line.back() == '\n';
    const std::string format = line.substr(0, line.size() - (endsLine ? 1 : 0)) + " (repeated %d more time";
    int repeats = 0;
    for (const std::string& logged : lines) {
        int count = 0;
        if (std::sscanf(logged.c_str(), format.c_str(), &count) == 1)
            repeats += count;
    }
    return repeats;
}

// A handler that fails at every frame logs its line once and its repeats later as a count, at
// the latest when the engine goes; another handler failing alike logs its own line. A run
// stopped for its memory fails so also where the script catches the error.
TEST_F(ScriptTest, AHandlerFailingEveryFrameLogsItsLineOnceAndItsCountLater)
{
    struct SFailure
    {
        const char* Body;
        std::string Line;
        int Frames;
    };
    const SFailure failures[] = {
        {"throw new Error('again');", "script:1:Error: again\n", 300},
        // A handler stopped for its memory twice in a row is not called again.
        {"try { var k = []; for (;;) k.push(new Float64Array(100000)); } catch (e) {} for (;;) {}",
         "<no filename>:0:uncaught exception: out of memory\n", 2},
    };
    for (const SFailure& failure : failures) {
        SCOPED_TRACE(failure.Body);
        Log.Lines.clear();
        CTestScriptEngine* engine = new CTestScriptEngine(Device, false);
        const std::string handlers = std::string("function onFrame() {") + failure.Body + "} function onKey(key) {" +
                                     failure.Body + "}";
        ASSERT_TRUE(engine->executeCode(handlers.c_str()));
        for (int frame = 0; frame < failure.Frames; ++frame)
            engine->callFunction("onFrame");
        engine->callFunction("onKey", 1);
        engine->drop();
        ASSERT_GE(Log.Lines.size(), 3u);
        EXPECT_EQ(Log.Lines[0], failure.Line);
        EXPECT_EQ(std::count(Log.Lines.begin(), Log.Lines.end(), failure.Line), 2) << "one line each handler";
        EXPECT_EQ(countedRepeats(Log.Lines, failure.Line), failure.Frames - 1);
        EXPECT_LE(Log.Lines.size(), 10u);
    }
}

// Natives' messages go through the same filter: messages that repeat in turn, many times a
// frame, are each logged once and their repeats counted.
TEST_F(ScriptTest, NativesMessagesRepeatingInTurnAreLoggedOnceAndCountedLater)
{
    const std::vector<std::string> messages = {"Could not get child, provided index is invalid.",
                                               "Property does not exist: nothing"};
    ASSERT_TRUE(Engine->executeCode("function onFrame() { var root = vqbGetRootSceneNode();"
                                    " for (var i = 0; i < 20; ++i) {"
                                    " vqbGetChildSceneNode(root, 99); vqbGetSceneNodeProperty(root, 'nothing'); } }"));
    const int frames = 100;
    for (int frame = 0; frame < frames; ++frame)
        Engine->callFunction("onFrame");
    Engine->drop();
    Engine = new CTestScriptEngine(Device, false);
    ASSERT_GE(Log.Lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(Log.Lines.begin(), Log.Lines.begin() + 2), messages);
    for (const std::string& message : messages) {
        EXPECT_EQ(std::count(Log.Lines.begin(), Log.Lines.end(), message), 1) << message;
        EXPECT_EQ(countedRepeats(Log.Lines, message), frames * 20 - 1) << message;
    }
    EXPECT_LE(Log.Lines.size(), 10u);

    // A message is cut as the scripts' own lines are, so the lines the filter keeps stay short.
    const std::vector<std::string> cut = logOf("vqbGetSceneNodeProperty(vqbGetRootSceneNode(), 'x'.repeat(5000));");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0], "Property does not exist: " + std::string(2047 - 25, 'x'));
}

// Kept reachable so that the leak check of a process that leaves from inside a run does not
// count it.
CTestScriptEngine* EngineLeftRunning = nullptr;

// Leaves the program from inside a run, after filling the heap so that the context takes a
// while to go, while the watchdog keeps asking for interrupts. The budget is far beyond the
// filling's time on a busy machine, and the filling keeps well within the scripts' memory
// however late the library's helper threads free, so the run reaches its end.
void exitInsideARun()
{
    EngineLeftRunning = new CTestScriptEngine(nullptr, false);
    EngineLeftRunning->setRunTimeBudget(60000);
    EngineLeftRunning->registerFunction([](IScriptEngine*) -> s32 { std::exit(0); }, "exitNow");
    EngineLeftRunning->executeCode("var junk = [];\n"
                                   "for (var i = 0; i < 40000; ++i) junk.push({i: i, text: 'x' + i});\n"
                                   "exitNow();");
}

// The watchdog ends before the context goes; the sanitizers see any touch of a freed one.
TEST(ScriptShutdown, LeavingDuringARunEndsTheWatchdogFirst)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitInsideARun(), ::testing::ExitedWithCode(0), "");
}

// Ends the process's script runs from inside a native that then blocks for a minute, as one
// waiting on a slow file might; exits through the blocked-run handler with 3.
void blockAfterTheEnd()
{
    setBlockedScriptRunHandler([] { std::_Exit(3); });
    CTestScriptEngine* engine = new CTestScriptEngine(nullptr, false);
    engine->registerFunction(
        [](IScriptEngine*) -> s32 {
            endScriptRuns();
            std::this_thread::sleep_for(std::chrono::minutes(1));
            return 0;
        },
        "block");
    engine->executeCode("block();");
    std::_Exit(0);
}

TEST(ScriptShutdown, RunThatANativeHoldsAfterTheEndHasTheBlockedRunHandlerCalled)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(blockAfterTheEnd(), ::testing::ExitedWithCode(3), "");
}

// Ends the process's script runs from inside one that would spin for a minute, then starts
// another such run; exits with 0 when both stopped, and not for their time.
void spinAfterTheEnd()
{
    CLogRecorder log;
    SDeviceCreationParameters params;
    params.DriverType = video::DRIVER_NULL;
    params.EventReceiver = &log;
    TarnwickDevice* device = createDevice(params);
    CTestScriptEngine* engine = new CTestScriptEngine(device, false);
    engine->setRunTimeBudget(GenerousBudget);
    engine->registerFunction(
        [](IScriptEngine*) -> s32 {
            endScriptRuns();
            return 0;
        },
        "endScriptRuns");
    const bool first = engine->executeCode("endScriptRuns(); for (;;) {}");
    const bool later = engine->executeCode("for (;;) {}");
    engine->drop();
    device->drop();
    const bool timeStop = std::any_of(log.Lines.begin(), log.Lines.end(),
                                      [](const std::string& line) { return line.find("Script stopped") == 0; });
    std::exit(first || later || timeStop ? 1 : 0);
}

// In a process of its own: the end holds for the rest of the process.
TEST(ScriptShutdown, AnEndingProcessStopsTheRunGoingAndEveryLaterOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(spinAfterTheEnd(), ::testing::ExitedWithCode(0), "");
}

TEST(ScriptFuzzSeeds, RunWithoutHarm)
{
    for (const std::vector<std::uint8_t>& seed : readSeedCorpus("script"))
        tarn::fuzz::fuzzScriptEngine(seed.data(), seed.size());
}

} // namespace
