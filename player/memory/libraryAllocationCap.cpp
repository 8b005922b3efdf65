#include "player/memory/libraryAllocationCap.h"

#include "player/memory/cappedAllocations.h"
#include "player/memory/librarySlots.h"
#include "player/memory/systemRandomWord.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

namespace tarn {

#if defined(__x86_64__)

namespace cappedAllocations {

namespace {

// Past the budget the run is told, to be stopped at its next check. Only the budget's own
// thread meets refusals (the library's collecting and compiling threads never do), and only
// once its growth passes the budget by far, in a statement that allocates without any check
// between: large requests first, the rest after a reserve far beyond what the library's
// bookkeeping takes between two checks.
const std::size_t LargeRequestBytes = 1024 * 1024;
const std::int64_t HeadroomBytes = 16 * 1024 * 1024;

// The spared part (the whole library when it cannot be told apart), its bounds and what is told
// when it passes the budget; how many of the innermost frames of a request that would be refused
// are searched for its code.
std::vector<librarySlots::SCodeRange> SparedPart;
bool SparedEverywhere = false;
std::size_t SparedMaxBytes = 0;
std::int64_t SparedReserveBytes = 0;
std::atomic<void (*)()> OnSparedPartPassed{nullptr};
const int SparedPartFrames = 24;

// What is told halfway to the budget and on passing it, the halfway mark, whether the growth
// passed the budget, and the pauses.
std::atomic<void (*)()> OnHalfway{nullptr};
std::atomic<void (*)()> OnPassed{nullptr};
std::atomic<std::int64_t> HalfwayMark{INT64_MAX};
std::atomic<bool> Passed{false};
std::atomic<int> Pauses{0};

bool counting()
{
    return Budget.Open.load(std::memory_order_acquire);
}

bool paused()
{
    return Pauses.load(std::memory_order_relaxed) > 0;
}

void tell(const std::atomic<void (*)()>& onMark)
{
    if (void (*told)() = onMark.load(std::memory_order_relaxed))
        told();
}

// On the budget's thread: what it holds of what it allocated since the budget opened, counted
// against the budget, less what any thread freed of that.
std::int64_t growth()
{
    return ownGrowth() - freedElsewhere(Budget.Number.load(std::memory_order_relaxed));
}

// On the budget's thread, for the growth then: the own count may rise by as much as the growth
// lies below the nearest mark not yet passed before the marks are looked at again, as other
// threads' frees only lower the growth. The room moves with the point to look closer, so that the
// own count stays.
void setLookAgain(std::int64_t now)
{
    std::int64_t nearest = HalfwayMark.load(std::memory_order_relaxed);
    if (!Passed.load(std::memory_order_relaxed))
        nearest = std::min(nearest, Budget.Bytes.load(std::memory_order_relaxed));
    const std::int64_t own = ownGrowth();
    Budget.LookAgainAt = nearest == INT64_MAX ? INT64_MAX : own + (nearest - now);
    const std::int64_t lookCloserAt =
        std::min(Budget.LookAgainAt, Budget.Bytes.load(std::memory_order_relaxed) + LargeRequestHeadroomBytes);
    Budget.LookCloserAt.store(lookCloserAt, std::memory_order_relaxed);
    Budget.Room.store(lookCloserAt - own, std::memory_order_relaxed);
}

// The own count is looked at first: the growth is never more.
bool withinBudget(std::size_t added, std::int64_t reserve)
{
    if (!Thread.OpenedBudget || !counting() || paused())
        return true;
    const std::int64_t headroom = (added >= LargeRequestBytes ? LargeRequestHeadroomBytes : HeadroomBytes) + reserve;
    const std::int64_t most = Budget.Bytes.load(std::memory_order_relaxed) + headroom;
    const auto fits = [&](std::int64_t grown) {
        return grown <= most && added <= static_cast<std::uint64_t>(most - grown);
    };
    return fits(ownGrowth()) || fits(growth());
}

// A compile is not held to the budget; the spared part holds it to its reserve instead.
bool compilePassedReserve()
{
    return Thread.Compiling && threadHeld() - Thread.CompileHeldMark > SparedReserveBytes;
}

bool inSparedPart()
{
    return SparedEverywhere || librarySlots::isCalledFrom(SparedPart, SparedPartFrames);
}

} // namespace

// Told outside any lock: what is told may allocate.
void tellMarksPassed()
{
    const std::int64_t now = growth();
    std::int64_t mark = HalfwayMark.load(std::memory_order_relaxed);
    if (now > mark && HalfwayMark.compare_exchange_strong(mark, INT64_MAX, std::memory_order_relaxed))
        tell(OnHalfway);
    if (now > Budget.Bytes.load(std::memory_order_relaxed) && !paused() && !Passed.exchange(true))
        tell(OnPassed);
    setLookAgain(now);
}

// The stack is searched only for a request that would be refused, or that a compile past the
// reserve makes. The spared part is told once it passes the budget, and given what its own bounds
// allow all the same.
bool allowsAfterLooking(std::size_t bytes, std::size_t added)
{
    if (bytes > MaxRequestBytes)
        return false;
    const bool withinOwnBudget = withinBudget(added, 0);
    const bool passedReserve = compilePassedReserve();
    if (bytes <= CapBytes && withinOwnBudget && !passedReserve)
        return true;
    if (!inSparedPart())
        return bytes <= CapBytes && withinOwnBudget;
    if (!withinOwnBudget || passedReserve)
        tell(OnSparedPartPassed);
    return bytes <= SparedMaxBytes && withinBudget(added, SparedReserveBytes);
}

} // namespace cappedAllocations

bool capLibraryAllocations(const char* libraryName, std::size_t maxBytes)
{
    using namespace cappedAllocations;
    CapBytes = std::min(maxBytes, MaxRequestBytes);
    if (TagSecret == 0 && !systemRandomWord(TagSecret))
        TagSecret = reinterpret_cast<std::uintptr_t>(&TagSecret) ^
                    static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::vector<librarySlots::SReplacement> replacements(StandardReplacements,
                                                         StandardReplacements + StandardReplacementCount);
    replacements.insert(replacements.end(), PlatformReplacements, PlatformReplacements + PlatformReplacementCount);
    return librarySlots::redirect(libraryName, replacements.data(), replacements.size());
}

// Where the part cannot be told apart, the whole library is spared: nothing in it is refused for
// the budget short of the part's own bounds, and the run is stopped at its next check instead.
bool spareLibraryPart(const char* libraryName, const char* symbolPrefix, std::size_t maxBytes,
                      std::size_t reserveBytes, void (*onPassed)())
{
    using namespace cappedAllocations;
    SparedMaxBytes = maxBytes;
    SparedReserveBytes = static_cast<std::int64_t>(reserveBytes);
    OnSparedPartPassed.store(onPassed, std::memory_order_relaxed);
    SparedEverywhere = !librarySlots::findPart(libraryName, symbolPrefix, SparedPart);
    return !SparedEverywhere;
}

// What was counted before the budget opened belongs to no budget: its frees give no room.
void openAllocationBudget(std::size_t bytes, void (*onHalfway)(), void (*onPassed)())
{
    using namespace cappedAllocations;
    Budget.Bytes.store(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
    OnHalfway.store(onHalfway, std::memory_order_relaxed);
    OnPassed.store(onPassed, std::memory_order_relaxed);
    const std::uint32_t number = Budget.Number.load(std::memory_order_relaxed) + 1;
    Budget.Number.store(number != 0 ? number : 1, std::memory_order_release);
    Thread.OpenedBudget = Budget.Number.load(std::memory_order_relaxed);
    Budget.Room.store(Budget.LookCloserAt.load(std::memory_order_relaxed), std::memory_order_relaxed);
    Passed.store(false, std::memory_order_relaxed);
    markAllocationBudgetHalfway();
    Budget.Open.store(true, std::memory_order_release);
}

void markAllocationBudgetHalfway()
{
    using namespace cappedAllocations;
    const std::int64_t now = growth();
    HalfwayMark.store(now + (Budget.Bytes.load(std::memory_order_relaxed) - now) / 2, std::memory_order_relaxed);
    setLookAgain(now);
}

void closeAllocationBudget()
{
    cappedAllocations::Budget.Open.store(false, std::memory_order_release);
    cappedAllocations::Thread.OpenedBudget = 0;
}

std::int64_t allocationBudgetGrowth()
{
    return cappedAllocations::growth();
}

bool allocationBudgetPassed()
{
    return cappedAllocations::Passed.load(std::memory_order_relaxed);
}

void pauseAllocationBudget()
{
    cappedAllocations::Pauses.fetch_add(1, std::memory_order_relaxed);
}

void resumeAllocationBudget()
{
    cappedAllocations::Pauses.fetch_sub(1, std::memory_order_relaxed);
}

void pauseAllocationBudgetToCompile()
{
    pauseAllocationBudget();
    cappedAllocations::Thread.CompileHeldMark = cappedAllocations::threadHeld();
    cappedAllocations::Thread.Compiling = true;
}

void resumeAllocationBudgetAfterCompiling()
{
    cappedAllocations::Thread.Compiling = false;
    resumeAllocationBudget();
}

std::int64_t libraryHeldBytes()
{
    return cappedAllocations::heldEverywhere();
}

#else

bool capLibraryAllocations(const char*, std::size_t)
{
    return false;
}

bool spareLibraryPart(const char*, const char*, std::size_t, std::size_t, void (*)())
{
    return false;
}

void openAllocationBudget(std::size_t, void (*)(), void (*)())
{
}

void markAllocationBudgetHalfway()
{
}

void closeAllocationBudget()
{
}

std::int64_t allocationBudgetGrowth()
{
    return 0;
}

bool allocationBudgetPassed()
{
    return false;
}

void pauseAllocationBudget()
{
}

void resumeAllocationBudget()
{
}

void pauseAllocationBudgetToCompile()
{
}

void resumeAllocationBudgetAfterCompiling()
{
}

std::int64_t libraryHeldBytes()
{
    return 0;
}

#endif

} // namespace tarn
