// The process's one SpiderMonkey context. The library starts once per process (it cannot
// start again after shutting down) and allows one context per thread, so every script
// engine shares this context, each in a realm of its own; the context and the library go
// at exit. The context's heap is limited to 8 MB and its native stack to a quota well below
// the thread's stack, so that deep recursion becomes a script error. It also times the
// outermost script run with a watchdog that interrupts a run passing its budget.
#ifndef TARN_PLAYER_SCRIPT_C_SCRIPT_CONTEXT_H
#define TARN_PLAYER_SCRIPT_C_SCRIPT_CONTEXT_H

#include "engine/core/tarnTypes.h"
#include "player/script/CScriptWatchdog.h"

#include <thread>

struct JSContext;

namespace tarn {

class CScriptContext
{
public:
    // The context of the thread that first asked; null on any other thread and when the
    // library or the context cannot be started.
    static JSContext* get();

    // A script run begins; the outermost run is timed with the given budget.
    static void beginRun(u32 budgetMilliseconds);

    // Whether the watchdog is stopping the outermost run.
    static bool isStopping();

    // A script run ends; true when it was the outermost run and the watchdog stopped it.
    static bool endRun();

    CScriptContext(const CScriptContext&) = delete;
    CScriptContext& operator=(const CScriptContext&) = delete;

private:
    CScriptContext();
    ~CScriptContext();

    static CScriptContext& instance();
    bool create();
    static bool onInterrupt(JSContext* context);

    bool LibraryStarted = false;
    JSContext* Context = nullptr;
    std::thread::id Owner;
    u32 RunDepth = 0;
    CScriptWatchdog Watchdog;
};

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_C_SCRIPT_CONTEXT_H
