// The script engine's life, script runs, function calls, native registration, the
// trampoline and error reporting. The conversions of arguments and results are in
// CSpidermonkeyScriptEngineValues.cpp.
#include "player/script/CSpidermonkeyScriptEngine.h"

#include "engine/core/CAllocationOwner.h"
#include "engine/core/ILogger.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/ISceneManager.h"
#include "player/memory/libraryAllocationCap.h"
#include "player/memory/soundAllocations.h"
#include "player/script/CScriptContext.h"
#include "player/script/engineNatives.h"
#include "player/script/nativeHoldings.h"
#include "sound/ISoundEngine.h"

#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/Promise.h>
#include <js/Realm.h>
#include <js/SourceText.h>
#include <js/Warnings.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarn {

namespace {

const JSClass GlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

// The script class that every vector result is made of. Only an explicit null as first
// argument gives the zero vector; a call without arguments leaves the fields undefined.
const c8 VectorScript[] =
    "vector3d = function(_x, _y, _z) {\n"
    "    if (_x !== null) { this.x = _x; this.y = _y; this.z = _z; }\n"
    "    else { this.x = 0; this.y = 0; this.z = 0; }\n"
    "};\n"
    "vector3d.prototype.add = function(other) {\n"
    "    return new vector3d(this.x + other.x, this.y + other.y, this.z + other.z);\n"
    "};\n"
    "vector3d.prototype.substract = function(other) {\n"
    "    return new vector3d(this.x - other.x, this.y - other.y, this.z - other.z);\n"
    "};\n"
    "vector3d.prototype.getLength = function() {\n"
    "    return Math.sqrt(this.x * this.x + this.y * this.y + this.z * this.z);\n"
    "};\n"
    "vector3d.prototype.normalize = function() {\n"
    "    var length = this.getLength();\n"
    "    if (length != 0) { this.x *= 1 / length; this.y *= 1 / length; this.z *= 1 / length; }\n"
    "};\n"
    "vector3d.prototype.toString = function() {\n"
    "    return \"(\" + this.x + \", \" + this.y + \", \" + this.z + \")\";\n"
    "};\n";

// Log lines are formatted into buffers of this size; longer texts are cut.
const std::size_t LineBufferSize = 2048;

// A line repeated within this time is counted, not logged again, and the count logged this
// long after the line.
const u64 RepeatedLineQuietMilliseconds = 10000;

u64 millisecondsNow()
{
    return static_cast<u64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count());
}

// Script bytes are Latin-1: each byte is one character.
std::u16string inflateLatin1(const c8* text)
{
    const std::size_t length = std::strlen(text);
    std::u16string characters(length, u'\0');
    for (std::size_t i = 0; i < length; ++i)
        characters[i] = static_cast<u8>(text[i]);
    return characters;
}

bool contains(const std::vector<std::string>& texts, const c8* text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A call without object arguments has none to read before its native runs. The arguments
// follow the called function and the this value.
bool hasObjectArgument(unsigned argumentCount, const JS::Value* values)
{
    for (unsigned i = 0; i < argumentCount; ++i)
        if (values[2 + i].isObject())
            return true;
    return false;
}

} // namespace

CSpidermonkeyScriptEngine::CSpidermonkeyScriptEngine(TarnwickDevice* device, wavrel::ISoundEngine* soundEngine,
                                                     bool, bool registerNatives, bool printResults)
    : CSpidermonkeyScriptEngine(device, soundEngine, registerNatives, printResults, ECS_NONE)
{
}

CSpidermonkeyScriptEngine::CSpidermonkeyScriptEngine(TarnwickDevice* device, wavrel::ISoundEngine* soundEngine,
                                                     bool registerNatives, bool printResults,
                                                     E_CREATION_STEP failingStep)
    : Device(device), SoundEngine(soundEngine), PrintResults(printResults),
      LogFilter([this](const std::string& line) { writeLog(line); }, RepeatedLineQuietMilliseconds)
{
    if (SoundEngine) {
        SoundEngine->grab();
        countSoundAllocations();
    }
    if (failingStep != ECS_CONTEXT)
        Context = CScriptContext::get();
    if (!Context || !createGlobal(failingStep))
        return;
    JS::SetWarningReporter(Context, reportWarning);
    CScriptContext::jobQueue().setJobFailedHandler(reportJobFailure);
    JSAutoRealm realm(Context, Global);
    const bool standardClasses = failingStep != ECS_STANDARD_CLASSES && JS::InitRealmStandardClasses(Context);
    if (!standardClasses)
        JS_ClearPendingException(Context);
    else if (registerNatives) {
        executeCode(VectorScript);
        registerEngineNatives(this);
    }
}

CSpidermonkeyScriptEngine::~CSpidermonkeyScriptEngine()
{
    if (SceneManager)
        SceneManager->drop();
    if (SoundEngine)
        SoundEngine->drop();
    if (Global) {
        // The global becomes garbage; its realm no longer leads to this engine. Collecting
        // at once frees the realm's zone, which would otherwise stay until the shared
        // context next needs room, one zone per engine made and dropped.
        JS::SetRealmPrivate(JS::GetObjectRealmOrNull(Global), nullptr);
        JS_RemoveExtraGCRootsTracer(Context, traceRoots, this);
        Global = nullptr;
        JS_GC(Context);
    }
}

bool CSpidermonkeyScriptEngine::createGlobal(E_CREATION_STEP failingStep)
{
    if (failingStep == ECS_GLOBAL)
        return false;
    JS::RealmOptions options;
    Global = JS_NewGlobalObject(Context, &GlobalClass, nullptr, JS::FireOnNewGlobalHook, options);
    if (!Global) {
        JS_ClearPendingException(Context);
        return false;
    }
    JS_AddExtraGCRootsTracer(Context, traceRoots, this);
    JS::SetRealmPrivate(JS::GetObjectRealmOrNull(Global), this);
    return true;
}

// The global and the stopped functions are held here, outside the collector's heap; tracing
// them as roots keeps them alive and up to date when the collector moves them.
void CSpidermonkeyScriptEngine::traceRoots(JSTracer* tracer, void* data)
{
    CSpidermonkeyScriptEngine* engine = static_cast<CSpidermonkeyScriptEngine*>(data);
    JS::UnsafeTraceRoot(tracer, &engine->Global, "script engine global");
    for (u32 i = 0; i < engine->StoppedFunctions.size(); ++i)
        JS::UnsafeTraceRoot(tracer, &engine->StoppedFunctions[i], "script function not called again");
}

CSpidermonkeyScriptEngine* CSpidermonkeyScriptEngine::engineOf(JSContext* context)
{
    JS::Realm* realm = JS::GetCurrentRealmOrNull(context);
    return realm ? static_cast<CSpidermonkeyScriptEngine*>(JS::GetRealmPrivate(realm)) : nullptr;
}

void CSpidermonkeyScriptEngine::setSceneManager(scene::ISceneManager* sceneManager)
{
    if (sceneManager)
        sceneManager->grab();
    if (SceneManager)
        SceneManager->drop();
    SceneManager = sceneManager;
}

scene::ISceneManager* CSpidermonkeyScriptEngine::getSceneManager()
{
    if (SceneManager)
        return SceneManager;
    return Device ? Device->getSceneManager() : nullptr;
}

TarnwickDevice* CSpidermonkeyScriptEngine::getDevice()
{
    return Device;
}

bool CSpidermonkeyScriptEngine::reserved(void*, void*)
{
    return false;
}

bool CSpidermonkeyScriptEngine::executeCode(const c8* code)
{
    return evaluate(code, "script");
}

bool CSpidermonkeyScriptEngine::executeFile(io::IReadFile* file)
{
    if (!file || file->getSize() < 0)
        return false;
    const s32 size = file->getSize();
    std::vector<c8> text(static_cast<std::size_t>(size) + 1, 0);
    if (file->read(text.data(), static_cast<u32>(size)) != size)
        return false;
    return evaluate(text.data(), file->getFileName());
}

bool CSpidermonkeyScriptEngine::executeFile(const c8* fileName)
{
    if (!Device || !fileName)
        return false;
    io::IReadFile* file = Device->getFileSystem()->createAndOpenFile(fileName);
    if (!file)
        return false;
    const bool succeeded = executeFile(file);
    file->drop();
    return succeeded;
}

JSScript* CSpidermonkeyScriptEngine::compileLatin1(const c8* code, const c8* fileName, u32 line)
{
    const std::u16string characters = inflateLatin1(code);
    JS::SourceText<char16_t> source;
    if (!source.init(Context, characters.data(), characters.size(), JS::SourceOwnership::Borrowed))
        return nullptr;
    JS::CompileOptions options(Context);
    options.setFileAndLine(fileName, line);
    return CScriptContext::compile(Context, options, source);
}

// A script that the time limit stopped is not run again: an action runs the same text each
// time.
bool CSpidermonkeyScriptEngine::evaluate(const c8* code, const c8* fileName)
{
    if (!isReady() || !code || AllScriptsStopped || contains(StoppedScripts, code))
        return false;
    JSAutoRealm realm(Context, Global);
    CLibraryUse use(*this);
    CRunSource source(*this, code);
    const core::CAllocationOwner owner(Memory.account());
    // A run that a native started refuses nothing past the bound itself: its natives do.
    const CBoundRefusal unrefused(NoAllocationAccount);
    // The run's time and memory are those of running the text, which is compiled first.
    JS::RootedScript script(Context, compileLatin1(code, fileName, 1));
    CScriptContext::beginRun(RunTimeBudget);
    JS::RootedValue result(Context, JS::NullValue());
    const bool succeeded = script && JS_ExecuteScript(Context, script, &result);
    if (!succeeded) {
        // The failed run leaves the result null, which is logged below.
        reportRunFailure();
        result.setNull();
    }
    // A run stopped for its time says so in a line of its own.
    if (!isTimeStop(CScriptContext::stopCause()))
        logResult(result, succeeded);
    const E_SCRIPT_STOP stop = endRun();
    if (stopsForGood(MemoryStoppedScripts, code, stop)) {
        StoppedScripts.push_back(code);
        logStop(stop, "it is not run again");
    }
    return succeeded && stop == ESS_NONE;
}

// The collection after the run tells what the document keeps.
E_SCRIPT_STOP CSpidermonkeyScriptEngine::endRun()
{
    settlePromises();
    const E_SCRIPT_STOP stop = CScriptContext::endRun();
    LogFilter.writeDueCounts(millisecondsNow());
    if (stop == ESS_MEMORY && !CScriptContext::collectWithinLimit()) {
        AllScriptsStopped = true;
        logLine("Scripts stopped: they keep more than 8 MB after a collection; no script runs again");
    }
    return stop;
}

// As a browser runs its microtasks after each task. A rejection's report may make jobs too.
void CSpidermonkeyScriptEngine::settlePromises()
{
    if (!CScriptContext::isOutermostRun())
        return;
    CPromiseJobQueue& queue = CScriptContext::jobQueue();
    for (;;) {
        queue.runJobs(Context);
        if (CScriptContext::isStopping())
            break;
        JS::RootedObject promise(Context, queue.takeUnhandledRejection());
        if (!promise)
            break;
        reportRejection(promise);
    }
    queue.clear();
}

void CSpidermonkeyScriptEngine::reportRejection(JS::Handle<JSObject*> promise)
{
    JSAutoRealm realm(Context, promise);
    CSpidermonkeyScriptEngine* engine = engineOf(Context);
    if (!engine)
        return;
    JS::RootedValue reason(Context, JS::GetPromiseResult(promise));
    JS::RootedObject stack(Context);
    const JS::ExceptionStack exception(Context, reason, stack);
    JS::ErrorReportBuilder report(Context);
    if (report.init(Context, exception, JS::ErrorReportBuilder::WithSideEffects)) {
        // The library tells a value other than an error as an uncaught exception.
        std::string reasonText = report.toStringResult().c_str();
        const std::string_view thrownValue = "uncaught exception: ";
        if (reasonText.compare(0, thrownValue.size(), thrownValue) == 0)
            reasonText.erase(0, thrownValue.size());
        engine->reportScriptError(report.report(), ("uncaught (in promise) " + reasonText).c_str());
    }
    JS_ClearPendingException(Context);
}

void CSpidermonkeyScriptEngine::reportJobFailure(JSContext* context)
{
    if (CSpidermonkeyScriptEngine* engine = engineOf(context))
        engine->reportRunFailure();
}

// A stop for the memory may come of garbage made in a burst; a second in a row is the script's
// own.
bool CSpidermonkeyScriptEngine::stopsForGood(std::vector<std::string>& memoryStopped, const c8* ran,
                                             E_SCRIPT_STOP stop)
{
    const auto noted = std::find(memoryStopped.begin(), memoryStopped.end(), ran);
    const bool stoppedBefore = noted != memoryStopped.end();
    if (stoppedBefore)
        memoryStopped.erase(noted);
    if (stop == ESS_MEMORY && !stoppedBefore) {
        memoryStopped.emplace_back(ran);
        return false;
    }
    return isTimeStop(stop) || stop == ESS_MEMORY;
}

// Names the limit that stopped the run: its processor time, the wall clock while it waited, or
// its memory.
void CSpidermonkeyScriptEngine::logStop(E_SCRIPT_STOP stop, const c8* consequence)
{
    c8 line[LineBufferSize];
    if (stop == ESS_MEMORY)
        std::snprintf(line, sizeof(line), "Script stopped: it ran out of memory twice in a row; %s", consequence);
    else if (stop == ESS_CLOCK)
        std::snprintf(line, sizeof(line), "Script stopped: it took longer than %u ms on the clock; %s",
                      RunTimeBudget * CScriptWatchdog::WallClockFactor, consequence);
    else
        std::snprintf(line, sizeof(line), "Script stopped: it ran longer than %u ms; %s", RunTimeBudget, consequence);
    logLine(line);
}

void CSpidermonkeyScriptEngine::logResult(JS::Handle<JS::Value> result, bool succeeded)
{
    if (!Device || result.isUndefined() || (succeeded && !PrintResults))
        return;
    JS::RootedString text(Context, JS::ToString(Context, result));
    JS::UniqueChars bytes = text ? JS_EncodeStringToLatin1(Context, text) : nullptr;
    if (!bytes) {
        JS_ClearPendingException(Context);
        return;
    }
    c8 line[LineBufferSize];
    std::snprintf(line, sizeof(line), "%s\n", bytes.get());
    // Freed by the library, which counts what it holds for the scripts.
    JS_free(Context, bytes.release());
    logLine(line);
}

void CSpidermonkeyScriptEngine::logLine(const c8* text)
{
    const std::string line(text, strnlen(text, LineBufferSize - 1));
    LogFilter.log(std::hash<std::string_view>()(RunSource), line, millisecondsNow());
}

void CSpidermonkeyScriptEngine::writeLog(const std::string& line)
{
    if (Device && Device->getLogger())
        Device->getLogger()->log(line.c_str(), LOG_INFORMATION);
}

bool CSpidermonkeyScriptEngine::callFunction(const c8* name)
{
    if (!isReady())
        return false;
    return callGlobalFunction(name, JS::HandleValueArray::empty());
}

bool CSpidermonkeyScriptEngine::callFunction(const c8* name, s32 value)
{
    if (!isReady())
        return false;
    JS::RootedValue argument(Context, JS::NumberValue(value));
    return callGlobalFunction(name, JS::HandleValueArray(argument));
}

// A name whose call the time limit stopped is not called again, whatever it led to (a getter
// that ran endlessly leads to no function), and neither is the function it led to, under any
// name.
bool CSpidermonkeyScriptEngine::callGlobalFunction(const c8* name, const JS::HandleValueArray& arguments)
{
    if (!name || AllScriptsStopped || contains(StoppedNames, name))
        return false;
    JSAutoRealm realm(Context, Global);
    CLibraryUse use(*this);
    CRunSource source(*this, name);
    const core::CAllocationOwner owner(Memory.account());
    const CBoundRefusal unrefused(NoAllocationAccount);
    CScriptContext::beginRun(RunTimeBudget);
    JS::RootedObject global(Context, Global);
    JS::RootedValue function(Context);
    JS::RootedValue result(Context);
    const bool succeeded = JS_GetProperty(Context, global, name, &function) && !isStoppedFunction(function) &&
                           JS_CallFunctionValue(Context, global, function, arguments, &result);
    if (!succeeded)
        reportRunFailure();
    const E_SCRIPT_STOP stop = endRun();
    if (stopsForGood(MemoryStoppedNames, name, stop)) {
        StoppedNames.push_back(name);
        if (function.isObject())
            StoppedFunctions.push_back(&function.toObject());
        logStop(stop, (std::string(name) + " is not called again").c_str());
    }
    return succeeded && stop == ESS_NONE;
}

void CSpidermonkeyScriptEngine::undoIfRunStops(std::function<void()> undo)
{
    CScriptContext::undoIfStopped(std::move(undo));
}

bool CSpidermonkeyScriptEngine::isStoppedFunction(JS::Handle<JS::Value> function) const
{
    if (!function.isObject())
        return false;
    for (u32 i = 0; i < StoppedFunctions.size(); ++i)
        if (StoppedFunctions[i] == &function.toObject())
            return true;
    return false;
}

void CSpidermonkeyScriptEngine::registerFunction(ScriptNativeFunction native, const c8* name)
{
    registerFunction(native, name, 0, 0);
}

JSJitInfo CSpidermonkeyScriptEngine::nativeInformation(JSNative native)
{
    JSJitInfo info = {};
    info.staticMethod = native;
    info.type_ = JSJitInfo::StaticMethod;
    info.aliasSet_ = JSJitInfo::AliasEverything;
    info.returnType_ = JSVAL_TYPE_UNKNOWN;
    return info;
}

CSpidermonkeyScriptEngine::SNativeBinding::SNativeBinding(ScriptNativeFunction native,
                                                          CSpidermonkeyScriptEngine* engine)
    : Info(nativeInformation(callNative)), Native(native), Engine(engine)
{
    // The trampoline finds the binding from its jit information, its first member.
    static_assert(std::is_standard_layout<SNativeBinding>::value, "the information starts the binding");
}

bool CSpidermonkeyScriptEngine::registerFunction(ScriptNativeFunction native, const c8* name, u32, u32)
{
    if (!isReady() || !name)
        return false;
    JSAutoRealm realm(Context, Global);
    JS::RootedObject global(Context, Global);
    JSFunction* function = JS_DefineFunction(Context, global, name, callNative, 0, 0);
    if (!function) {
        dropFailure();
        return false;
    }
    // A name registered again is defined anew; the earlier function object keeps its native.
    NativeNames.emplace_back(native, name);
    Natives.emplace_back(native, this);
    SET_JITINFO(function, &Natives.back().Info);
    return true;
}

// Returning false throws the error of a failed call, which is pending, to the script; without
// a pending exception it stops the running script, which the script cannot catch. The this
// value is not looked at: natives have no use for it.
bool CSpidermonkeyScriptEngine::callNative(JSContext*, unsigned argumentCount, JS::Value* values)
{
    // The first value is the called function until the result replaces it.
    const SNativeBinding& binding = *reinterpret_cast<const SNativeBinding*>(FUNCTION_VALUE_TO_JITINFO(values[0]));
    // A native that writes no result gives undefined.
    values[0].setUndefined();
    SNativeCall call(CCallValues(argumentCount, values));
    if (hasObjectArgument(argumentCount, values))
        return binding.Engine->runReadingObjects(binding.Native, call);
    return binding.Engine->runNative(binding.Native, call);
}

bool CSpidermonkeyScriptEngine::runReadingObjects(ScriptNativeFunction native, SNativeCall& call)
{
    const std::vector<SObjectArgument> objects = readObjectArguments(call.Values);
    // A getter that reading ran may have stopped the run: the native does not run.
    if (!objects.empty() && CScriptContext::isStopping())
        return false;
    call.Objects = &objects;
    return runNative(native, call);
}

// Inline: it is most of the trampoline's work.
inline bool CSpidermonkeyScriptEngine::runNative(ScriptNativeFunction native, SNativeCall& call)
{
    // A call of the same engine's natives that this one interrupted is put back by the
    // library use that ran this one.
    Call = &call;
    const bool refused = runRefusingPastTheBound(native);
    if (!refused && !CScriptContext::isStopping() && call.Result == SNativeCall::ER_VALUE &&
        !CDocumentMemory::anyPassing()) {
        Call = nullptr;
        return true;
    }
    return endUncommonCall(native, call, refused);
}

// A refusal that the engine's code caught and did without fails the call as one that reached
// the native's end.
bool CSpidermonkeyScriptEngine::runRefusingPastTheBound(ScriptNativeFunction native)
{
    try {
        const CBoundRefusal refusing(Memory.account());
        native(this);
        return refusing.refusedAny();
    } catch (const std::bad_alloc&) {
        return true;
    }
}

bool CSpidermonkeyScriptEngine::endUncommonCall(ScriptNativeFunction native, SNativeCall& call, bool refused)
{
    const bool passing = CDocumentMemory::anyPassing() && Memory.takePassing();
    if (passing || (refused && call.Result != SNativeCall::ER_FAILED))
        refuseForHoldings(this, nameOf(native));
    Call = nullptr;
    // A run stopped while the native ran ends here, whatever noticed the stop.
    if (CScriptContext::isStopping() || call.Result == SNativeCall::ER_FAILED)
        return false;
    if (call.Result == SNativeCall::ER_VECTOR)
        buildVector(call.Values.rval(), call.Vector);
    return !CScriptContext::isStopping();
}

const c8* CSpidermonkeyScriptEngine::nameOf(ScriptNativeFunction native) const
{
    for (const auto& named : NativeNames)
        if (named.first == native)
            return named.second.c_str();
    return "";
}

void CSpidermonkeyScriptEngine::reportPendingException()
{
    if (!JS_IsExceptionPending(Context))
        return;
    JS::ExceptionStack exception(Context);
    if (JS::StealPendingExceptionStack(Context, &exception)) {
        // A thrown value other than an object runs no script as it is told, and the
        // out-of-memory error is one: its report is not refused past the run's memory.
        const bool runsNoScript = !exception.exception().isObject();
        if (runsNoScript)
            pauseAllocationBudget();
        JS::ErrorReportBuilder report(Context);
        if (report.init(Context, exception, JS::ErrorReportBuilder::WithSideEffects))
            reportScriptError(report.report(), report.toStringResult().c_str());
        if (runsNoScript)
            resumeAllocationBudget();
    }
    JS_ClearPendingException(Context);
}

// A run stopped for its memory reports the out-of-memory error, also in place of what it threw as
// it stopped (the regular-expression engine, stopped for it, throws as too much recursion).
void CSpidermonkeyScriptEngine::reportRunFailure()
{
    if (CScriptContext::stopCause() == ESS_MEMORY && MemoryStopReportedRun != CScriptContext::currentRun()) {
        JS_ClearPendingException(Context);
        JS_ReportOutOfMemory(Context);
    }
    reportPendingException();
}

void CSpidermonkeyScriptEngine::dropFailure()
{
    if (CScriptContext::isStopping())
        reportPendingException();
    else
        JS_ClearPendingException(Context);
}

void CSpidermonkeyScriptEngine::reportWarning(JSContext* context, JSErrorReport* report)
{
    const CBoundRefusal unrefused(NoAllocationAccount);
    // A run stopped for its time reports itself in one line of its own, one stopped for its
    // memory by the out-of-memory error; the library's warning of the stop is not repeated.
    CSpidermonkeyScriptEngine* engine = engineOf(context);
    if (engine && !CScriptContext::isStopping())
        engine->reportScriptError(report, report->message().c_str());
}

void CSpidermonkeyScriptEngine::reportScriptError(const JSErrorReport* report, const c8* message)
{
    if (CScriptContext::stopCause() == ESS_MEMORY)
        MemoryStopReportedRun = CScriptContext::currentRun();
    if (!Device)
        return;
    c8 line[LineBufferSize];
    std::snprintf(line, sizeof(line), "%s:%u:%s\n", report->filename ? report->filename : "<no filename>",
                  report->lineno, message ? message : "");
    logLine(line);
}

} // namespace tarn
