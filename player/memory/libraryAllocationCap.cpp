#include "player/memory/libraryAllocationCap.h"

#include "player/memory/cappedAllocations.h"
#include "player/memory/documentAllocations.h"
#include "player/memory/librarySlots.h"
#include "player/memory/processHeap.h"
#include "player/memory/systemRandomWord.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

namespace tarn {

#if defined(__x86_64__)

namespace {

// One cap for the process, set before any slot leads here.
std::size_t CapBytes = SIZE_MAX;

// Past the budget the run is told, to be stopped at its next check. Only the budget's own
// thread meets refusals (the library's collecting and compiling threads never do), and only
// once its growth passes the budget by far, in a statement that allocates without any check
// between: large requests first, the rest after a reserve far beyond what the library's
// bookkeeping takes between two checks.
const std::size_t LargeRequestBytes = 1024 * 1024;
const std::int64_t LargeRequestHeadroomBytes = 8 * 1024 * 1024;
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

// The budget: whether it is open, its number (raised at each opening, never 0), its bytes, what
// is told halfway and on passing it, the halfway mark, whether the growth passed the budget, and
// the pauses.
std::atomic<bool> BudgetOpen{false};
std::atomic<std::uint32_t> BudgetNumber{0};
std::atomic<std::int64_t> BudgetBytes{0};
std::atomic<void (*)()> OnHalfway{nullptr};
std::atomic<void (*)()> OnPassed{nullptr};
std::atomic<std::int64_t> HalfwayMark{INT64_MAX};
std::atomic<bool> Passed{false};
std::atomic<int> Pauses{0};
thread_local bool OnBudgetThread = false;
thread_local bool Compiling = false;
// What the thread held when its compile began.
thread_local std::int64_t CompileHeldMark = 0;

// The budget's thread alone writes these: what it counted against the budget less what it freed
// of that itself (other threads' frees of the budget's blocks are in their counts), and the
// count at which the marks are looked at again, as the growth (this less those frees) may then
// pass one.
alignas(64) std::atomic<std::int64_t> OwnGrowth{0};
std::int64_t LookAgainAt = 0;

// The tag that ends each block the cap gives: the bytes counted for it against the budget of
// that number (0 for none) and, in the high half of the word, a check of both and the block's
// address, so that the end of a block the cap did not give (the program's, handed to the
// library) is not taken for a tag. It lies at the end of what the allocator gives the block,
// which the library is not told of; a free reads it, on any thread.
struct STag
{
    std::int64_t Counted;
    std::uint64_t Word;
};
using cappedAllocations::TagBytes;
static_assert(sizeof(STag) == TagBytes, "the tag fills its room");

// Chosen as the first library is capped.
std::uint64_t TagSecret = 0;

std::uint32_t tagCheckOf(const void* block, std::int64_t counted, std::uint32_t budget)
{
    const std::uint64_t mixed = reinterpret_cast<std::uintptr_t>(block) ^ TagSecret ^
                                static_cast<std::uint64_t>(counted) ^ std::uint64_t(budget) << 32;
    return static_cast<std::uint32_t>((mixed * 0x9E3779B97F4A7C15ull) >> 32);
}

// The tag of a block of usable bytes; one counted against no budget needs no check.
void writeTag(void* block, std::size_t usable, std::int64_t counted, std::uint32_t budget)
{
    const STag tag = {counted, budget == 0 ? 0 : budget | std::uint64_t(tagCheckOf(block, counted, budget)) << 32};
    std::memcpy(static_cast<char*>(block) + usable - TagBytes, &tag, TagBytes);
}

// What the block of usable bytes was counted against the budget of that number; 0 for another
// budget or none. The tag is wiped, so that a freed block's end is not taken for it again.
std::int64_t takeCounted(void* block, std::size_t usable, std::uint32_t budget)
{
    if (usable < TagBytes)
        return 0;
    char* end = static_cast<char*>(block) + usable - TagBytes;
    STag tag;
    std::memcpy(&tag, end, TagBytes);
    if (static_cast<std::uint32_t>(tag.Word) != budget || budget == 0 || tag.Counted <= 0 ||
        tag.Word >> 32 != tagCheckOf(block, tag.Counted, budget))
        return 0;
    std::memset(end, 0, TagBytes);
    return tag.Counted;
}

// Each thread counts in a slot of its own, which only it writes, so that no allocation or free
// waits on another thread's: what the capped libraries hold of what it allocated and freed, and
// what it freed of the blocks counted against the budget of that number. A slot outlives its
// thread, counts and all, for the next thread to take it; threads that find none count in the
// rest, under a lock.
struct alignas(64) SThreadCount
{
    std::atomic<std::int64_t> Held{0};
    std::atomic<std::uint32_t> FreedBudget{0};
    std::atomic<std::int64_t> Freed{0};
};

const std::size_t ThreadCountSlots = 256;
SThreadCount ThreadCounts[ThreadCountSlots];
std::atomic<bool> ThreadCountsTaken[ThreadCountSlots];
// How many slots were ever taken: the others count nothing.
std::atomic<std::size_t> ThreadCountsUsed{0};
SThreadCount RestCount;
std::atomic_flag RestLock = ATOMIC_FLAG_INIT;

// The calling thread's slot, or the rest; null until the thread first counts. Plain, so that
// reading it costs what reading any variable of the thread does.
thread_local SThreadCount* ThreadCount = nullptr;

class CRestLock
{
public:
    CRestLock()
    {
        while (RestLock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~CRestLock() { RestLock.clear(std::memory_order_release); }
    CRestLock(const CRestLock&) = delete;
    CRestLock& operator=(const CRestLock&) = delete;
};

// Gives the thread's slot back as the thread ends.
class CThreadCountRelease
{
public:
    ~CThreadCountRelease()
    {
        SThreadCount* count = ThreadCount;
        ThreadCount = &RestCount;
        if (count && count != &RestCount)
            ThreadCountsTaken[count - ThreadCounts].store(false, std::memory_order_release);
    }

    // Set as the thread takes its slot: the release is made then, and runs as the thread ends.
    bool Armed = false;
};

thread_local CThreadCountRelease ThreadCountRelease;

SThreadCount* takeThreadCount()
{
    ThreadCount = &RestCount;
    for (std::size_t slot = 0; slot < ThreadCountSlots; ++slot)
        if (!ThreadCountsTaken[slot].exchange(true, std::memory_order_acquire)) {
            ThreadCount = &ThreadCounts[slot];
            std::size_t used = ThreadCountsUsed.load(std::memory_order_relaxed);
            while (used <= slot && !ThreadCountsUsed.compare_exchange_weak(used, slot + 1)) {
            }
            break;
        }
    ThreadCountRelease.Armed = true;
    return ThreadCount;
}

inline SThreadCount* threadCount()
{
    SThreadCount* count = ThreadCount;
    return count ? count : takeThreadCount();
}

// The slot's own thread adds to a count.
inline void addTo(std::atomic<std::int64_t>& count, std::int64_t bytes)
{
    count.store(count.load(std::memory_order_relaxed) + bytes, std::memory_order_release);
}

// What the calling thread holds of what it allocated and freed itself.
std::int64_t threadHeld()
{
    const SThreadCount* count = ThreadCount;
    return count ? count->Held.load(std::memory_order_relaxed) : 0;
}

inline void addHeld(std::int64_t bytes)
{
    SThreadCount* count = threadCount();
    if (count != &RestCount) {
        addTo(count->Held, bytes);
        return;
    }
    const CRestLock lock;
    addTo(RestCount.Held, bytes);
}

// The count starts at nothing for each budget: its number is written after the count.
void addFreed(SThreadCount& count, std::uint32_t budget, std::int64_t bytes)
{
    if (count.FreedBudget.load(std::memory_order_relaxed) != budget) {
        count.Freed.store(0, std::memory_order_relaxed);
        count.FreedBudget.store(budget, std::memory_order_release);
    }
    addTo(count.Freed, bytes);
}

// What the slot's thread freed of the budget's blocks; the number is read before and after the
// count, so that a count that starts anew is not taken for the budget's.
std::int64_t freedOf(const SThreadCount& count, std::uint32_t budget)
{
    if (count.FreedBudget.load(std::memory_order_acquire) != budget)
        return 0;
    const std::int64_t freed = count.Freed.load(std::memory_order_acquire);
    return count.FreedBudget.load(std::memory_order_acquire) == budget ? freed : 0;
}

// What other threads freed of the blocks counted against the budget.
std::int64_t freedElsewhere(std::uint32_t budget)
{
    std::int64_t freed = 0;
    const std::size_t used = ThreadCountsUsed.load(std::memory_order_acquire);
    for (std::size_t slot = 0; slot < used; ++slot)
        freed += freedOf(ThreadCounts[slot], budget);
    const CRestLock lock;
    return freed + freedOf(RestCount, budget);
}

bool counting()
{
    return BudgetOpen.load(std::memory_order_acquire);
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
    return OwnGrowth.load(std::memory_order_relaxed) - freedElsewhere(BudgetNumber.load(std::memory_order_relaxed));
}

// On the budget's thread, for the growth then: the own count may rise by as much as the growth
// lies below the nearest mark not yet passed before the marks are looked at again, as other
// threads' frees only lower the growth.
void setLookAgain(std::int64_t now)
{
    std::int64_t nearest = HalfwayMark.load(std::memory_order_relaxed);
    if (!Passed.load(std::memory_order_relaxed))
        nearest = std::min(nearest, BudgetBytes.load(std::memory_order_relaxed));
    LookAgainAt = nearest == INT64_MAX ? INT64_MAX : OwnGrowth.load(std::memory_order_relaxed) + (nearest - now);
}

// Told outside any lock: what is told may allocate.
void tellMarksPassed()
{
    const std::int64_t now = growth();
    std::int64_t mark = HalfwayMark.load(std::memory_order_relaxed);
    if (now > mark && HalfwayMark.compare_exchange_strong(mark, INT64_MAX, std::memory_order_relaxed))
        tell(OnHalfway);
    if (now > BudgetBytes.load(std::memory_order_relaxed) && !paused() && !Passed.exchange(true))
        tell(OnPassed);
    setLookAgain(now);
}

// On the budget's thread: bytes more are counted against the budget.
inline void grow(std::int64_t bytes)
{
    const std::int64_t own = OwnGrowth.load(std::memory_order_relaxed) + bytes;
    OwnGrowth.store(own, std::memory_order_relaxed);
    if (own > LookAgainAt)
        tellMarksPassed();
}

// Whether the calling thread counts against the budget what it allocates now.
inline bool countsAgainstBudget()
{
    return OnBudgetThread && !Compiling && counting();
}

// A free of what the block was counted against the budget gives it back, on whichever thread.
void giveBack(std::int64_t counted, std::uint32_t budget)
{
    if (counted <= 0)
        return;
    if (OnBudgetThread) {
        OwnGrowth.store(OwnGrowth.load(std::memory_order_relaxed) - counted, std::memory_order_relaxed);
        return;
    }
    SThreadCount* count = threadCount();
    if (count != &RestCount) {
        addFreed(*count, budget, counted);
        return;
    }
    const CRestLock lock;
    addFreed(RestCount, budget, counted);
}

// What a block that takes bytes of the allocator's holds for the library: its tag is the cap's.
std::int64_t heldIn(std::int64_t bytes)
{
    return std::max<std::int64_t>(bytes - static_cast<std::int64_t>(TagBytes), 0);
}

// A block of usable bytes, which holds held bytes for the library, is the library's from now on.
void countBlock(void* block, std::size_t usable, std::int64_t held)
{
    addHeld(held);
    if (!countsAgainstBudget()) {
        writeTag(block, usable, 0, 0);
        return;
    }
    writeTag(block, usable, held, BudgetNumber.load(std::memory_order_relaxed));
    grow(held);
}

// The block of usable bytes, which held held bytes, is the library's no more.
void uncountBlock(void* block, std::size_t usable, std::int64_t held)
{
    addHeld(-held);
    const std::uint32_t budget = BudgetNumber.load(std::memory_order_relaxed);
    giveBack(takeCounted(block, usable, budget), budget);
}

std::int64_t measureC(void* block, void*)
{
    return static_cast<std::int64_t>(cBlockBytes(block));
}

} // namespace

namespace cappedAllocations {

namespace {

// The own count is looked at first: the growth is never more.
bool withinBudget(std::size_t added, std::int64_t reserve)
{
    if (!OnBudgetThread || !counting() || paused())
        return true;
    const std::int64_t headroom = (added >= LargeRequestBytes ? LargeRequestHeadroomBytes : HeadroomBytes) + reserve;
    const std::int64_t limit = BudgetBytes.load(std::memory_order_relaxed) + headroom;
    const auto fits = [&](std::int64_t grown) {
        return grown <= limit && added <= static_cast<std::uint64_t>(limit - grown);
    };
    return fits(OwnGrowth.load(std::memory_order_relaxed)) || fits(growth());
}

// A compile is not held to the budget; the spared part holds it to its reserve instead.
bool compilePassedReserve()
{
    return Compiling && threadHeld() - CompileHeldMark > SparedReserveBytes;
}

bool inSparedPart()
{
    return SparedEverywhere || librarySlots::isCalledFrom(SparedPart, SparedPartFrames);
}

// The stack is searched only for a request that would be refused, or that a compile past the
// reserve makes. The spared part is told once it passes the budget, and given what its own bounds
// allow all the same.
__attribute__((noinline)) bool allowsAfterLooking(std::size_t bytes, std::size_t added)
{
    if (bytes > SIZE_MAX - TagBytes)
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

} // namespace

// Most requests are within the cap and, on the budget's thread, within the budget's smaller
// headroom by the thread's own count alone.
bool allows(std::size_t bytes, std::size_t added)
{
    if (bytes <= CapBytes && bytes <= SIZE_MAX - TagBytes && !Compiling) {
        if (!OnBudgetThread)
            return true;
        const std::int64_t room = BudgetBytes.load(std::memory_order_relaxed) + LargeRequestHeadroomBytes -
                                  OwnGrowth.load(std::memory_order_relaxed);
        if (room >= 0 && added <= static_cast<std::uint64_t>(room))
            return true;
    }
    return allowsAfterLooking(bytes, added);
}

void* refuse()
{
    errno = ENOMEM;
    return nullptr;
}

void* counted(void* block, std::size_t usable)
{
    if (block)
        countBlock(block, usable, heldIn(static_cast<std::int64_t>(usable)));
    return block;
}

void uncounted(void* block, BlockMeasure measure, void* context)
{
    if (block) {
        const std::int64_t usable = measure(block, context);
        uncountBlock(block, static_cast<std::size_t>(usable), heldIn(usable));
    }
}

void* countedCBlock(void* block)
{
    return block ? counted(block, cBlockBytes(block)) : nullptr;
}

void* cappedMalloc(std::size_t bytes)
{
    return allows(bytes, bytes) ? countedCBlock(std::malloc(bytes + TagBytes)) : refuse();
}

void cappedFree(void* memory)
{
    uncounted(memory, measureC, nullptr);
    std::free(memory);
}

// Answers for blocks of operator new too, which the library may ask about; the tag of the blocks
// the cap gave is not the library's to use.
std::size_t cappedUsableSize(void* memory)
{
    std::size_t bytes = 0;
    bool library = true;
    if (!usableBlockBytes(memory, bytes, library))
        bytes = cBlockBytes(memory);
    return !library ? bytes : bytes > TagBytes ? bytes - TagBytes : 0;
}

// The moved block keeps what its old place was counted against the budget, with its growth (none
// while compiling), where the budget's thread moves it; elsewhere it gives that back.
void* reallocated(void* memory, std::size_t bytes, const SAllocator& allocator)
{
    const std::int64_t old = memory ? allocator.Measure(memory, allocator.Context) : 0;
    const std::int64_t oldUsable = std::max<std::int64_t>(old - static_cast<std::int64_t>(TagBytes), 0);
    if (!allows(bytes, bytes > static_cast<std::uint64_t>(oldUsable) ? bytes - oldUsable : 0))
        return refuse();
    // The tag is read before the block moves, and written back if it cannot.
    const std::uint32_t budget = BudgetNumber.load(std::memory_order_relaxed);
    const std::int64_t kept = memory ? takeCounted(memory, static_cast<std::size_t>(old), budget) : 0;
    void* moved = allocator.Reallocate(memory, bytes + TagBytes, allocator.Context);
    if (!moved) {
        if (kept > 0)
            writeTag(memory, static_cast<std::size_t>(old), kept, budget);
        return moved;
    }
    const std::int64_t held = allocator.Measure(moved, allocator.Context);
    const std::int64_t grown = held - old;
    addHeld(grown);
    if (!countsAgainstBudget() && !(OnBudgetThread && counting() && kept > 0)) {
        writeTag(moved, static_cast<std::size_t>(held), 0, 0);
        giveBack(kept, budget);
        return moved;
    }
    const std::int64_t added = Compiling ? std::min<std::int64_t>(grown, 0) : grown;
    const std::int64_t counted = std::max<std::int64_t>(kept + added, 0);
    writeTag(moved, static_cast<std::size_t>(held), counted, counted > 0 ? budget : 0);
    grow(counted - kept);
    return moved;
}

void* copyText(const char* text, std::size_t length)
{
    char* copy = static_cast<char*>(cappedMalloc(length + 1));
    if (copy) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

} // namespace cappedAllocations

namespace {

using namespace cappedAllocations;

void* cappedCalloc(std::size_t count, std::size_t size)
{
    if (size != 0 && count > SIZE_MAX / size)
        return refuse();
    return allows(count * size, count * size) ? countedCBlock(std::calloc(count * size + TagBytes, 1)) : refuse();
}

void* reallocateC(void* memory, std::size_t bytes, void*)
{
    return std::realloc(memory, bytes);
}

void* cappedRealloc(void* memory, std::size_t bytes)
{
    return reallocated(memory, bytes, {reallocateC, measureC, nullptr});
}

void* cappedStrdup(const char* text)
{
    return copyText(text, std::strlen(text));
}

// The library's operator new gives blocks of the program's operator new, counted here and never
// for a document's natives; whichever library's delete frees one gives its bytes back here.
const std::size_t DefaultAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

void* libraryBlock(std::size_t bytes, std::size_t alignment, bool array)
{
    if (!allows(bytes, bytes))
        return nullptr;
    const SGivenBlock block = allocateLibraryBlock(bytes + TagBytes, alignment, array);
    if (block.Memory)
        countBlock(block.Memory, block.Usable, heldIn(static_cast<std::int64_t>(block.Bytes)));
    return block.Memory;
}

void* thrownIfNull(void* memory)
{
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

template <bool Array>
void* cappedNew(std::size_t bytes)
{
    return thrownIfNull(libraryBlock(bytes, DefaultAlignment, Array));
}

template <bool Array>
void* cappedAlignedNew(std::size_t bytes, std::align_val_t alignment)
{
    return thrownIfNull(libraryBlock(bytes, static_cast<std::size_t>(alignment), Array));
}

template <bool Array>
void* cappedNothrowNew(std::size_t bytes, const std::nothrow_t&) noexcept
{
    return libraryBlock(bytes, DefaultAlignment, Array);
}

template <bool Array>
void* cappedAlignedNothrowNew(std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return libraryBlock(bytes, static_cast<std::size_t>(alignment), Array);
}

// The library's operator delete is the program's; the header tells a block's size, which
// the sized forms need not pass on (nor can where the compiler does not declare them).
using Delete = void(void*) noexcept;
using AlignedDelete = void(void*, std::align_val_t) noexcept;

template <bool Array>
void cappedSizedDelete(void* memory, std::size_t) noexcept
{
    if (Array)
        ::operator delete[](memory);
    else
        ::operator delete(memory);
}

template <bool Array>
void cappedSizedAlignedDelete(void* memory, std::size_t, std::align_val_t alignment) noexcept
{
    if (Array)
        ::operator delete[](memory, alignment);
    else
        ::operator delete(memory, alignment);
}

// How the compiler's names of functions spell std::size_t.
#ifdef _WIN32
#define SIZE "y"
#else
#define SIZE "m"
#endif

// Every entry of the C and C++ standards that allocates or frees a block, by the name that the
// library's symbol table gives it; the platform's own follow them.
using librarySlots::SReplacement;
using librarySlots::entry;

const SReplacement Replacements[] = {
    entry("malloc", cappedMalloc),
    entry("calloc", cappedCalloc),
    entry("realloc", cappedRealloc),
    entry("free", cappedFree),
    entry("strdup", cappedStrdup),
    entry("_Znw" SIZE, cappedNew<false>),
    entry("_Zna" SIZE, cappedNew<true>),
    entry("_Znw" SIZE "St11align_val_t", cappedAlignedNew<false>),
    entry("_Zna" SIZE "St11align_val_t", cappedAlignedNew<true>),
    entry("_Znw" SIZE "RKSt9nothrow_t", cappedNothrowNew<false>),
    entry("_Zna" SIZE "RKSt9nothrow_t", cappedNothrowNew<true>),
    entry("_Znw" SIZE "St11align_val_tRKSt9nothrow_t", cappedAlignedNothrowNew<false>),
    entry("_Zna" SIZE "St11align_val_tRKSt9nothrow_t", cappedAlignedNothrowNew<true>),
    entry("_ZdlPv", static_cast<Delete*>(::operator delete)),
    entry("_ZdaPv", static_cast<Delete*>(::operator delete[])),
    entry("_ZdlPv" SIZE, cappedSizedDelete<false>),
    entry("_ZdaPv" SIZE, cappedSizedDelete<true>),
    entry("_ZdlPvSt11align_val_t", static_cast<AlignedDelete*>(::operator delete)),
    entry("_ZdaPvSt11align_val_t", static_cast<AlignedDelete*>(::operator delete[])),
    entry("_ZdlPv" SIZE "St11align_val_t", cappedSizedAlignedDelete<false>),
    entry("_ZdaPv" SIZE "St11align_val_t", cappedSizedAlignedDelete<true>),
};

#undef SIZE

} // namespace

bool capLibraryAllocations(const char* libraryName, std::size_t maxBytes)
{
    CapBytes = maxBytes;
    if (TagSecret == 0 && !systemRandomWord(TagSecret))
        TagSecret = reinterpret_cast<std::uintptr_t>(&TagSecret) ^
                 static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::vector<SReplacement> replacements(std::begin(Replacements), std::end(Replacements));
    replacements.insert(replacements.end(), PlatformReplacements, PlatformReplacements + PlatformReplacementCount);
    return librarySlots::redirect(libraryName, replacements.data(), replacements.size());
}

// Where the part cannot be told apart, the whole library is spared: nothing in it is refused for
// the budget short of the part's own bounds, and the run is stopped at its next check instead.
bool spareLibraryPart(const char* libraryName, const char* symbolPrefix, std::size_t maxBytes,
                      std::size_t reserveBytes, void (*onPassed)())
{
    SparedMaxBytes = maxBytes;
    SparedReserveBytes = static_cast<std::int64_t>(reserveBytes);
    OnSparedPartPassed.store(onPassed, std::memory_order_relaxed);
    SparedEverywhere = !librarySlots::findPart(libraryName, symbolPrefix, SparedPart);
    return !SparedEverywhere;
}

// What was counted before the budget opened belongs to no budget: its frees give no room.
void openAllocationBudget(std::size_t bytes, void (*onHalfway)(), void (*onPassed)())
{
    BudgetBytes.store(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
    OnHalfway.store(onHalfway, std::memory_order_relaxed);
    OnPassed.store(onPassed, std::memory_order_relaxed);
    OnBudgetThread = true;
    std::uint32_t number = BudgetNumber.load(std::memory_order_relaxed) + 1;
    BudgetNumber.store(number != 0 ? number : 1, std::memory_order_release);
    OwnGrowth.store(0, std::memory_order_relaxed);
    Passed.store(false, std::memory_order_relaxed);
    markAllocationBudgetHalfway();
    BudgetOpen.store(true, std::memory_order_release);
}

void markAllocationBudgetHalfway()
{
    const std::int64_t now = growth();
    HalfwayMark.store(now + (BudgetBytes.load(std::memory_order_relaxed) - now) / 2, std::memory_order_relaxed);
    setLookAgain(now);
}

void closeAllocationBudget()
{
    BudgetOpen.store(false, std::memory_order_release);
    OnBudgetThread = false;
}

std::int64_t allocationBudgetGrowth()
{
    return growth();
}

bool allocationBudgetPassed()
{
    return Passed.load(std::memory_order_relaxed);
}

void pauseAllocationBudget()
{
    Pauses.fetch_add(1, std::memory_order_relaxed);
}

void resumeAllocationBudget()
{
    Pauses.fetch_sub(1, std::memory_order_relaxed);
}

void pauseAllocationBudgetToCompile()
{
    pauseAllocationBudget();
    CompileHeldMark = threadHeld();
    Compiling = true;
}

void resumeAllocationBudgetAfterCompiling()
{
    Compiling = false;
    resumeAllocationBudget();
}

std::int64_t libraryHeldBytes()
{
    std::int64_t held = 0;
    const std::size_t used = ThreadCountsUsed.load(std::memory_order_acquire);
    for (std::size_t slot = 0; slot < used; ++slot)
        held += ThreadCounts[slot].Held.load(std::memory_order_acquire);
    const CRestLock lock;
    return held + RestCount.Held.load(std::memory_order_relaxed);
}

std::size_t libraryBlockBytes(const void* block)
{
    return block ? cappedUsableSize(const_cast<void*>(block)) : 0;
}

void forgetLibraryBlock(void* block, std::int64_t bytes, std::size_t usable)
{
    uncountBlock(block, usable, heldIn(bytes));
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

std::size_t libraryBlockBytes(const void* block)
{
    return block ? cBlockBytes(const_cast<void*>(block)) : 0;
}

void forgetLibraryBlock(void*, std::int64_t, std::size_t)
{
}

#endif

} // namespace tarn
