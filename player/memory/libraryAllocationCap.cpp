#include "player/memory/libraryAllocationCap.h"

#include "player/memory/cappedAllocations.h"
#include "player/memory/documentAllocations.h"
#include "player/memory/librarySlots.h"
#include "player/memory/processHeap.h"

#include <algorithm>
#include <atomic>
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

// The library's part that is spared refusals up to its own bounds, and what is told when it
// passes the budget; how many of the innermost frames of a request that would be refused are
// searched for its code.
librarySlots::SCodeRange SparedPart;
std::size_t SparedMaxBytes = 0;
std::int64_t SparedReserveBytes = 0;
std::atomic<void (*)()> OnSparedPartPassed{nullptr};
const int SparedPartFrames = 24;

// The budget: whether it is open, which it is (a number that each opening raises), its bytes,
// what is told halfway and on passing it, what the library holds of what its thread allocated
// since it opened (the budget's thread alone writes it), the halfway mark, whether the growth
// passed the budget, and the pauses.
std::atomic<bool> BudgetOpen{false};
std::atomic<std::uint64_t> BudgetNumber{0};
std::atomic<std::int64_t> BudgetBytes{0};
std::atomic<void (*)()> OnHalfway{nullptr};
std::atomic<void (*)()> OnPassed{nullptr};
// The growth changes at each of the budget's thread's allocations and frees: a line of the
// processor's cache of its own keeps the words that every thread reads off it.
alignas(64) std::atomic<std::int64_t> Growth{0};
alignas(64) std::atomic<std::int64_t> HalfwayMark{INT64_MAX};
std::atomic<bool> Passed{false};
std::atomic<int> Pauses{0};
thread_local bool OnBudgetThread = false;
thread_local bool Compiling = false;
// What the thread held when its compile began.
thread_local std::int64_t CompileHeldMark = 0;

// What the capped libraries hold of what they allocated, on every thread, compiles included:
// each thread counts in a slot of its own, which only it writes, so that no allocation waits on
// another thread's; a thread that ends, or finds no free slot, counts in what is left.
const std::size_t HeldSlotCount = 256;
// A line of the processor's cache each, so that no two threads write the same line.
struct alignas(64) SHeldSlot
{
    std::atomic<std::int64_t> Bytes{0};
};
SHeldSlot HeldSlots[HeldSlotCount];
std::atomic<bool> HeldSlotsTaken[HeldSlotCount];
SHeldSlot HeldLeft;

// The calling thread's slot, or HeldLeft; null until the thread first counts. Plain, so that
// reading it costs what reading any variable of the thread does.
thread_local SHeldSlot* ThreadHeldSlot = nullptr;

// Gives the thread's slot back as the thread ends: what it counted stays counted.
class CHeldSlotRelease
{
public:
    ~CHeldSlotRelease()
    {
        SHeldSlot* slot = ThreadHeldSlot;
        ThreadHeldSlot = &HeldLeft;
        if (!slot || slot == &HeldLeft)
            return;
        HeldLeft.Bytes.fetch_add(slot->Bytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
        slot->Bytes.store(0, std::memory_order_relaxed);
        HeldSlotsTaken[slot - HeldSlots].store(false, std::memory_order_release);
    }

    // Set as the thread claims its slot: the release is made then, and runs as the thread ends.
    bool Armed = false;
};

thread_local CHeldSlotRelease HeldSlotRelease;

SHeldSlot* claimHeldSlot()
{
    ThreadHeldSlot = &HeldLeft;
    for (std::size_t slot = 0; slot < HeldSlotCount; ++slot)
        if (!HeldSlotsTaken[slot].exchange(true, std::memory_order_acquire)) {
            ThreadHeldSlot = &HeldSlots[slot];
            break;
        }
    HeldSlotRelease.Armed = true;
    return ThreadHeldSlot;
}

// What the calling thread holds of what it allocated and freed itself.
std::int64_t threadHeld()
{
    const SHeldSlot* slot = ThreadHeldSlot;
    return slot ? slot->Bytes.load(std::memory_order_relaxed) : 0;
}

inline void addHeld(std::int64_t bytes)
{
    SHeldSlot* slot = ThreadHeldSlot;
    if (!slot)
        slot = claimHeldSlot();
    if (slot == &HeldLeft)
        HeldLeft.Bytes.fetch_add(bytes, std::memory_order_relaxed);
    else
        slot->Bytes.store(slot->Bytes.load(std::memory_order_relaxed) + bytes, std::memory_order_relaxed);
}

// What the budget's thread recorded of a block: the bytes counted against the budget for it
// (more than nothing: only such blocks are recorded; 0 for no record) and the bytes it holds.
struct SRecord
{
    std::int64_t Counted = 0;
    std::int64_t Held = 0;
};

// Blocks and their records, by address: open addressing with linear probing, where a removal
// moves the later entries of its cluster back, so that no marks stay behind.
class CBudgetBlocks
{
public:
    // The block's record, which is taken out.
    SRecord take(void* block)
    {
        if (Used == 0)
            return {};
        std::size_t slot = find(block);
        if (!Slots[slot].Block)
            return {};
        const SRecord record = Slots[slot].Record;
        for (std::size_t next = following(slot); Slots[next].Block; next = following(next))
            if (!between(slot, home(Slots[next].Block), next)) {
                Slots[slot] = Slots[next];
                slot = next;
            }
        Slots[slot] = SSlot();
        --Used;
        return record;
    }

    // The block's record from now on; the bytes counted for it before (0 for nothing). Throws
    // std::bad_alloc when there is no memory for more slots.
    std::int64_t put(void* block, const SRecord& record)
    {
        if ((Used + 1) * 2 > Mask + 1)
            grow();
        SSlot& slot = Slots[find(block)];
        const std::int64_t before = slot.Record.Counted;
        Used += slot.Block ? 0 : 1;
        slot.Block = block;
        slot.Record = record;
        return before;
    }

    // A table grown past its first slots gives its memory back.
    void clear()
    {
        if (Slots.size() > FirstSlots) {
            std::vector<SSlot>().swap(Slots);
            Mask = 0;
        } else if (Used > 0) {
            std::fill(Slots.begin(), Slots.end(), SSlot());
        }
        Used = 0;
    }

private:
    struct SSlot
    {
        void* Block = nullptr;
        SRecord Record;
    };

    static constexpr std::size_t FirstSlots = 1024;

    // Blocks are aligned to 16 bytes; the high bits of the product go to the low ones.
    std::size_t home(void* block) const
    {
        const std::uint64_t mixed = (reinterpret_cast<std::uintptr_t>(block) >> 4) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(mixed ^ (mixed >> 32)) & Mask;
    }

    std::size_t following(std::size_t slot) const { return (slot + 1) & Mask; }

    // Whether slot, on the way from first to last, wrapping, comes after first.
    static bool between(std::size_t first, std::size_t slot, std::size_t last)
    {
        return first <= last ? first < slot && slot <= last : first < slot || slot <= last;
    }

    // The block's slot, or the empty one where it would go.
    std::size_t find(void* block) const
    {
        std::size_t slot = home(block);
        while (Slots[slot].Block && Slots[slot].Block != block)
            slot = following(slot);
        return slot;
    }

    void grow()
    {
        std::vector<SSlot> old(std::max(FirstSlots, Slots.size() * 2));
        old.swap(Slots);
        Mask = Slots.size() - 1;
        for (const SSlot& slot : old)
            if (slot.Block)
                Slots[find(slot.Block)] = slot;
    }

    std::vector<SSlot> Slots;
    // The slots' count less one (0 for none), as the count is a power of two.
    std::size_t Mask = 0;
    std::size_t Used = 0;
};

// The blocks that the budget's thread counted since the budget opened and the bytes counted for
// each: only their frees give room back. The growth is their sum. Only the budget's thread reads
// or changes them; other threads leave the blocks they free in RemoteFrees.
CBudgetBlocks BudgetBlocks;

// The pages in which the budget's thread recorded blocks, each marked with the number of the
// budget that last recorded one there (pages that share a mark share it), so that another thread
// leaves the budget's thread only the frees that may be of its blocks: the blocks of each thread
// mostly lie in pages of their own. Only the budget's thread marks; a mark is never taken back
// while its budget is open.
class CRecordedPages
{
public:
    void mark(void* block, std::uint64_t budget)
    {
        std::atomic<std::uint32_t>& mark = Marks[markOf(block)];
        if (mark.load(std::memory_order_relaxed) != static_cast<std::uint32_t>(budget))
            mark.store(static_cast<std::uint32_t>(budget), std::memory_order_relaxed);
    }

    // On any thread: false when the budget's thread surely recorded no block in the block's page
    // while that budget was open. A block recorded before it was handed to the thread is seen.
    bool mayHold(void* block, std::uint64_t budget) const
    {
        return Marks[markOf(block)].load(std::memory_order_relaxed) == static_cast<std::uint32_t>(budget);
    }

private:
    static constexpr unsigned PageBits = 12;
    static constexpr unsigned MarkBits = 14;

    static std::size_t markOf(void* block)
    {
        const std::uint64_t page = reinterpret_cast<std::uintptr_t>(block) >> PageBits;
        return static_cast<std::size_t>((page * 0x9E3779B97F4A7C15ull) >> (64 - MarkBits));
    }

    std::atomic<std::uint32_t> Marks[std::size_t(1) << MarkBits] = {};
};

CRecordedPages RecordedPages;

// Blocks freed on other threads while a budget was open, each with the number of that budget, for
// the budget's thread to take from its record at its next allocation or free: a bounded queue of
// many writers and one reader, in which each cell's sequence tells whose turn it is. A block
// that finds the queue full keeps its room taken.
class CRemoteFrees
{
public:
    CRemoteFrees()
    {
        for (std::size_t cell = 0; cell < CellCount; ++cell)
            Cells[cell].Sequence.store(cell, std::memory_order_relaxed);
    }

    void push(void* block, std::uint64_t budget)
    {
        std::uint64_t position = Tail.load(std::memory_order_relaxed);
        for (;;) {
            SCell& cell = Cells[position & (CellCount - 1)];
            const std::uint64_t sequence = cell.Sequence.load(std::memory_order_acquire);
            if (sequence < position)
                return;
            if (sequence > position) {
                position = Tail.load(std::memory_order_relaxed);
            } else if (Tail.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                cell.Block = block;
                cell.Budget = budget;
                cell.Sequence.store(position + 1, std::memory_order_release);
                return;
            }
        }
    }

    // The reader's: whether a block may wait to be taken out (one being put in may not be ready).
    bool waiting() const { return Tail.load(std::memory_order_relaxed) != Head; }

    // Whether a block was taken out, in order: block and budget then tell it.
    bool pop(void*& block, std::uint64_t& budget)
    {
        SCell& cell = Cells[Head & (CellCount - 1)];
        if (cell.Sequence.load(std::memory_order_acquire) != Head + 1)
            return false;
        block = cell.Block;
        budget = cell.Budget;
        cell.Sequence.store(Head + CellCount, std::memory_order_release);
        ++Head;
        return true;
    }

private:
    static constexpr std::size_t CellCount = 1 << 14;

    struct SCell
    {
        std::atomic<std::uint64_t> Sequence{0};
        void* Block = nullptr;
        std::uint64_t Budget = 0;
    };

    SCell Cells[CellCount];
    // Apart from the cells, which the writers change.
    alignas(64) std::atomic<std::uint64_t> Tail{0};
    // The reader's alone.
    std::uint64_t Head = 0;
};

CRemoteFrees RemoteFrees;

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

// Told outside the lock: what is told may allocate.
inline void tellMarksPassed(std::int64_t growth)
{
    std::int64_t mark = HalfwayMark.load(std::memory_order_relaxed);
    if (growth > mark && HalfwayMark.compare_exchange_strong(mark, INT64_MAX, std::memory_order_relaxed))
        tell(OnHalfway);
    if (growth > BudgetBytes.load(std::memory_order_relaxed) && !paused() &&
        !Passed.load(std::memory_order_relaxed) && !Passed.exchange(true, std::memory_order_relaxed))
        tell(OnPassed);
}

// On the budget's thread: changes the growth by bytes.
std::int64_t grow(std::int64_t bytes)
{
    const std::int64_t growth = Growth.load(std::memory_order_relaxed) + bytes;
    Growth.store(growth, std::memory_order_relaxed);
    return growth;
}

// On the budget's thread: the block's record, which is taken out, and what it counted is given
// back to the budget.
inline SRecord takeRecord(void* block)
{
    const SRecord record = BudgetBlocks.take(block);
    grow(-record.Counted);
    return record;
}

void takeWaitingFrees()
{
    void* block = nullptr;
    std::uint64_t budget = 0;
    const std::uint64_t current = BudgetNumber.load(std::memory_order_relaxed);
    while (RemoteFrees.pop(block, budget))
        if (budget == current)
            takeRecord(block);
}

// On the budget's thread: the blocks of this budget that other threads freed are counted no more.
inline void takeRemoteFrees()
{
    if (RemoteFrees.waiting())
        takeWaitingFrees();
}

// Another thread's free of a block that the budget's thread may have recorded is left to it.
void leaveForBudgetThread(void* block)
{
    const std::uint64_t budget = BudgetNumber.load(std::memory_order_acquire);
    if (RecordedPages.mayHold(block, budget))
        RemoteFrees.push(block, budget);
}

// The bytes counted for the block, which is counted no more; 0 for one never counted. A block
// freed on another thread is left for the budget's thread (0).
std::int64_t takeCounted(void* block)
{
    if (!OnBudgetThread) {
        leaveForBudgetThread(block);
        return 0;
    }
    takeRemoteFrees();
    return takeRecord(block).Counted;
}

// The budget's thread's block, which holds held bytes, is counted for bytes, where that is more
// than nothing. A block whose record cannot be made is counted for good.
inline void countBlock(void* block, std::int64_t bytes, std::int64_t held)
{
    if (bytes <= 0 || !OnBudgetThread)
        return;
    takeRemoteFrees();
    std::int64_t growth = 0;
    try {
        // A block that the program freed outside the library is gone when its place returns.
        growth = grow(bytes - BudgetBlocks.put(block, {bytes, held}));
        RecordedPages.mark(block, BudgetNumber.load(std::memory_order_relaxed));
    } catch (const std::bad_alloc&) {
        growth = grow(bytes);
    }
    tellMarksPassed(growth);
}

std::int64_t usableBytes(void* memory)
{
    return static_cast<std::int64_t>(cBlockBytes(memory));
}

std::int64_t measureC(void* block, void*)
{
    return usableBytes(block);
}

// What a compile allocates is not counted against the budget: it goes at the library's next
// collection, not with the run. It is held all the same.
inline void countHeld(void* block, std::int64_t bytes)
{
    addHeld(bytes);
    if (counting() && !Compiling)
        countBlock(block, bytes, bytes);
}

void uncountHeld(void* block, std::int64_t bytes)
{
    addHeld(-bytes);
    if (counting())
        takeCounted(block);
}

} // namespace

namespace cappedAllocations {

namespace {

bool withinBudget(std::size_t added, std::int64_t reserve)
{
    if (!OnBudgetThread || !counting() || paused())
        return true;
    const std::int64_t headroom = (added >= LargeRequestBytes ? LargeRequestHeadroomBytes : HeadroomBytes) + reserve;
    const std::int64_t room =
        BudgetBytes.load(std::memory_order_relaxed) + headroom - Growth.load(std::memory_order_relaxed);
    return room >= 0 && added <= static_cast<std::uint64_t>(room);
}

// A compile is not held to the budget; the spared part holds it to its reserve instead.
bool compilePassedReserve()
{
    return Compiling && threadHeld() - CompileHeldMark > SparedReserveBytes;
}

} // namespace

// The stack is searched only for a request that would be refused, or that a compile past the
// reserve makes. The spared part is told once it passes the budget, and given what its own bounds
// allow all the same.
bool allows(std::size_t bytes, std::size_t added)
{
    const bool withinOwnBudget = withinBudget(added, 0);
    const bool passedReserve = compilePassedReserve();
    if (bytes <= CapBytes && withinOwnBudget && !passedReserve)
        return true;
    if (!librarySlots::isCalledFrom(SparedPart, SparedPartFrames))
        return bytes <= CapBytes && withinOwnBudget;
    if (!withinOwnBudget || passedReserve)
        tell(OnSparedPartPassed);
    return bytes <= SparedMaxBytes && withinBudget(added, SparedReserveBytes);
}

void* refuse()
{
    errno = ENOMEM;
    return nullptr;
}

void* counted(void* block, std::int64_t bytes)
{
    if (block)
        countHeld(block, bytes);
    return block;
}

// The budget's thread takes the block's record first: a recorded block is not measured.
void uncounted(void* block, BlockMeasure measure, void* context)
{
    if (!block)
        return;
    if (OnBudgetThread && counting()) {
        takeRemoteFrees();
        const SRecord record = takeRecord(block);
        addHeld(-(record.Counted > 0 ? record.Held : measure(block, context)));
    } else {
        uncountHeld(block, measure(block, context));
    }
}

void* countedCBlock(void* block)
{
    return block ? counted(block, usableBytes(block)) : nullptr;
}

void* cappedMalloc(std::size_t bytes)
{
    return allows(bytes, bytes) ? countedCBlock(std::malloc(bytes)) : refuse();
}

void cappedFree(void* memory)
{
    uncounted(memory, measureC, nullptr);
    std::free(memory);
}

// Answers for blocks of operator new too, which the library may ask about.
std::size_t cappedUsableSize(void* memory)
{
    std::size_t bytes = 0;
    return usableBlockBytes(memory, bytes) ? bytes : cBlockBytes(memory);
}

// A moved block is counted for what its old place was, with its growth (none while compiling).
void* reallocated(void* memory, std::size_t bytes, const SAllocator& allocator)
{
    const std::int64_t old = memory ? allocator.Measure(memory, allocator.Context) : 0;
    if (!allows(bytes, bytes > static_cast<std::uint64_t>(old) ? bytes - old : 0))
        return refuse();
    const std::int64_t kept = memory && counting() ? takeCounted(memory) : 0;
    void* moved = allocator.Reallocate(memory, bytes, allocator.Context);
    // Zero bytes free the memory; a failure keeps it.
    if (!moved && bytes != 0) {
        countBlock(memory, kept, old);
        return moved;
    }
    const std::int64_t held = moved ? allocator.Measure(moved, allocator.Context) : 0;
    const std::int64_t grown = held - old;
    addHeld(grown);
    if (moved && counting())
        countBlock(moved, kept + (Compiling ? std::min<std::int64_t>(grown, 0) : grown), held);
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
    return allows(count * size, count * size) ? countedCBlock(std::calloc(count, size)) : refuse();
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
    const SGivenBlock block = allocateLibraryBlock(bytes, alignment, array);
    return counted(block.Memory, static_cast<std::int64_t>(block.Bytes));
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
    std::vector<SReplacement> replacements(std::begin(Replacements), std::end(Replacements));
    replacements.insert(replacements.end(), PlatformReplacements, PlatformReplacements + PlatformReplacementCount);
    return librarySlots::redirect(libraryName, replacements.data(), replacements.size());
}

bool spareLibraryPart(const char* libraryName, const char* symbolPrefix, std::size_t maxBytes,
                      std::size_t reserveBytes, void (*onPassed)())
{
    if (!librarySlots::findPart(libraryName, symbolPrefix, SparedPart))
        return false;
    SparedMaxBytes = maxBytes;
    SparedReserveBytes = static_cast<std::int64_t>(reserveBytes);
    OnSparedPartPassed.store(onPassed, std::memory_order_relaxed);
    return true;
}

// What was counted before the budget opened belongs to no budget: its frees give no room.
void openAllocationBudget(std::size_t bytes, void (*onHalfway)(), void (*onPassed)())
{
    BudgetBytes.store(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
    OnHalfway.store(onHalfway, std::memory_order_relaxed);
    OnPassed.store(onPassed, std::memory_order_relaxed);
    OnBudgetThread = true;
    BudgetNumber.fetch_add(1, std::memory_order_release);
    takeRemoteFrees();
    BudgetBlocks.clear();
    Growth.store(0, std::memory_order_relaxed);
    markAllocationBudgetHalfway();
    Passed.store(false, std::memory_order_relaxed);
    BudgetOpen.store(true, std::memory_order_release);
}

void markAllocationBudgetHalfway()
{
    const std::int64_t growth = Growth.load(std::memory_order_relaxed);
    HalfwayMark.store(growth + (BudgetBytes.load(std::memory_order_relaxed) - growth) / 2, std::memory_order_relaxed);
}

void closeAllocationBudget()
{
    BudgetOpen.store(false, std::memory_order_release);
    OnBudgetThread = false;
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
    std::int64_t held = HeldLeft.Bytes.load(std::memory_order_relaxed);
    for (const SHeldSlot& slot : HeldSlots)
        held += slot.Bytes.load(std::memory_order_relaxed);
    return held;
}

std::size_t libraryBlockBytes(const void* block)
{
    return block ? cappedUsableSize(const_cast<void*>(block)) : 0;
}

void forgetLibraryBlock(void* block, std::int64_t bytes)
{
    uncountHeld(block, bytes);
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

void forgetLibraryBlock(void*, std::int64_t)
{
}

#endif

} // namespace tarn
