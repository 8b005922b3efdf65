#include "player/script/CScriptContext.h"

#include <js/Initialization.h>
#include <js/Interrupt.h>
#include <js/Stack.h>
#include <jsapi.h>

namespace tarn {

namespace {

const u32 HeapLimitBytes = 0x800000;

// Recursion stops here, far from the end of the thread's stack (8 MB for the main thread),
// also when the sanitizers enlarge the frames of the natives.
const size_t NativeStackQuotaBytes = 1024 * 1024;

} // namespace

CScriptContext::CScriptContext()
    : Owner(std::this_thread::get_id()), Watchdog([this] { JS_RequestInterruptCallback(Context); })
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

CScriptContext& CScriptContext::instance()
{
    static CScriptContext context;
    return context;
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

void CScriptContext::beginRun(u32 budgetMilliseconds)
{
    CScriptContext& context = instance();
    if (context.RunDepth++ == 0)
        context.Watchdog.start(budgetMilliseconds);
}

bool CScriptContext::isStopping()
{
    return instance().Watchdog.hasExpired();
}

bool CScriptContext::endRun()
{
    CScriptContext& context = instance();
    return --context.RunDepth == 0 && context.Watchdog.stop();
}

bool CScriptContext::onInterrupt(JSContext*)
{
    // False ends the script without an exception that it could catch.
    return !instance().Watchdog.hasExpired();
}

} // namespace tarn
