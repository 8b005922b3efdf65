#include "player/script/CScriptContext.h"

#include "engine/core/tarnLog.h"
#include "engine/io/CFileWait.h"
#include "player/memory/CDocumentMemory.h"
#include "player/memory/libraryAllocationCap.h"
#include "player/memory/libraryProcessors.h"

#include <js/CompilationAndEvaluation.h>
#include <js/ContextOptions.h>
#include <js/GCAPI.h>
#include <js/Initialization.h>
#include <js/MemoryMetrics.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <algorithm>
#include <utility>

namespace tarn {

namespace {

// Covers the collector's heap and what the library holds outside it for the scripts (array
// elements, string characters, typed array data, sources and compiled scripts).
const u64 HeapLimitBytes = CDocumentMemory::KeptScriptBytes;

// The library's regular-expression engine cannot survive a refused allocation. Past the run's
// memory it is stopped by the stack limits instead (see lowerStackLimits); until it stops, its
// own bounds hold it: a backtracking stack of at most 64 MB (it doubles, so 96 MB at its last
// growth), past which the match fails as too much recursion, and 256 MB past the run's memory,
// or past what a compile held as it began.
const char RegExpEngineSymbols[] = "_ZN2v88internal";
const size_t RegExpRequestBytes = 64ull << 20;
const size_t RegExpReserveBytes = 256ull << 20;

// How often the watchdog looks at the run going and has its memory checked; a script
// allocating without pause goes about this long past the limit at most.
const u32 PollMilliseconds = 2;

// Every this many checks of a running script's memory collect its garbage.
const u32 ChecksPerCollection = 16;

// Recursion stops here, far from the end of the thread's stack (8 MB for the main thread),
// also when the sanitizers enlarge the frames of the natives.
const size_t NativeStackQuotaBytes = 1024 * 1024;

// How often a run that goes on asks the end check, the first time this long after it began;
// and how long after the end check first said the end a run may still go: long enough for a
// script to go on after a native that the end cut short, and well within the end's grace.
const std::chrono::milliseconds EndCheckPeriod(20);
const std::chrono::milliseconds EndSeenPatience(1000);

// A run that a native still holds this long after the end request blocks the process's end:
// longer than a command's process group takes to end (its grace, then a kill) on a busy machine.
const std::chrono::milliseconds BlockedRunGrace(2000);

// Between the slices of an incremental collection the script runs: the budget holds there.
void onCollectionSlice(JSContext*, JS::GCProgress progress, const JS::GCDescription&)
{
    if (progress == JS::GC_SLICE_BEGIN)
        pauseAllocationBudget();
    else if (progress == JS::GC_SLICE_END)
        resumeAllocationBudget();
}

void onNurseryCollection(JSContext*, JS::GCNurseryProgress progress, JS::GCReason)
{
    if (progress == JS::GCNurseryProgress::GC_NURSERY_COLLECTION_START)
        pauseAllocationBudget();
    else
        resumeAllocationBudget();
}

// What the library's live things take in the collector's heap and outside it (objects' slots,
// elements and buffers, strings' characters, scripts and their sources, shapes, the atoms),
// measured by the library itself, by the sizes the allocator gives its blocks, and the room that
// the collector's arenas leave free, which new things may take without the heap growing; the
// maximum when it cannot measure.
u64 measuredLiveBytes(JSContext* context, u64& arenaRoomBytes)
{
    JS::ServoSizes sizes;
    pauseAllocationBudget();
    const bool measured = JS::AddServoSizeOf(context, libraryBlockBytes, nullptr, &sizes);
    resumeAllocationBudget();
    const u64 arenaBytes = JS_GetGCParameter(context, JSGC_BYTES);
    arenaRoomBytes = measured && arenaBytes > sizes.gcHeapUsed ? arenaBytes - sizes.gcHeapUsed : 0;
    return measured ? sizes.gcHeapUsed + sizes.mallocHeap : UINT64_MAX;
}

// The library's stack limits as they were before the regular-expression engine was stopped, and
// whether it is.
uintptr_t StackLimits[JS::StackKindCount] = {};
bool RegExpStopped = false;

// Every stack check of the library fails while the limits are at the stack's far end: the
// regular-expression engine's parser checks at every character of the pattern, its compiler as
// it goes deeper, and each gives up as too much recursion.
void lowerStackLimits(JSContext* context)
{
    uintptr_t* limits = JS::RootingContext::get(context)->nativeStackLimit;
    std::copy(limits, limits + JS::StackKindCount, StackLimits);
    std::fill(limits, limits + JS::StackKindCount, JS_STACK_GROWTH_DIRECTION > 0 ? 0 : UINTPTR_MAX);
    RegExpStopped = true;
}

// Sets the limits back; whether they were lowered.
bool restoreStackLimits(JSContext* context)
{
    if (!RegExpStopped)
        return false;
    std::copy(StackLimits, StackLimits + JS::StackKindCount, JS::RootingContext::get(context)->nativeStackLimit);
    RegExpStopped = false;
    return true;
}

} // namespace

// No single allocation of the library may pass the limit; a run whose allocations pass it
// altogether is stopped as out of memory at its next check.
CScriptContext::SLibrary::SLibrary()
{
    Capped = capLibraryAllocations(TARN_SCRIPT_LIBRARY_FILE, HeapLimitBytes);
    if (!Capped)
        logText("The script library's allocations cannot be limited here: scripts may take more than 8 MB.",
                LOG_WARNING);
    else if (!spareLibraryPart(TARN_SCRIPT_LIBRARY_FILE, RegExpEngineSymbols, RegExpRequestBytes, RegExpReserveBytes,
                               onRegExpPassed))
        logText("The script library's regular expressions cannot be told apart here: past the scripts' memory "
                "its allocations are held only to the regular expressions' bounds, and the run is stopped.",
                LOG_WARNING);
    tellLibraryOfOneProcessor(TARN_SCRIPT_LIBRARY_FILE);
    Started = JS_Init();
    if (Started && !create() && Context) {
        JS_DestroyContext(Context);
        Context = nullptr;
    }
}

// A process that leaves during a run has its budget open: the library's last allocations are
// neither refused nor told.
CScriptContext::SLibrary::~SLibrary()
{
    closeAllocationBudget();
    Jobs.clear();
    if (Context)
        JS_DestroyContext(Context);
    if (Started)
        JS_ShutDown();
}

bool CScriptContext::SLibrary::create()
{
    Context = JS_NewContext(HeapLimitBytes);
    if (!Context)
        return false;
    JS_SetNativeStackQuota(Context, NativeStackQuotaBytes);
    // No global made on this context has WebAssembly: its memory lies outside the allocations
    // that the limit counts.
    JS::ContextOptionsRef(Context).setWasm(false);
    JS::SetOutOfMemoryCallback(Context, onOutOfMemory, nullptr);
    JS::SetGCSliceCallback(Context, onCollectionSlice);
    JS::SetGCNurseryCollectionCallback(Context, onNurseryCollection);
    Jobs.install(Context);
    if (!JS::InitSelfHostedCode(Context) || !JS_AddInterruptCallback(Context, onInterrupt))
        return false;
    // What the library holds beyond this is the scripts'.
    collect(Context, GC_SHRINK);
    HeldBaselineBytes = libraryHeldBytes();
    HeapBaselineBytes = JS_GetGCParameter(Context, JSGC_BYTES);
    u64 arenaRoomBytes = 0;
    ReachableBaselineBytes = measuredLiveBytes(Context, arenaRoomBytes);
    JS_SetGCParameter(Context, JSGC_MAX_BYTES, HeapLimitBytes + HeapBaselineBytes);
    // An allocation that finds the collector's heap at its limit collects before it fails, every
    // time (by default at most once a minute): garbage made quickly between two checks, as on a
    // busy machine, does not stop a script as if it kept it.
    JS_SetGCParameter(Context, JSGC_MIN_LAST_DITCH_GC_PERIOD, 0);
    return true;
}

CScriptContext::CScriptContext()
    : Watchdog([this](u64 run, E_RUN_TIME time) { onWatchdogTick(run, time); }, PollMilliseconds)
{
    static const io::SFileWaitHooks fileWaitHooks = {beginFileWait, endFileWait, fileWaitGivesUp};
    Owner = std::this_thread::get_id();
    io::setFileWaitHooks(&fileWaitHooks);
}

JSContext* CScriptContext::get()
{
    CScriptContext& context = instance();
    return std::this_thread::get_id() == Owner ? context.Library.Context : nullptr;
}

// The run is numbered before the end request is read, and the request is made before the
// run's number is read, so that a run begun as the request comes is stopped by one or the
// other.
void CScriptContext::beginRun(u32 budgetMilliseconds)
{
    CScriptContext& context = instance();
    if (RunDepth++ > 0)
        return;
    const u64 run = Run.load(std::memory_order_relaxed) + 1;
    Run.store(run);
    GoingRunStops = run << CauseBits;
    if (Ending.load())
        stop(run, ESS_END);
    CollectionWanted.store(false, std::memory_order_relaxed);
    context.ChecksSinceCollection = 0;
    context.NextEndCheck = std::chrono::steady_clock::now() + EndCheckPeriod;
    context.EndSeen = false;
    openAllocationBudget(HeapLimitBytes, onAllocationsHalfway, onAllocationsPassed);
    context.Watchdog.beginRun(run, budgetMilliseconds);
}

JSScript* CScriptContext::compile(JSContext* context, const JS::ReadOnlyCompileOptions& options,
                                  JS::SourceText<char16_t>& source)
{
    pauseAllocationBudgetToCompile();
    JSScript* script = JS::Compile(context, options, source);
    resumeAllocationBudgetAfterCompiling();
    // A compile that failed as the regular-expression engine was stopped fails for its memory.
    if (restoreStackLimits(context) && !script) {
        JS_ClearPendingException(context);
        JS_ReportOutOfMemory(context);
    }
    return script;
}

// An outermost run after which the scripts keep more than the limit is stopped for its memory
// as it ends, however short it was.
E_SCRIPT_STOP CScriptContext::endRun()
{
    CScriptContext& context = instance();
    restoreStackLimits(context.Library.Context);
    if (RunDepth == 1 && !isStopping() && !keepsWithinLimit(context.Library.Context)) {
        KeptTooMuchRun = currentRun();
        stop(KeptTooMuchRun, ESS_MEMORY);
    }
    const E_SCRIPT_STOP cause = stopCause();
    if (--RunDepth > 0)
        return ESS_NONE;
    GoingRunStops = NoRunStops;
    context.Watchdog.endRun();
    closeAllocationBudget();
    context.settleUndos(cause != ESS_NONE);
    return cause;
}

void CScriptContext::undoIfStopped(std::function<void()> undo)
{
    if (RunDepth > 0)
        instance().Undos.push_back(std::move(undo));
}

// The list is taken first: the next run starts without undos whatever these do.
void CScriptContext::settleUndos(bool stopped)
{
    std::vector<std::function<void()>> undos;
    undos.swap(Undos);
    if (stopped)
        for (auto undo = undos.rbegin(); undo != undos.rend(); ++undo)
            (*undo)();
}

bool CScriptContext::isWaitToEnd()
{
    if (isStopping() || isEnding())
        return true;
    bool (*const check)() = EndCheck.load();
    return check && check();
}

// Only the script's thread during a run waits on: elsewhere nothing would end the wait. A wait
// begun while one goes (in the end check) is part of it.
void CScriptContext::beginFileWait()
{
    if (std::this_thread::get_id() != Owner || (RunDepth == 0 && FileWaits == 0))
        return;
    if (FileWaits++ == 0)
        instance().Watchdog.beginWait();
}

void CScriptContext::endFileWait()
{
    if (std::this_thread::get_id() != Owner || FileWaits == 0)
        return;
    if (--FileWaits == 0)
        instance().Watchdog.endWait();
}

bool CScriptContext::fileWaitGivesUp()
{
    return std::this_thread::get_id() != Owner || FileWaits == 0 || isWaitToEnd();
}

void CScriptContext::endRuns()
{
    Ending.store(true);
    stop(Run.load(), ESS_END);
}

// A run whose end found too much kept after a collection is not judged again.
bool CScriptContext::collectWithinLimit()
{
    JSContext* context = get();
    return !context || (KeptTooMuchRun != currentRun() && collectedWithinLimit(context));
}

// What the scripts reach decides, measured by the library itself once its helper threads have
// freed what the collection left them. A shrinking collection also drops what the library keeps
// only until then (its compiled code and what it noted to compile it), so that what stays after
// it is at most what stayed after the first: only a measure past the limit needs it.
bool CScriptContext::collectedWithinLimit(JSContext* context)
{
    collect(context, GC_NORMAL);
    noteUsedAfterCollection(context);
    if (lookedAtReachable(context) <= HeapLimitBytes)
        return true;
    collect(context, GC_SHRINK);
    return lookedAtReachable(context) <= HeapLimitBytes;
}

u64 CScriptContext::lookedAtReachable(JSContext* context)
{
    u64 arenaRoomBytes = 0;
    const u64 live = measuredLiveBytes(context, arenaRoomBytes);
    const u64 reachable = live > ReachableBaselineBytes ? live - ReachableBaselineBytes : 0;
    noteLook(heldBytes(context), reachable, arenaRoomBytes);
    return reachable;
}

// What the scripts reach grows no more than what the library holds, but for things that take the
// free room of the collector's arenas: past the mark, they may reach more than the limit.
void CScriptContext::noteLook(u64 held, u64 reachable, u64 arenaRoomBytes)
{
    const u64 hidden = reachable + arenaRoomBytes;
    LookMark = HeapLimitBytes + held > hidden ? HeapLimitBytes + held - hidden : 0;
}

// Returns once the collector's background sweeping is over: setting one of its parameters waits
// for that (for the rest of what the collection left its helper threads, a measure waits).
void CScriptContext::collect(JSContext* context, JSGCInvocationKind kind)
{
    JS::PrepareForFullGC(context);
    JS::NonIncrementalGC(context, kind, JS::GCReason::API);
    JS_SetGCParameter(context, JSGC_MAX_BYTES, HeapLimitBytes + HeapBaselineBytes);
}

// The collection leaves the library's helper threads some of what it freed to free (the memory
// that regular expressions and compiles took, which it gives back), and measuring the library's
// live things waits until they have, doing itself what they have not begun: the run goes on from
// what it holds then, however soon they run.
void CScriptContext::collectAtCheck(JSContext* context)
{
    JS_GC(context);
    u64 arenaRoomBytes = 0;
    measuredLiveBytes(context, arenaRoomBytes);
}

// Garbage costs no collection while what the library holds, garbage included, cannot hide more
// than the limit.
bool CScriptContext::keepsWithinLimit(JSContext* context)
{
    return !context || heldBytes(context) <= LookMark || collectedWithinLimit(context);
}

// The limit's worth of the library's use beside what the last collection left: a run that keeps
// more than the limit is stopped by the time it uses twice that.
u64 CScriptContext::collectionMark(u64 usedAfterCollection)
{
    return usedAfterCollection + HeapLimitBytes;
}

void CScriptContext::stop(u64 run, E_SCRIPT_STOP cause)
{
    u64 current = Stop.load();
    while (current >> CauseBits < run && !Stop.compare_exchange_weak(current, run << CauseBits | cause)) {
    }
}

// On the watchdog's thread. Asking at every tick also ends a run over its time whose first
// interrupt some path of the library passed over; a stopped run that a native holds in a
// system call is interrupted there at every tick, until the native returns.
void CScriptContext::onWatchdogTick(u64 run, E_RUN_TIME time)
{
    if (run == 0)
        return;
    if (time != ERT_WITHIN_BUDGET)
        stop(run, time == ERT_PROCESSOR_BUDGET_PASSED ? ESS_TIME : ESS_CLOCK);
    if (isEnding())
        watchEndingRun(run);
    if (Stop.load() >> CauseBits == run)
        Watchdog.interruptRun(run);
    if (Library.Context)
        JS_RequestInterruptCallback(Library.Context);
}

void CScriptContext::watchEndingRun(u64 run)
{
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    if (run != EndingRun) {
        EndingRun = run;
        EndingRunSeen = now;
    }
    if (BlockedRunHandled || now - EndingRunSeen < BlockedRunGrace)
        return;
    BlockedRunHandled = true;
    if (void (*handler)() = BlockedRunHandler.load())
        handler();
}

// Only asks: the interrupt that collects comes at the run's next check, on its own thread.
void CScriptContext::onAllocationsHalfway()
{
    CollectionWanted.store(true, std::memory_order_relaxed);
    requestCheck();
}

// The run is stopped at its next check: refusing the allocation could crash the library.
void CScriptContext::onAllocationsPassed()
{
    requestCheck();
}

// Inside an allocation of the regular-expression engine past the run's memory, which it cannot be
// refused: the engine is stopped by the stack limits until the run's next check or end, and the
// run for its memory.
void CScriptContext::onRegExpPassed()
{
    JSContext* context = get();
    if (!context || RegExpStopped)
        return;
    if (RunDepth > 0)
        stop(currentRun(), ESS_MEMORY);
    lowerStackLimits(context);
}

void CScriptContext::requestCheck()
{
    if (JSContext* context = instance().Library.Context)
        JS_RequestInterruptCallbackCanWait(context);
}

// It runs within the library, where no allocation may be refused for a bound. False ends the
// script without an exception that it could catch; a run stopped for its memory has the
// out-of-memory error reported first. Garbage is collected first when the run's allocations
// have grown halfway to the limit since the last collection; the run goes on from what that
// leaves once all it freed is freed, however soon the library's helper threads run. A run that
// goes on past the end that the end check said stops as at the end request.
bool CScriptContext::onInterrupt(JSContext* context)
{
    const CBoundRefusal unrefused(NoAllocationAccount);
    restoreStackLimits(context);
    if (isStopping())
        return false;
    if (RunDepth == 0)
        return true;
    if (instance().isEndSeenWhileRunning()) {
        stop(currentRun(), ESS_END);
        return false;
    }
    if (CollectionWanted.exchange(false, std::memory_order_relaxed)) {
        collectAtCheck(context);
        noteUsedAfterCollection(context);
        markAllocationBudgetHalfway();
    }
    if (allocationBudgetPassed() || !instance().withinMemoryLimit(context)) {
        stop(currentRun(), ESS_MEMORY);
        JS_ReportOutOfMemory(context);
    }
    return !isStopping();
}

// Short runs, a frame handler's, never ask.
bool CScriptContext::isEndSeenWhileRunning()
{
    bool (*const check)() = EndCheck.load();
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    if (!check || now < NextEndCheck)
        return false;
    NextEndCheck = now + EndCheckPeriod;
    if (!EndSeen && check()) {
        EndSeen = true;
        EndSeenAt = now;
    }
    return EndSeen && now - EndSeenAt >= EndSeenPatience;
}

// The library ran out of memory itself (its heap is at the limit): that stops the run too; no
// allocation is refused for a bound within the library.
// The interrupt asked for here ends it where the script goes on after catching the error.
void CScriptContext::onOutOfMemory(JSContext* context, void*)
{
    const CBoundRefusal unrefused(NoAllocationAccount);
    if (RunDepth == 0)
        return;
    stop(currentRun(), ESS_MEMORY);
    JS_RequestInterruptCallback(context);
}

// Garbage is collected once what the library uses passes the limit's worth beside what the
// last collection left (at most the limit), so that frames which make garbage while the scripts
// keep near the limit cost no collection each, or once the collector's heap fills half the limit.
// Only what still passes the limit after the collection counts, once the library's helper threads
// have freed what it left them. The storage of young objects counts only once a collection has
// moved them out of the nursery, where an object growing without allocating others would
// otherwise stay: every few checks of a run collect anyway (what a short run leaves is looked at
// as it ends).
bool CScriptContext::withinMemoryLimit(JSContext* context)
{
    if (++ChecksSinceCollection < ChecksPerCollection && scriptHeapBytes(context) <= HeapLimitBytes / 2 &&
        usedBytes(context) <= collectionMark(UsedAfterCollection))
        return true;
    ChecksSinceCollection = 0;
    collectAtCheck(context);
    if (noteUsedAfterCollection(context) <= HeapLimitBytes)
        return true;
    collect(context, GC_NORMAL);
    return noteUsedAfterCollection(context) <= HeapLimitBytes;
}

u64 CScriptContext::noteUsedAfterCollection(JSContext* context)
{
    const u64 used = usedBytes(context);
    UsedAfterCollection = std::min(used, HeapLimitBytes);
    return used;
}

// The library's allocations are counted as they are made and freed, on every thread, compiles
// included; without that count (allocations not capped), only the collector's heap.
u64 CScriptContext::heldBytes(JSContext* context)
{
    const SLibrary& library = instance().Library;
    const s64 held = library.Capped ? std::max<s64>(libraryHeldBytes() - library.HeldBaselineBytes, 0) : 0;
    return scriptHeapBytes(context) + static_cast<u64>(held);
}

u64 CScriptContext::scriptHeapBytes(JSContext* context)
{
    const u64 heapBytes = JS_GetGCParameter(context, JSGC_BYTES);
    return heapBytes > HeapBaselineBytes ? heapBytes - HeapBaselineBytes : 0;
}

u64 CScriptContext::usedBytes(JSContext* context)
{
    const u64 heapBytes = scriptHeapBytes(context);
    JS::RootedObject info(context, js::gc::NewMemoryInfoObject(context));
    JS::RootedValue mallocBytes(context);
    if (!info || !JS_GetProperty(context, info, "mallocBytes", &mallocBytes) || !mallocBytes.isNumber()) {
        JS_ClearPendingException(context);
        return heapBytes;
    }
    return heapBytes + static_cast<u64>(mallocBytes.toNumber());
}

} // namespace tarn
