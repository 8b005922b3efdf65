// Running script text and files, calling script functions, registering natives, and how
// results and errors reach the log.
#include "tests/player/script/scriptTestSupport.h"

#include "engine/io/CMemoryReadFile.h"
#include "engine/scene/ISceneManager.h"
#include "player/script/CNativeArguments.h"

#include <cstring>
#include <fstream>

using namespace tarn;
using namespace tarn::test;

namespace {

s32 answerOne(IScriptEngine* engine)
{
    engine->returnInt(1);
    return 0;
}

s32 answerTwo(IScriptEngine* engine)
{
    engine->returnInt(2);
    return 0;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Claims more bytes than it delivers.
class CShortReadFile : public io::IReadFile
{
public:
    s32 read(void* buffer, u32 sizeToRead) override
    {
        const u32 delivered = sizeToRead / 2;
        std::memset(buffer, ' ', delivered);
        return static_cast<s32>(delivered);
    }
    bool seek(s32, bool) override { return true; }
    s32 getSize() const override { return 10; }
    s32 getPos() const override { return 0; }
    const c8* getFileName() const override { return "short.js"; }
};

class ScriptPrinting : public ScriptTest
{
protected:
    ScriptPrinting()
    {
        Engine->drop();
        Engine = new CTestScriptEngine(Device, true);
        Log.Lines.clear();
    }
};

TEST_F(ScriptTest, ResultsAreLoggedOnlyWhenPrinting)
{
    EXPECT_TRUE(Engine->executeCode("1 + 1"));
    EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(ScriptPrinting, ResultIsLoggedAsTextAndUndefinedIsNot)
{
    EXPECT_TRUE(Engine->executeCode("1 + 1"));
    EXPECT_TRUE(Engine->executeCode("var unprinted = 3;"));
    EXPECT_EQ(Log.Lines, std::vector<std::string>{"2\n"});
}

TEST_F(ScriptPrinting, BuiltInScriptPrintsItsLastValue)
{
    // The construction of this fixture's engine printed the built-in script's last value,
    // the vector's toString function, before the log was cleared; build one more.
    (new CTestScriptEngine(Device, true))->drop();
    ASSERT_EQ(Log.Lines.size(), 1u);
    EXPECT_TRUE(startsWith(Log.Lines[0], "function"));
}

TEST_F(ScriptTest, ErrorsLogFileLineAndMessageThenNull)
{
    struct SCase
    {
        const c8* Code;
        const c8* Prefix;
    } cases[] = {
        {"var a = 1;\nvar b = 2;\nvar c = ;", "script:3:"},
        {"var a = 1;\n\nthrow new Error('broken');", "script:3:"},
        {"\n\nthrow 5;", "script:3:"},
        {"undefinedFunction();", "script:1:"},
    };
    for (const SCase& c : cases) {
        Log.Lines.clear();
        EXPECT_FALSE(Engine->executeCode(c.Code)) << c.Code;
        ASSERT_EQ(Log.Lines.size(), 2u) << c.Code;
        EXPECT_TRUE(startsWith(Log.Lines[0], c.Prefix)) << Log.Lines[0];
        EXPECT_GT(Log.Lines[0].size(), std::strlen(c.Prefix) + 1) << "a message follows";
        EXPECT_EQ(Log.Lines[0].back(), '\n');
        EXPECT_EQ(Log.Lines[1], "null\n");
    }
}

TEST_F(ScriptTest, OldLanguageFormsAreSyntaxErrors)
{
    const c8* forms[] = {
        "var square = function(x) x * x;",        // expression closure
        "for each (var v in [1, 2]) {}",          // for each
        "let (x = 1) { x; }",                     // let block
        "var y = let (x = 1) x + 1;",             // let expression
        "function counter() { yield 1; }",        // legacy generator
        "var squares = [x * x for (x of [1, 2])];", // array comprehension
        "var doc = <doc><item/></doc>;",          // XML literal
    };
    for (const c8* form : forms) {
        Log.Lines.clear();
        EXPECT_FALSE(Engine->executeCode(form)) << form;
        ASSERT_EQ(Log.Lines.size(), 2u) << form;
        EXPECT_TRUE(startsWith(Log.Lines[0], "script:1:")) << Log.Lines[0];
        EXPECT_EQ(Log.Lines[1], "null\n");
    }
}

TEST_F(ScriptTest, WarningsAreLoggedAndTheRunGoesOn)
{
    // The library warns about an asm.js module it cannot compile and runs it as plain script.
    EXPECT_TRUE(Engine->executeCode("var a = 1;\nfunction module() { 'use asm'; return 0; }"));
    ASSERT_EQ(Log.Lines.size(), 1u);
    EXPECT_TRUE(startsWith(Log.Lines[0], "script:2:")) << Log.Lines[0];
}

TEST_F(ScriptTest, FileRunsUnderItsOwnName)
{
    static const c8 text[] = "var fromFile = 7;\nthrow new Error('in file');";
    io::IReadFile* file = new io::CMemoryReadFile(text, sizeof(text) - 1, "level.js", false);
    EXPECT_FALSE(Engine->executeFile(file));
    file->drop();
    ASSERT_FALSE(Log.Lines.empty());
    EXPECT_TRUE(startsWith(Log.Lines[0], "level.js:2:")) << Log.Lines[0];
    EXPECT_TRUE(holds("fromFile === 7"));
}

TEST_F(ScriptTest, FileThatCannotBeReadFullyDoesNotRun)
{
    CShortReadFile* shortFile = new CShortReadFile;
    EXPECT_FALSE(Engine->executeFile(shortFile));
    shortFile->drop();
    EXPECT_FALSE(Engine->executeFile(static_cast<io::IReadFile*>(nullptr)));
    EXPECT_FALSE(Engine->executeFile("no such script.js"));
    EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(ScriptTest, FileIsOpenedByName)
{
    const c8* fileName = "scriptEngineTestFile.js";
    std::ofstream(fileName) << "var opened = 'yes';";
    EXPECT_TRUE(Engine->executeFile(fileName));
    EXPECT_TRUE(holds("opened === 'yes'"));
    std::remove(fileName);
}

TEST_F(ScriptTest, CallFunctionPassesItsNumberIntact)
{
    ASSERT_TRUE(Engine->executeCode("var got = [];\n"
                                    "function handler(value) { got.push(value); }\n"
                                    "function idle() { got.push('idle'); }"));
    EXPECT_TRUE(Engine->callFunction("handler", 2000000000));
    EXPECT_TRUE(Engine->callFunction("handler", -2147483647 - 1));
    EXPECT_TRUE(Engine->callFunction("handler", 7));
    EXPECT_TRUE(Engine->callFunction("idle"));
    EXPECT_TRUE(holds("got.join() === '2000000000,-2147483648,7,idle'"));
}

TEST_F(ScriptTest, CallOfUnknownOrFailingFunctionIsFalseAndLogged)
{
    ASSERT_TRUE(Engine->executeCode("var notAFunction = 3;\nfunction fails() { throw new Error('no'); }"));
    struct SCase
    {
        const c8* Name;
        const c8* Prefix;
    } cases[] = {
        // The library reports a missing function outside any script line.
        {"missing", "<no filename>:0:"},
        {"notAFunction", "<no filename>:0:"},
        {"fails", "script:2:"},
    };
    // The second call's line repeats the first: it is counted, not logged again.
    for (const SCase& c : cases) {
        Log.Lines.clear();
        EXPECT_FALSE(Engine->callFunction(c.Name)) << c.Name;
        EXPECT_FALSE(Engine->callFunction(c.Name, 1)) << c.Name;
        ASSERT_EQ(Log.Lines.size(), 1u) << c.Name;
        EXPECT_TRUE(startsWith(Log.Lines[0], c.Prefix)) << Log.Lines[0];
    }
    EXPECT_FALSE(Engine->callFunction(nullptr));
}

TEST_F(ScriptTest, LaterRegistrationWinsAlsoAfterCollection)
{
    EXPECT_TRUE(Engine->registerFunction(answerOne, "answer", 0, 0));
    EXPECT_TRUE(holds("answer() === 1"));
    ASSERT_TRUE(Engine->executeCode("var first = answer;"));
    Engine->registerFunction(answerTwo, "answer");
    EXPECT_TRUE(holds("answer() === 2"));
    Engine->collectGarbage();
    // A function object kept from before answers with its own native.
    EXPECT_TRUE(holds("answer() === 2 && first() === 1"));
    // Natives are found however they are called.
    EXPECT_TRUE(holds("({ method: answer }).method() === 2 && answer.call(null) === 2"));
}

// The library compiles code that calls natives often: there each function still answers with
// its own native, also when one call site calls several, and with object arguments and
// vector results.
TEST_F(ScriptTest, NativesAnswerAlikeFromCompiledLoops)
{
    Engine->registerFunction(answerOne, "one");
    Engine->registerFunction(answerTwo, "two");
    Engine->registerFunction(
        [](IScriptEngine* engine) -> s32 {
            const core::vector3df vector = CNativeArguments(engine).vector(0);
            engine->returnVector3d(vector.X * 2, vector.Y * 2, vector.Z * 2);
            return 0;
        },
        "doubled");
    EXPECT_TRUE(holds("(function() {\n"
                      "    var natives = [one, two], sum = 0;\n"
                      "    for (var i = 0; i < 20000; ++i) sum += natives[i % 2]() + one();\n"
                      "    for (var i = 0; i < 1000; ++i) if (doubled({x: i, y: 1, z: -1}).x !== 2 * i) return false;\n"
                      "    return sum === 50000;\n"
                      "})()"));
}

TEST_F(ScriptTest, NativeWithoutResultGivesUndefined)
{
    Engine->registerFunction([](IScriptEngine*) -> s32 { return 0; }, "nothing");
    EXPECT_TRUE(holds("nothing() === undefined"));
}

TEST_F(ScriptTest, NativeCanRunScriptThatCallsNatives)
{
    // However the outer native comes to run script that calls a native, the inner call has its
    // own record and the outer native then still answers its own call.
    Engine->registerFunction(answerTwo, "inner");
    ASSERT_TRUE(Engine->executeCode("function callInner() { innerResult = inner(); }\n"
                                    "var getterCallsInner = { get x() { callInner(); return 1; } };"));
    const struct SCase
    {
        const c8* Through;
        ScriptNativeFunction Outer;
    } cases[] = {
        {"a script",
         [](IScriptEngine* engine) -> s32 {
             engine->executeCode("callInner();");
             engine->returnString("outer");
             return 0;
         }},
        {"a function",
         [](IScriptEngine* engine) -> s32 {
             engine->callFunction("callInner");
             engine->returnString("outer");
             return 0;
         }},
        {"a vector result",
         [](IScriptEngine* engine) -> s32 {
             engine->returnVector3d(1, 2, 3);
             engine->returnString("outer");
             return 0;
         }},
        {"an argument's getter",
         [](IScriptEngine* engine) -> s32 {
             engine->getArguments()->drop();
             engine->returnString("outer");
             return 0;
         }},
    };
    ASSERT_TRUE(Engine->executeCode("var plainVector = vector3d;"));
    for (const SCase& c : cases) {
        Engine->registerFunction(c.Outer, "outer");
        ASSERT_TRUE(Engine->executeCode("innerResult = 0;"
                                        "vector3d = function() { callInner(); };"));
        EXPECT_TRUE(holds("outer(getterCallsInner) === 'outer' && innerResult === 2")) << c.Through;
        ASSERT_TRUE(Engine->executeCode("vector3d = plainVector;"));
    }
}

TEST_F(ScriptTest, SceneManagerIsTheDevicesUntilOneIsSet)
{
    ASSERT_NE(Device, nullptr);
    scene::ISceneManager* own = Device->getSceneManager();
    EXPECT_EQ(Engine->getSceneManager(), own);
    scene::ISceneManager* other = own->createNewSceneManager();
    const s32 references = other->getReferenceCount();
    Engine->setSceneManager(other);
    EXPECT_EQ(Engine->getSceneManager(), other);
    EXPECT_EQ(other->getReferenceCount(), references + 1);
    Engine->setSceneManager(nullptr);
    EXPECT_EQ(other->getReferenceCount(), references);
    EXPECT_EQ(Engine->getSceneManager(), own);
    other->drop();
}

TEST_F(ScriptTest, EnginesCallTheirOwnNatives)
{
    CTestScriptEngine* second = new CTestScriptEngine(Device, false);
    second->registerFunction(answerOne, "unused");
    second->registerFunction(answerTwo, "answer");
    Engine->registerFunction(answerOne, "answer");
    EXPECT_TRUE(holds("answer() === 1"));
    EXPECT_TRUE(second->executeCode("if (answer() !== 2 || unused() !== 1) throw 0;"));
    second->drop();
    EXPECT_TRUE(holds("answer() === 1"));
}

TEST_F(ScriptTest, EnginesKeepTheirOwnGlobals)
{
    CTestScriptEngine* second = new CTestScriptEngine(Device, false);
    ASSERT_TRUE(Engine->executeCode("var mine = 1;"));
    EXPECT_TRUE(second->executeCode("if (typeof mine !== 'undefined') throw 0;"));
    second->drop();
    EXPECT_TRUE(holds("mine === 1"));
}

} // namespace
