// The process's one SpiderMonkey context. The library starts once per process (it cannot
// start again after shutting down) and allows one context per thread, so every script
// engine shares this context, each in a realm of its own; the context and the library go
// at exit. The scripts' memory is limited to 8 MB, the collector's heap and what its objects
// hold outside it, and the native stack to a quota well below the thread's stack, so that
// deep recursion becomes a script error. It also times the outermost script run with a
// watchdog that interrupts a run passing its budget and has the memory checked meanwhile.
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

    // Notes that a use of the library, which may leave an exception behind or see the run
    // stopped, has ended. A native call that finds no note when its native returns ends
    // without asking the library anything; one that finds it takes it and asks. A note left
    // from before the call costs only the asking.
    static void noteLibraryUse() { LibraryUsed = true; }
    static bool wasLibraryUsed() { return LibraryUsed; }
    static void takeLibraryUse() { LibraryUsed = false; }

    // Whether the watchdog is stopping the outermost run. Inline: every native call asks.
    static bool isStopping() { return instance().Watchdog.hasExpired(); }

    // A script run ends; true when it was the outermost run and the watchdog stopped it.
    static bool endRun();

    // Whether a script was just stopped for passing the memory limit; asking clears it. The
    // library then warns of a termination, which the out-of-memory error already reports.
    static bool takeMemoryStop();

    CScriptContext(const CScriptContext&) = delete;
    CScriptContext& operator=(const CScriptContext&) = delete;

private:
    CScriptContext();
    ~CScriptContext();

    static CScriptContext& instance()
    {
        static CScriptContext context;
        return context;
    }
    bool create();
    static bool onInterrupt(JSContext* context);
    static bool withinMemoryLimit(JSContext* context);
    // The collector's heap and the memory its objects hold outside it, for all engines.
    static u64 usedBytes(JSContext* context);

    static bool LibraryUsed;
    bool LibraryStarted = false;
    JSContext* Context = nullptr;
    std::thread::id Owner;
    u32 RunDepth = 0;
    bool MemoryStopped = false;
    u32 ChecksSinceCollection = 0;
    CScriptWatchdog Watchdog;
};

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_C_SCRIPT_CONTEXT_H
