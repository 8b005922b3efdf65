#include "player/script/CScriptContext.h"

#include <js/GCAPI.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>
#include <js/PropertyAndElement.h>
#include <js/Stack.h>
#include <jsapi.h>

namespace tarn {

namespace {

// Covers the collector's heap and the memory its objects hold outside it (array elements,
// string characters, typed array data).
const u32 HeapLimitBytes = 0x800000;

// How often a running script's memory is checked; a script allocating without pause goes
// this long past the limit at most.
const u32 MemoryPollMilliseconds = 2;

// Every this many checks of a running script's memory collect its garbage.
const u32 ChecksPerCollection = 16;

// Recursion stops here, far from the end of the thread's stack (8 MB for the main thread),
// also when the sanitizers enlarge the frames of the natives.
const size_t NativeStackQuotaBytes = 1024 * 1024;

} // namespace

CScriptContext::CScriptContext()
    : Owner(std::this_thread::get_id()),
      Watchdog([this] { JS_RequestInterruptCallback(Context); }, MemoryPollMilliseconds)
{
    LibraryStarted = JS_Init();
    if (LibraryStarted && !create() && Context) {
        JS_DestroyContext(Context);
        Context = nullptr;
    }
}

CScriptContext::~CScriptContext()
{
    if (Context)
        JS_DestroyContext(Context);
    if (LibraryStarted)
        JS_ShutDown();
}

bool CScriptContext::create()
{
    Context = JS_NewContext(HeapLimitBytes);
    if (!Context)
        return false;
    JS_SetNativeStackQuota(Context, NativeStackQuotaBytes);
    return JS::InitSelfHostedCode(Context) && JS_AddInterruptCallback(Context, onInterrupt);
}

JSContext* CScriptContext::get()
{
    CScriptContext& context = instance();
    return std::this_thread::get_id() == context.Owner ? context.Context : nullptr;
}

bool CScriptContext::LibraryUsed = false;

void CScriptContext::beginRun(u32 budgetMilliseconds)
{
    CScriptContext& context = instance();
    if (context.RunDepth++ == 0)
        context.Watchdog.start(budgetMilliseconds);
}

bool CScriptContext::endRun()
{
    CScriptContext& context = instance();
    return --context.RunDepth == 0 && context.Watchdog.stop();
}

// False ends the script: without an exception that it could catch when the time is up, with
// the out-of-memory error when the memory is.
bool CScriptContext::onInterrupt(JSContext* context)
{
    if (instance().Watchdog.hasExpired())
        return false;
    return withinMemoryLimit(context);
}

// Over the limit, garbage is collected first; what still passes it fails the script with the
// library's own out-of-memory error. The storage of young objects counts only once a
// collection has moved them out of the nursery, where an object growing without allocating
// others would otherwise stay: every few checks collect anyway.
bool CScriptContext::withinMemoryLimit(JSContext* context)
{
    CScriptContext& self = instance();
    if (++self.ChecksSinceCollection < ChecksPerCollection && usedBytes(context) <= HeapLimitBytes)
        return true;
    self.ChecksSinceCollection = 0;
    JS_GC(context);
    if (usedBytes(context) <= HeapLimitBytes)
        return true;
    JS_ReportOutOfMemory(context);
    self.MemoryStopped = true;
    return false;
}

bool CScriptContext::takeMemoryStop()
{
    CScriptContext& context = instance();
    const bool stopped = context.MemoryStopped;
    context.MemoryStopped = false;
    return stopped;
}

u64 CScriptContext::usedBytes(JSContext* context)
{
    const u64 heapBytes = JS_GetGCParameter(context, JSGC_BYTES);
    JS::RootedObject info(context, js::gc::NewMemoryInfoObject(context));
    JS::RootedValue mallocBytes(context);
    if (!info || !JS_GetProperty(context, info, "mallocBytes", &mallocBytes) || !mallocBytes.isNumber()) {
        JS_ClearPendingException(context);
        return heapBytes;
    }
    return heapBytes + static_cast<u64>(mallocBytes.toNumber());
}

} // namespace tarn
