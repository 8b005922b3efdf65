// A script calling natives through the script engine with 1,000 natives registered before
// them, against the same loops calling plain SpiderMonkey natives on the same global: one that
// does nothing, and one that reads three numbers and returns their sum. The first ratio line
// is what the engine adds to a call, the second what it adds to a native reading its
// arguments. The engine gives each of its natives jit information that leads to its binding;
// the third line is what that kind of definition alone costs a plain native. The fourth line
// is a script asking the type of every node of a scene of 10,000 nodes against the same over
// 1,000: a node argument's check that walked the whole scene would make it about 100, one that
// does not about 10. The last is a frame handler that drops a 1 MB typed array while the
// scripts keep 6.5 MB of typed arrays, which with the dropped one passes their 8 MB, against
// the same frame while they keep nothing: telling what they keep at the end of each run must
// not cost such frames a full collection each (its collections per frame are counted). Before it,
// a frame handler dropping four 1 MB typed arrays with the player's heap settings against the
// same with the C allocator's defaults.
#include <benchmark/benchmark.h>

#include "bench/ratioReporter.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/scene/ISceneManager.h"
#include "player/memory/heapReturn.h"
#include "player/script/CNativeArguments.h"
#include "player/script/CScriptContext.h"
#include "player/script/CSpidermonkeyScriptEngine.h"

#include <js/Conversions.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace tarn;

namespace {

const u32 CALLS_PER_ITERATION = 100000;
const u32 NATIVES_BEFORE = 1000;

s32 doNothing(IScriptEngine*)
{
    return 0;
}

bool plainDoNothing(JSContext*, unsigned argumentCount, JS::Value* values)
{
    JS::CallArgsFromVp(argumentCount, values).rval().setUndefined();
    return true;
}

s32 sumThree(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    engine->returnFloat(arguments.number(0) + arguments.number(1) + arguments.number(2));
    return 0;
}

bool plainSumThree(JSContext* context, unsigned argumentCount, JS::Value* values)
{
    const JS::CallArgs call = JS::CallArgsFromVp(argumentCount, values);
    f64 sum = 0;
    for (unsigned i = 0; i < 3; ++i) {
        f64 number = 0;
        if (!JS::ToNumber(context, call.get(i), &number))
            return false;
        sum += static_cast<f32>(number);
    }
    call.rval().setNumber(static_cast<f32>(sum));
    return true;
}

// Defines plainNoop on the global of the engine whose native call is in progress.
class CBenchScriptEngine : public CSpidermonkeyScriptEngine
{
public:
    CBenchScriptEngine() : CSpidermonkeyScriptEngine(nullptr, nullptr, true, true, false)
    {
        for (u32 i = 0; i < NATIVES_BEFORE; ++i)
            registerFunction(doNothing, ("unused" + std::to_string(i)).c_str());
        registerFunction(doNothing, "noop");
        registerFunction(sumThree, "sum");
        registerFunction(definePlainNative, "definePlainNative");
        executeCode("definePlainNative();\n"
                    "function callNoop(n) { for (var i = 0; i < n; ++i) noop(); }\n"
                    "function callPlainNoop(n) { for (var i = 0; i < n; ++i) plainNoop(); }\n"
                    "function callPlainInfoNoop(n) { for (var i = 0; i < n; ++i) plainInfoNoop(); }\n"
                    "function callSum(n) { var s = 0; for (var i = 0; i < n; ++i) s += sum(i, 0.5, 2); }\n"
                    "function callPlainSum(n) { var s = 0; for (var i = 0; i < n; ++i) s += plainSum(i, 0.5, 2); }\n");
    }

private:
    static s32 definePlainNative(IScriptEngine* engine)
    {
        JSContext* context = static_cast<CBenchScriptEngine*>(engine)->getContext();
        JS::RootedObject global(context, JS::CurrentGlobalOrNull(context));
        JS_DefineFunction(context, global, "plainNoop", plainDoNothing, 0, 0);
        static const JSJitInfo info = nativeInformation(plainDoNothing);
        if (JSFunction* function = JS_DefineFunction(context, global, "plainInfoNoop", plainDoNothing, 0, 0))
            SET_JITINFO(function, &info);
        JS_DefineFunction(context, global, "plainSum", plainSumThree, 0, 0);
        return 0;
    }
};

void callLoop(benchmark::State& state, const c8* function)
{
    CBenchScriptEngine* engine = new CBenchScriptEngine();
    for (auto _ : state)
        if (!engine->callFunction(function, CALLS_PER_ITERATION))
            state.SkipWithError("the script failed");
    state.counters["calls_per_us"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * CALLS_PER_ITERATION / 1e6, benchmark::Counter::kIsRate);
    engine->drop();
}

void BM_EngineNativeCalls(benchmark::State& state)
{
    callLoop(state, "callNoop");
}
BENCHMARK(BM_EngineNativeCalls)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_PlainNativeCalls(benchmark::State& state)
{
    callLoop(state, "callPlainNoop");
}
BENCHMARK(BM_PlainNativeCalls)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_EngineSumCalls(benchmark::State& state)
{
    callLoop(state, "callSum");
}
BENCHMARK(BM_EngineSumCalls)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_PlainSumCalls(benchmark::State& state)
{
    callLoop(state, "callPlainSum");
}
BENCHMARK(BM_PlainSumCalls)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_PlainInfoNativeCalls(benchmark::State& state)
{
    callLoop(state, "callPlainInfoNoop");
}
BENCHMARK(BM_PlainInfoNativeCalls)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// A script that asks the type of every child of the root, of a scene of state.range(0) nodes.
void BM_NodeTypeCalls(benchmark::State& state)
{
    SDeviceCreationParameters params;
    params.DriverType = video::DRIVER_NULL;
    TarnwickDevice* device = createDevice(params);
    scene::ISceneManager* scene = device->getSceneManager();
    for (s64 i = 0; i < state.range(0); ++i)
        scene->addEmptySceneNode();
    CSpidermonkeyScriptEngine* engine = new CSpidermonkeyScriptEngine(device, nullptr, true, true, false);
    if (!engine->executeCode("var root = vqbGetRootSceneNode(), nodes = [];\n"
                             "for (var i = 0; i < vqbGetSceneNodeChildCount(root); ++i)\n"
                             "    nodes.push(vqbGetChildSceneNode(root, i));\n"
                             "function typeOfEveryNode() {\n"
                             "    for (var i = 0; i < nodes.length; ++i)\n"
                             "        if (vqbGetSceneNodeType(nodes[i]) != 'empty') throw 1;\n"
                             "}"))
        state.SkipWithError("the script failed");
    for (auto _ : state)
        if (!engine->callFunction("typeOfEveryNode"))
            state.SkipWithError("the script failed");
    state.counters["calls_per_us"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)) / 1e6,
                                                        benchmark::Counter::kIsRate);
    engine->drop();
    device->drop();
}
BENCHMARK(BM_NodeTypeCalls)->Arg(1000)->Arg(10000)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Counts the library's full collections (a nursery collection is not one).
void countFullCollection(JSContext*, JSGCStatus status, JS::GCReason, void* count)
{
    if (status == JSGC_END)
        ++*static_cast<u64*>(count);
}

// At most this many frames come before a new engine's first look at what its scripts keep.
const u32 FramesBeforeTheFirstLook = 20;

// Runs the script, which defines frame(), in an engine of its own, then calls frame() as the
// player calls it, from the engine's first look at what its scripts keep on (a new engine looks
// once they hold the limit, in its first frames), as a player's that has played a while; counts
// the full collections a frame.
void runFrames(benchmark::State& state, const std::string& script)
{
    CSpidermonkeyScriptEngine* engine = new CSpidermonkeyScriptEngine(nullptr, nullptr, true, true, false);
    if (!engine->executeCode(script.c_str()))
        state.SkipWithError("the script failed");
    JSContext* context = CScriptContext::get();
    u64 collections = 0;
    JS_SetGCCallback(context, countFullCollection, &collections);
    for (u32 frame = 0; frame < FramesBeforeTheFirstLook && collections == 0; ++frame)
        engine->callFunction("frame");
    collections = 0;
    // A player's frame handler is a small part of its frame: the frames are spaced as the
    // player's, so that the watchdog's checks fall mostly between them as they do there. The
    // process's processor time leaves the pauses out.
    for (auto _ : state) {
        if (!engine->callFunction("frame"))
            state.SkipWithError("the frame failed");
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    state.counters["collections_per_frame"] =
        static_cast<double>(collections) / static_cast<double>(state.iterations());
    JS_SetGCCallback(context, nullptr, nullptr);
    engine->drop();
}

// A frame handler filling four new 1 MB typed arrays that it drops.
void BM_FrameDroppingFourArrays(benchmark::State& state)
{
    runFrames(state, "function frame() {\n"
                     "    for (var n = 0; n < 4; ++n) {\n"
                     "        var dropped = new Float64Array(131072);\n"
                     "        for (var i = 0; i < dropped.length; i += 8) dropped[i] = i;\n"
                     "    }\n"
                     "}");
}
BENCHMARK(BM_FrameDroppingFourArrays)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// A frame handler filling a new 1 MB typed array that it drops while the scripts keep
// state.range(0) typed arrays of 256 KB.
void BM_FrameDroppingAnArray(benchmark::State& state)
{
    const std::string kept = std::to_string(state.range(0));
    runFrames(state, "var kept = [];\n"
                     "for (var i = 0; i < " + kept + "; ++i) kept.push(new Float64Array(32768));\n"
                     "function frame() {\n"
                     "    var dropped = new Float64Array(131072);\n"
                     "    for (var i = 0; i < dropped.length; i += 8) dropped[i] = i;\n"
                     "}");
}
BENCHMARK(BM_FrameDroppingAnArray)->Arg(0)->Arg(26)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The first argument of the process that runs the four arrays' frame with the C allocator's
// defaults: the player's settings, once made, stay for the process.
const char HeapDefaultsArgument[] = "--heap-defaults";
const char FastestLine[] = "fastest with the heap's defaults: ";

// In the process of the C allocator's defaults: runs the four arrays' frame and prints its
// fastest time.
int runWithHeapDefaults(int argc, char** argv)
{
    std::vector<char*> arguments(argv, argv + argc);
    std::string filter = "--benchmark_filter=^BM_FrameDroppingFourArrays/";
    arguments[1] = &filter[0];
    bench::CRatioReporter reporter;
    if (!bench::runInterleaved(argc, arguments.data(), reporter))
        return 1;
    std::printf("%s%.17g\n", FastestLine, reporter.Times["BM_FrameDroppingFourArrays"]);
    return reporter.Failed ? 1 : 0;
}

// The fastest time of the four arrays' frame with the C allocator's defaults, from a process of
// this program's own; 0 when it did not tell.
double fastestWithHeapDefaults(const char* program)
{
    const std::string command = std::string("'") + program + "' " + HeapDefaultsArgument;
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return 0;
    double fastest = 0;
    char line[512];
    while (std::fgets(line, sizeof(line), output))
        if (std::strncmp(line, FastestLine, sizeof(FastestLine) - 1) == 0)
            fastest = std::atof(line + sizeof(FastestLine) - 1);
    pclose(output);
    return fastest;
}

const std::vector<bench::SRatioLine> RatioLines = {
    {"BM_EngineNativeCalls", "BM_PlainNativeCalls",
     "no-op native through the engine (1,000 natives before it) / plain native"},
    {"BM_EngineSumCalls", "BM_PlainSumCalls",
     "native reading three numbers and returning their sum, engine / same native on the plain library"},
    {"BM_PlainInfoNativeCalls", "BM_PlainNativeCalls", "plain native defined with jit information / plain native"},
    {"BM_NodeTypeCalls/10000", "BM_NodeTypeCalls/1000",
     "vqbGetSceneNodeType of every node, 10,000 nodes / 1,000 nodes"},
    {"BM_FrameDroppingFourArrays", "BM_FrameDroppingFourArrays with the heap's defaults",
     "frame dropping four 1 MB typed arrays, the player's heap settings / the C allocator's defaults"},
    {"BM_FrameDroppingAnArray/26", "BM_FrameDroppingAnArray/0",
     "frame dropping a 1 MB typed array, the scripts keeping 6.5 MB of typed arrays / keeping none"}};

} // namespace

// Every benchmark runs with the player's heap settings; the four arrays' frame runs first with
// the C allocator's defaults in a process of its own.
int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], HeapDefaultsArgument) == 0)
        return runWithHeapDefaults(argc, argv);
    bench::CRatioReporter reporter;
    reporter.Times["BM_FrameDroppingFourArrays with the heap's defaults"] = fastestWithHeapDefaults(argv[0]);
    keepFrameGarbageInTheHeap();
    if (!bench::runInterleaved(argc, argv, reporter))
        return 1;
    bench::printRatioReading();
    for (const bench::SRatioLine& line : RatioLines)
        reporter.printRatio(line.Measured, line.Peer, line.Label);
    benchmark::Shutdown();
    return reporter.Failed ? 1 : 0;
}
