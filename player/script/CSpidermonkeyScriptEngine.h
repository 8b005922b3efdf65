// The script engine over SpiderMonkey. Each engine has a global object of its own in the
// process's one script context (CScriptContext). Every registered name is bound to one
// library-level function, the trampoline, which calls the native and engine of the binding
// that the called function object keeps. Script text and script strings are single-byte (Latin-1) text.
//
// Without a context or a global (the library could not start, or the engine lives on a
// thread other than the first engine's) every operation fails: false, no result, an empty
// argument list.
#ifndef TARN_PLAYER_SCRIPT_C_SPIDERMONKEY_SCRIPT_ENGINE_H
#define TARN_PLAYER_SCRIPT_C_SPIDERMONKEY_SCRIPT_ENGINE_H

#include "engine/core/tarnArray.h"
#include "engine/core/vector3d.h"
#include "player/memory/CDocumentMemory.h"
#include "player/script/CRepeatedLineFilter.h"
#include "player/script/CScriptContext.h"
#include "player/script/IScriptEngine.h"

#include <js/CallArgs.h>
#include <js/TypeDecls.h>
#include <jsfriendapi.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

class JS_PUBLIC_API JSTracer;
class JSErrorReport;

namespace JS {
class HandleValueArray;
} // namespace JS

namespace wavrel {
class ISoundEngine;
} // namespace wavrel

namespace tarn {

class CSpidermonkeyScriptEngine : public IScriptEngine
{
public:
    // The device is kept without a reference; the sound engine (may be null) is grabbed.
    // flag is not read. With registerNatives the built-in vector3d script runs.
    CSpidermonkeyScriptEngine(TarnwickDevice* device, wavrel::ISoundEngine* soundEngine, bool flag,
                              bool registerNatives, bool printResults);
    ~CSpidermonkeyScriptEngine() override;

    void setSceneManager(scene::ISceneManager* sceneManager) override;
    scene::ISceneManager* getSceneManager() override;
    TarnwickDevice* getDevice() override;
    bool reserved(void* first, void* second) override;
    bool executeCode(const c8* code) override;
    bool executeFile(io::IReadFile* file) override;
    bool executeFile(const c8* fileName) override;
    bool callFunction(const c8* name) override;
    void registerFunction(ScriptNativeFunction native, const c8* name) override;
    io::IAttributes* getArguments() override;
    void returnVector3d(f32 x, f32 y, f32 z) override;
    void returnInt(s32 value) override;
    void returnBool(bool value) override;
    void returnString(const wchar_t* text) override;
    void returnString(const c8* text) override;
    void returnFloat(f32 value) override;
    void returnSceneNode(scene::ISceneNode* node) override;
    bool callFunction(const c8* name, s32 value) override;
    bool registerFunction(ScriptNativeFunction native, const c8* name, u32 reservedFirst,
                          u32 reservedSecond) override;
    u32 getArgumentCount() override;
    SScriptArgument getArgument(u32 index) override;
    core::stringc getArgumentText(u32 index) override;
    void undoIfRunStops(std::function<void()> undo) override;
    CDocumentMemory& getDocumentMemory() override { return Memory; }
    void failCall(const c8* message) override;
    // Through the filter of repeated lines, the source being what the run going ran; a text
    // longer than the engine's line buffer is cut as its own lines are.
    void logLine(const c8* text) override;
    // The text is written straight into memory of the script library, which the string then
    // owns: it is held once, and counted as the scripts' own.
    void returnText(u32 maxLength, const std::function<s32(c8* text)>& write) override;

    // The sound engine given at construction, or null; no reference for the caller.
    wavrel::ISoundEngine* getSoundEngine() { return SoundEngine; }

    // A top-level run (script, file or function call) that takes longer is interrupted and
    // fails; a function name, the function it led to or a script text so stopped, or stopped
    // for its memory twice in a row, is not run again. Three seconds unless set. After a run
    // stopped for its memory, when a collection leaves the scripts' memory above the limit, no
    // script of the engine runs again.
    void setRunTimeBudget(u32 milliseconds) { RunTimeBudget = milliseconds; }

protected:
    // The construction steps that a test can make fail.
    enum E_CREATION_STEP
    {
        ECS_NONE,
        ECS_CONTEXT,
        ECS_GLOBAL,
        ECS_STANDARD_CLASSES
    };

    CSpidermonkeyScriptEngine(TarnwickDevice* device, wavrel::ISoundEngine* soundEngine, bool registerNatives,
                              bool printResults, E_CREATION_STEP failingStep);

    JSContext* getContext() { return Context; }

    // The jit information of a native's function object: a static method that may fail,
    // returns any value and may change anything, which the library calls as any native.
    static JSJitInfo nativeInformation(JSNative native);

private:
    // An object argument other than a node handle, read before the native started: its x, y
    // and z, or, when they could not be read, none (the argument is then int 0).
    struct SObjectArgument
    {
        u32 Index;
        bool Read;
        core::vector3df Vector;
    };

    // The values of a native call where the library keeps them: the called function, which
    // the result replaces, the this value, then the arguments. A view as the library's call
    // arguments give, without their check whether the call constructs, which natives do not
    // look at.
    class CCallValues
    {
    public:
        CCallValues(u32 count, JS::Value* values) : Count(count), Values(values) {}
        u32 length() const { return Count; }
        JS::Handle<JS::Value> operator[](u32 index) const
        {
            return JS::Handle<JS::Value>::fromMarkedLocation(&Values[2 + index]);
        }
        JS::MutableHandle<JS::Value> rval() const { return JS::MutableHandle<JS::Value>::fromMarkedLocation(Values); }

    private:
        u32 Count;
        JS::Value* Values;
    };

    // A native call: its values (arguments and result), its object arguments read before the
    // native started, whose getters may run script (in the order of their indexes, kept by
    // the caller), what it answers and the vector result that is built after it returns.
    struct SNativeCall
    {
        // The result value, the vector, or the script error that failCall made pending. Eight
        // bytes, stored on their own: it is read back right after every native, and a load from
        // inside a wider store may wait for that store.
        enum E_RESULT : u64
        {
            ER_VALUE,
            ER_VECTOR,
            ER_FAILED
        };

        explicit SNativeCall(const CCallValues& values) : Values(values) {}

        CCallValues Values;
        // The object arguments read before the native started; null without object arguments.
        const std::vector<SObjectArgument>* Objects = nullptr;
        E_RESULT Result = ER_VALUE;
        // Set with ER_VECTOR.
        f32 Vector[3];
    };

    // A stretch of an engine method that uses the library. As the library may run script
    // that calls natives of this engine, which leave no call in progress behind, it puts back
    // the native call that was in progress when it began.
    class CLibraryUse
    {
    public:
        explicit CLibraryUse(CSpidermonkeyScriptEngine& engine) : Engine(engine), Call(engine.Call) {}
        ~CLibraryUse() { Engine.Call = Call; }
        CLibraryUse(const CLibraryUse&) = delete;
        CLibraryUse& operator=(const CLibraryUse&) = delete;

    private:
        CSpidermonkeyScriptEngine& Engine;
        SNativeCall* Call;
    };

    // What a run ran, the source of its log lines, while it goes: a run nested in another
    // has its own.
    class CRunSource
    {
    public:
        CRunSource(CSpidermonkeyScriptEngine& engine, const c8* source) : Engine(engine), Outer(engine.RunSource)
        {
            engine.RunSource = source;
        }
        ~CRunSource() { Engine.RunSource = Outer; }
        CRunSource(const CRunSource&) = delete;
        CRunSource& operator=(const CRunSource&) = delete;

    private:
        CSpidermonkeyScriptEngine& Engine;
        const c8* Outer;
    };

    // What the function object of a registered native leads to, in registration order; a
    // name registered again adds a binding and the earlier one stays. The function object
    // keeps its binding as its jit information, which the trampoline reads inline.
    struct SNativeBinding
    {
        SNativeBinding(ScriptNativeFunction native, CSpidermonkeyScriptEngine* engine);

        JSJitInfo Info;
        ScriptNativeFunction Native;
        CSpidermonkeyScriptEngine* Engine;
    };

    bool isReady() const { return Context && Global; }
    // Whether a native call is in progress that has not failed.
    bool isAnswering() const { return Call && Call->Result != SNativeCall::ER_FAILED; }
    bool createGlobal(E_CREATION_STEP failingStep);
    JSScript* compileLatin1(const c8* code, const c8* fileName, u32 line);
    bool evaluate(const c8* code, const c8* fileName);
    bool callGlobalFunction(const c8* name, const JS::HandleValueArray& arguments);
    bool isStoppedFunction(JS::Handle<JS::Value> function) const;
    // Runs the promise jobs as the outermost run ends, inside it, and reports the rejections
    // that no handler took by then; a stopped run's are dropped.
    void settlePromises();
    // Reports the promise's rejection as an uncaught exception of its realm's engine.
    void reportRejection(JS::Handle<JSObject*> promise);
    // For a promise job that failed: its error, reported by its realm's engine.
    static void reportJobFailure(JSContext* context);
    // Ends a timed run: why it was stopped. A run stopped for its memory that the collection
    // after it cannot undo stops every later run, with one log line. The counts of repeated
    // lines that are due are logged.
    E_SCRIPT_STOP endRun();
    // Whether the run's stop keeps what it ran (a script text, a function name) from running
    // again: a stop for its time, or the second stop for its memory in a row, which memoryStopped
    // keeps count of.
    static bool stopsForGood(std::vector<std::string>& memoryStopped, const c8* ran, E_SCRIPT_STOP stop);
    void logStop(E_SCRIPT_STOP stop, const c8* consequence);
    void logResult(JS::Handle<JS::Value> result, bool succeeded);
    void writeLog(const std::string& line);
    void reportPendingException();
    // After a run that failed: its error, and the out-of-memory error of a run stopped for its
    // memory where the script caught it, once a run.
    void reportRunFailure();
    // After a library call that failed and whose failure the engine handles: clears the
    // exception, except that the error of a stop (the run ends) is reported.
    void dropFailure();
    void reportScriptError(const JSErrorReport* report, const c8* message);
    // The call's object arguments other than node handles, read in the order of their indexes
    // (their getters run).
    std::vector<SObjectArgument> readObjectArguments(const CCallValues& values);
    // The object's x, y and z (undefined counts as 0); false when one cannot be read or
    // converted.
    bool readVector(JS::Handle<JS::Value> value, core::vector3df& vector);
    // The argument list of the call in progress.
    io::IAttributes* convertArguments();
    // Adds the attribute of argument index of the call in progress.
    void addArgument(io::IAttributes* arguments, u32 index);
    // The text of that attribute.
    core::stringc attributeText(u32 index);
    // The object argument at index read before the native started; null for any other.
    const SObjectArgument* findObjectArgument(u32 index) const;
    core::stringc latin1Text(JS::Handle<JS::Value> string);
    // Answers the call with the vector: runs the script "new vector3d(x, y, z)".
    void buildVector(JS::MutableHandle<JS::Value> result, const f32 (&vector)[3]);
    // The trampoline. No script runs between the native's start and its end but what the
    // native itself runs: object arguments, whose getters may run script, are read before,
    // and a vector result is built after.
    static bool callNative(JSContext* context, unsigned argumentCount, JS::Value* values);
    // The trampoline's part for a call with object arguments: reads them, then runs the
    // native unless a getter stopped the run.
    bool runReadingObjects(ScriptNativeFunction native, SNativeCall& call);
    // Runs the native on the call, then builds its vector result; false when the run stopped.
    // What a run allocates counts for the document: while the native runs, an allocation that
    // would take the document's natives past their bound is refused, and a call refused so
    // fails, what it made unwound; a call that takes them past it otherwise (memory measured,
    // another thread's), or further past it, and leaves them there fails too.
    bool runNative(ScriptNativeFunction native, SNativeCall& call);
    // Runs the native with refusals for the bound; false when one was refused.
    bool runRefusingPastTheBound(ScriptNativeFunction native);
    // runNative's end for a call that did not answer with a value, was refused, passed the
    // bound or whose run was stopped.
    bool endUncommonCall(ScriptNativeFunction native, SNativeCall& call, bool refused);
    const c8* nameOf(ScriptNativeFunction native) const;
    static void reportWarning(JSContext* context, JSErrorReport* report);
    static void traceRoots(JSTracer* tracer, void* engine);
    static CSpidermonkeyScriptEngine* engineOf(JSContext* context);

    TarnwickDevice* Device;
    wavrel::ISoundEngine* SoundEngine;
    scene::ISceneManager* SceneManager = nullptr;
    bool PrintResults;
    // A handler failing every frame logs its line once, and later how often it came again.
    CRepeatedLineFilter LogFilter;
    // The function name or script text that the run going ran; "" outside a run.
    const c8* RunSource = "";
    JSContext* Context = nullptr;
    JSObject* Global = nullptr;
    std::deque<SNativeBinding> Natives;
    // The natives by the name each was first registered under, for their refusals.
    std::vector<std::pair<ScriptNativeFunction, std::string>> NativeNames;
    // The function names, the functions they led to and the script texts that are not run
    // again, those whose last run was stopped for its memory, and whether the memory limit
    // stopped every script.
    std::vector<std::string> StoppedNames;
    core::array<JSObject*> StoppedFunctions;
    std::vector<std::string> StoppedScripts;
    std::vector<std::string> MemoryStoppedNames;
    std::vector<std::string> MemoryStoppedScripts;
    bool AllScriptsStopped = false;
    // The run whose stop for memory has had its error logged.
    u64 MemoryStopReportedRun = 0;
    // The record of the native call in progress, kept by callNative where it runs; null
    // outside a call.
    SNativeCall* Call = nullptr;
    u32 RunTimeBudget = 3000;
    CDocumentMemory Memory;
};

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_C_SPIDERMONKEY_SCRIPT_ENGINE_H
