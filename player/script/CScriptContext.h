// The process's one SpiderMonkey context. The library starts once per process (it cannot
// start again after shutting down) and allows one context per thread, so every script
// engine shares this context, each in a realm of its own; the context and the library go
// at exit, after the watchdog. The scripts' memory is limited to 8 MB: what the library's live
// things take in its collector's heap and outside it beyond what they took once it started
// (objects and what they hold, strings, scripts and their sources; not the machine code the
// library compiles), measured by the library after a full collection whenever its count of
// what it holds, garbage included, passes the mark past which what they reach may pass the
// limit, and again after a shrinking one when that passes the limit; the scripts that keep more,
// also when every outermost run is short, are stopped at the end of the run that made them keep
// it, quiet or busy. The library is told of one processor, so that it keeps sources as they
// came and compiles on the script's thread: what it holds after a collection does not depend
// on how soon its helper threads run. What the library allocates during a run may not grow
// past that either: the run is stopped at its next check, a statement whose natives allocate
// without any check is refused a bounded amount past the limit, and the library's
// regular-expression engine, which cannot be refused, is stopped by the stack limit. The native
// stack is limited to a quota well below the thread's stack, so that deep recursion becomes a
// script error.
//
// The outermost script run is timed by a watchdog that asks the library to interrupt the run
// at every tick while it goes; the interrupt checks the memory. A run that passes its budget
// or the memory limit is stopped: one stop, kept until the run ends, that every path which
// notices it obeys by ending the run; a native that waits in a system call is interrupted
// there. Once the process is asked to end, every run stops so;
// a run that a native holds two seconds after that has the blocked-run handler called. A
// native's wait for a file (see io::CFileWait) is interrupted now and then while it goes,
// and gives up when the run has been stopped, the process is ending or the end check says so:
// it waits on otherwise. A run that goes on (a loop) asks the end check too, every fiftieth of
// a second from its first on; a run that still goes a second after the end check first said
// so to it is stopped as at the end request.
#ifndef TARN_PLAYER_SCRIPT_C_SCRIPT_CONTEXT_H
#define TARN_PLAYER_SCRIPT_C_SCRIPT_CONTEXT_H

#include "engine/core/tarnTypes.h"
#include "player/script/CPromiseJobQueue.h"
#include "player/script/CScriptWatchdog.h"

#include <js/GCAPI.h>
#include <js/TypeDecls.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace JS {
class ReadOnlyCompileOptions;
template <typename Unit>
class SourceText;
} // namespace JS

namespace tarn {

// Why a run was stopped.
enum E_SCRIPT_STOP
{
    ESS_NONE,
    // Its processor time.
    ESS_TIME,
    ESS_MEMORY,
    // The process is ending.
    ESS_END,
    // Its time on the wall clock, while it waited.
    ESS_CLOCK
};

// Whether the run was stopped for its time, by the one limit or the other.
inline bool isTimeStop(E_SCRIPT_STOP stop)
{
    return stop == ESS_TIME || stop == ESS_CLOCK;
}

class CScriptContext
{
public:
    // The context of the thread that first asked; null on any other thread and when the
    // library or the context cannot be started.
    static JSContext* get();

    // A script run begins; the outermost run is timed with the given budget.
    static void beginRun(u32 budgetMilliseconds);

    // Whether the run going has been stopped. Inline: every native call asks. No run after the
    // latest is ever stopped, so the run going has been stopped when the stop word is at or
    // above its first stop word.
    static bool isStopping() { return Stop.load(std::memory_order_relaxed) >= GoingRunStops; }

    // Why the run going has been stopped, ESS_NONE while it has not.
    static E_SCRIPT_STOP stopCause()
    {
        return isStopping() ? static_cast<E_SCRIPT_STOP>(Stop.load() & CauseMask) : ESS_NONE;
    }

    // Compiles script text; within a run, outside its allocation budget: what the compiler
    // takes grows with the text, which comes with the document, and goes at the library's next
    // collection.
    static JSScript* compile(JSContext* context, const JS::ReadOnlyCompileOptions& options,
                             JS::SourceText<char16_t>& source);

    // A script run ends; for the outermost run, why it was stopped, else ESS_NONE. An
    // outermost run that was stopped has its undos called, newest first, before it returns.
    static E_SCRIPT_STOP endRun();

    // Keeps undo for the outermost run going, to be called should that run be stopped; drops
    // it outside a run.
    static void undoIfStopped(std::function<void()> undo);

    // Whether the run going is the outermost one, at whose end its promise jobs run.
    static bool isOutermostRun() { return RunDepth == 1; }

    // The context's promise jobs and unhandled rejections.
    static CPromiseJobQueue& jobQueue() { return instance().Library.Jobs; }

    // Whether a run goes on the calling thread. Safe on any thread.
    static bool isRunGoingHere() { return std::this_thread::get_id() == Owner && RunDepth > 0; }

    // The number of the outermost run going or last gone.
    static u64 currentRun() { return Run.load(std::memory_order_relaxed); }

    // Stops run number run for cause, unless it is stopped already: a later stop keeps the
    // first cause, and a stop of a run that has ended, which the watchdog may send late,
    // changes nothing. Safe from any thread.
    static void stop(u64 run, E_SCRIPT_STOP cause);

    // The process is ending: the run going and every later one stop, as for their time.
    // Safe in a signal handler.
    static void endRuns();
    static bool isEnding() { return Ending.load(std::memory_order_relaxed); }

    // Called on the watchdog's thread when a run still goes two seconds after endRuns: a
    // native holds the thread that would end the process. Null calls nothing.
    static void setBlockedRunHandler(void (*handler)()) { BlockedRunHandler.store(handler); }

    // Asked on the script's thread while a native waits (for a command, for a file) and while a
    // run goes on: true when the process is to end in a way that endRuns does not tell. Null
    // asks nothing.
    static void setEndCheck(bool (*check)()) { EndCheck.store(check); }

    // On the script's thread during a run: whether a native's wait is to end, for the run has
    // been stopped, the process is ending or the end check says so.
    static bool isWaitToEnd();

    // After a run stopped for its memory: collects the garbage and tells whether what stays
    // is within the limit.
    static bool collectWithinLimit();

    CScriptContext(const CScriptContext&) = delete;
    CScriptContext& operator=(const CScriptContext&) = delete;

private:
    // Owns the library's start and the context; destroying it ends both.
    struct SLibrary
    {
        SLibrary();
        ~SLibrary();
        bool create();

        bool Started = false;
        JSContext* Context = nullptr;
        // Emptied before the context goes: its roots are the context's.
        CPromiseJobQueue Jobs;
        // Whether the library's allocations are counted, and what it held once started.
        bool Capped = false;
        s64 HeldBaselineBytes = 0;
    };

    CScriptContext();

    static CScriptContext& instance()
    {
        static CScriptContext context;
        return context;
    }
    // Calls the undos of the run that ended when it was stopped; drops them either way.
    void settleUndos(bool stopped);
    void onWatchdogTick(u64 run, E_RUN_TIME time);
    // The hooks of the io layer's file waits.
    static void beginFileWait();
    static void endFileWait();
    static bool fileWaitGivesUp();
    // On the watchdog's thread while a run goes after the end request.
    void watchEndingRun(u64 run);
    static void onAllocationsHalfway();
    static void onAllocationsPassed();
    static void onRegExpPassed();
    // Asks for the interrupt, from any thread, also inside an allocation.
    static void requestCheck();
    static bool onInterrupt(JSContext* context);
    // At the run's interrupt: whether the run goes a second after the end check, asked when it
    // is due, first said the end to it.
    bool isEndSeenWhileRunning();
    static void onOutOfMemory(JSContext* context, void* data);
    bool withinMemoryLimit(JSContext* context);
    // What the library uses after a collection, noted for the next check's collection mark.
    static u64 noteUsedAfterCollection(JSContext* context);
    // Collects the garbage and tells whether what stays is within the limit.
    static bool collectedWithinLimit(JSContext* context);
    // What the library's live things take beyond what they took once it started, noted for the
    // look mark.
    static u64 lookedAtReachable(JSContext* context);
    static void noteLook(u64 held, u64 reachable, u64 arenaRoomBytes);
    // A full collection; a shrinking one also gives back what the library keeps for later use.
    static void collect(JSContext* context, JSGCInvocationKind kind);
    // A full collection at a run's check, over once what it freed is freed, also what it left the
    // library's helper threads.
    static void collectAtCheck(JSContext* context);
    // Whether the scripts keep no more than the limit, collecting only when the library's count
    // passes the look mark.
    static bool keepsWithinLimit(JSContext* context);
    // What the library may use before a run's check collects its garbage.
    static u64 collectionMark(u64 usedAfterCollection);
    // The collector's heap and what the library holds outside it, for all engines. What the
    // library held once started is known to about a megabyte or two (its helper threads were
    // still freeing), so this may be that much below the estimate.
    static u64 heldBytes(JSContext* context);
    // The collector's heap beyond what it held once the library started (its own code).
    static u64 scriptHeapBytes(JSContext* context);
    // The collector's heap and its estimate of what its objects hold outside it (not sources
    // nor compiled scripts), for all engines: what a run's checks look at, which the compiler's
    // memory, freed in the background after a collection, does not disturb.
    static u64 usedBytes(JSContext* context);

    // Members go in reverse order: the watchdog's thread ends before the context goes.
    SLibrary Library;
    // The runs going, the number of the outermost run going or last gone, and the run stopped
    // last and why (run << CauseBits | E_SCRIPT_STOP). Of the class, so that asking costs no
    // more than reading them.
    static constexpr u32 CauseBits = 3;
    static constexpr u64 CauseMask = (1u << CauseBits) - 1;
    static inline u32 RunDepth = 0;
    static inline std::atomic<u64> Run{0};
    static inline std::atomic<u64> Stop{0};
    // The first stop word of the run going (its number << CauseBits); above every stop word
    // while no run goes. Of the run's thread, as RunDepth.
    static constexpr u64 NoRunStops = ~u64(0);
    static inline u64 GoingRunStops = NoRunStops;
    static inline std::atomic<bool> Ending{false};
    static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<u64>::is_always_lock_free,
                  "used in signal handlers");
    static inline std::atomic<void (*)()> BlockedRunHandler{nullptr};
    static inline std::atomic<bool (*)()> EndCheck{nullptr};
    // The thread that owns the context, and the file waits going on it that the watchdog
    // knows of. Of the class: the io layer's hooks may be called on any thread, also at exit.
    static inline std::thread::id Owner;
    static inline u32 FileWaits = 0;
    static inline std::atomic<bool> CollectionWanted{false};
    // The last outermost run at whose end the scripts kept more than the limit.
    static inline u64 KeptTooMuchRun = 0;
    // What the collector's heap held once the library started: the library's own code, which
    // the scripts' limit leaves out and the collector's limit adds.
    static inline u64 HeapBaselineBytes = 0;
    // What the library's live things took once it started.
    static inline u64 ReachableBaselineBytes = 0;
    // What the library used after the last collection that a run's check or end made, at most
    // the limit.
    static inline u64 UsedAfterCollection = 0;
    // What the library may hold, garbage included, before the scripts may reach more than the
    // limit: the limit and what it held at the last look, less what the scripts reached then and
    // the free room of the collector's arenas. Set by a look, so that what the held count's
    // baseline misses cancels out; the first run's end looks.
    static inline u64 LookMark = 0;
    // The checks of the outermost run going since it began or since the last that collected.
    u32 ChecksSinceCollection = 0;
    // When the outermost run going asks the end check next, and whether and when it first heard
    // it say the end.
    std::chrono::steady_clock::time_point NextEndCheck;
    bool EndSeen = false;
    std::chrono::steady_clock::time_point EndSeenAt;
    std::vector<std::function<void()>> Undos;
    // Watchdog thread only: the run that a tick first saw going after the end request, when,
    // and whether the blocked-run handler has been called.
    u64 EndingRun = 0;
    std::chrono::steady_clock::time_point EndingRunSeen;
    bool BlockedRunHandled = false;
    CScriptWatchdog Watchdog;
};

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_C_SCRIPT_CONTEXT_H
