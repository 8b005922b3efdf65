// A script calling a native that does nothing, through the script engine with 1,000 natives
// registered before it, against the same loop calling a plain SpiderMonkey native on the same
// global. The natives' own work is nothing, so the first ratio line is what the engine adds to
// a call. The engine defines its natives with reserved slots; the second line is what that
// kind of definition alone costs a plain native.
#include <benchmark/benchmark.h>

#include "bench/ratioReporter.h"
#include "player/script/CSpidermonkeyScriptEngine.h"

#include <jsapi.h>
#include <jsfriendapi.h>

#include <string>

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

// Defines plainNoop on the global of the engine whose native call is in progress.
class CBenchScriptEngine : public CSpidermonkeyScriptEngine
{
public:
    CBenchScriptEngine() : CSpidermonkeyScriptEngine(nullptr, nullptr, true, true, false)
    {
        for (u32 i = 0; i < NATIVES_BEFORE; ++i)
            registerFunction(doNothing, ("unused" + std::to_string(i)).c_str());
        registerFunction(doNothing, "noop");
        registerFunction(definePlainNative, "definePlainNative");
        executeCode("definePlainNative();\n"
                    "function callNoop(n) { for (var i = 0; i < n; ++i) noop(); }\n"
                    "function callPlainNoop(n) { for (var i = 0; i < n; ++i) plainNoop(); }\n"
                    "function callPlainReservedNoop(n) { for (var i = 0; i < n; ++i) plainReservedNoop(); }\n");
    }

private:
    static s32 definePlainNative(IScriptEngine* engine)
    {
        JSContext* context = static_cast<CBenchScriptEngine*>(engine)->getContext();
        JS::RootedObject global(context, JS::CurrentGlobalOrNull(context));
        JS_DefineFunction(context, global, "plainNoop", plainDoNothing, 0, 0);
        js::DefineFunctionWithReserved(context, global, "plainReservedNoop", plainDoNothing, 0, 0);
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

void BM_PlainReservedNativeCalls(benchmark::State& state)
{
    callLoop(state, "callPlainReservedNoop");
}
BENCHMARK(BM_PlainReservedNativeCalls)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
                                {{"BM_EngineNativeCalls", "BM_PlainNativeCalls",
                                  "no-op native through the engine (1,000 natives before it) / plain native"},
                                 {"BM_PlainReservedNativeCalls", "BM_PlainNativeCalls",
                                  "plain native defined with reserved slots / plain native"}});
}
