// The cap's replacements of the C and C++ standards' allocation functions: the tags of the
// blocks they give, and each thread's count of what the library holds and frees.
#include "player/memory/cappedAllocations.h"

#include "player/memory/documentAllocations.h"
#include "player/memory/libraryAllocationCap.h"
#include "player/memory/processHeap.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tarn {

#if defined(__x86_64__)

namespace cappedAllocations {

std::uint64_t TagSecret = 0;
std::size_t CapBytes = MaxRequestBytes;
SBudget Budget;
thread_local SThread Thread = {nullptr, 0, false, false, 0};

// Each thread counts in a count of its own, which only it writes, so that no allocation or free
// waits on another thread's: what the capped libraries hold of what it allocated and freed, and
// what it freed of the blocks counted against the budget of that number. A count outlives its
// thread, for the next thread to take it; threads that find none count in the rest, under a lock.
struct alignas(64) SThreadCount
{
    std::atomic<std::int64_t> Held{0};
    std::atomic<std::uint32_t> FreedBudget{0};
    std::atomic<std::int64_t> Freed{0};
};

namespace {

const std::size_t MaxThreadCounts = 256;
SThreadCount ThreadCounts[MaxThreadCounts];
std::atomic<bool> ThreadCountsTaken[MaxThreadCounts];
// How many counts were ever taken: the others count nothing.
std::atomic<std::size_t> ThreadCountsUsed{0};
SThreadCount RestCount;
std::atomic_flag RestLock = ATOMIC_FLAG_INIT;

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

// Gives the thread's count back as the thread ends; made as the thread takes its count. What the
// thread counts after that goes to the rest.
class CThreadCountRelease
{
public:
    ~CThreadCountRelease()
    {
        if (Thread.Count)
            ThreadCountsTaken[Thread.Count - ThreadCounts].store(false, std::memory_order_release);
        Thread.Count = nullptr;
        Thread.CountsInRest = true;
    }

    bool Armed = false;
};

thread_local CThreadCountRelease ThreadCountRelease;

// The thread's own count, taken at its first count; null for the rest.
__attribute__((noinline)) SThreadCount* countOf(SThread& thread)
{
    if (thread.Count || thread.CountsInRest)
        return thread.Count;
    thread.CountsInRest = true;
    for (std::size_t i = 0; i < MaxThreadCounts; ++i)
        if (!ThreadCountsTaken[i].exchange(true, std::memory_order_acquire)) {
            thread.Count = &ThreadCounts[i];
            thread.CountsInRest = false;
            std::size_t used = ThreadCountsUsed.load(std::memory_order_relaxed);
            while (used <= i && !ThreadCountsUsed.compare_exchange_weak(used, i + 1)) {
            }
            break;
        }
    ThreadCountRelease.Armed = true;
    return thread.Count;
}

// The count's own thread adds to it.
inline void addTo(std::atomic<std::int64_t>& count, std::int64_t bytes)
{
    count.store(count.load(std::memory_order_relaxed) + bytes, std::memory_order_release);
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

__attribute__((noinline)) void addHeldSlowly(SThread& thread, std::int64_t bytes)
{
    if (SThreadCount* count = countOf(thread)) {
        addTo(count->Held, bytes);
        return;
    }
    const CRestLock lock;
    addTo(RestCount.Held, bytes);
}

inline void addHeld(SThread& thread, std::int64_t bytes)
{
    if (__builtin_expect(thread.Count != nullptr, 1))
        addTo(thread.Count->Held, bytes);
    else
        addHeldSlowly(thread, bytes);
}

// On the budget's thread: bytes more are counted against the budget.
inline void grow(std::int64_t bytes)
{
    addOwnGrowth(bytes);
    if (ownGrowth() > Budget.LookAgainAt)
        tellMarksPassed();
}

// Another thread frees what a block was counted against the budget.
__attribute__((noinline)) void giveBackElsewhere(SThread& thread, std::int64_t counted, std::uint32_t budget)
{
    if (SThreadCount* count = countOf(thread)) {
        addFreed(*count, budget, counted);
        return;
    }
    const CRestLock lock;
    addFreed(RestCount, budget, counted);
}

// A free of what a block was counted against the budget of that number gives it back, on
// whichever thread, while that budget is the last opened.
inline void giveBack(SThread& thread, std::int64_t counted, std::uint32_t budget)
{
    if (counted <= 0 || budget != Budget.Number.load(std::memory_order_relaxed))
        return;
    if (thread.OpenedBudget == budget)
        addOwnGrowth(-counted);
    else
        giveBackElsewhere(thread, counted, budget);
}

// Counted against the budget: what its thread allocates while the budget is open, compiles left
// out. Returns the block's tag, but for its check.
inline STag countBlock(std::int64_t held, std::size_t offset)
{
    SThread& thread = Thread;
    addHeld(thread, held);
    if (thread.OpenedBudget == 0 || thread.Compiling || !Budget.Open.load(std::memory_order_relaxed))
        return {held, 0, std::uint64_t(offset) << 32, 0};
    grow(held);
    return {held, held, std::uint64_t(offset) << 32 | thread.OpenedBudget, 0};
}

inline void uncountBlock(const STag& tag)
{
    SThread& thread = Thread;
    addHeld(thread, -tag.Held);
    giveBack(thread, tag.Counted, budgetOf(tag));
}

// The block, reallocated, holds held bytes now: it keeps what it was counted against the budget,
// with its growth (none while compiling), where the budget's thread moves it; elsewhere it gives
// that back. Returns its tag, but for its check.
STag recountBlock(const STag& tag, std::int64_t held)
{
    SThread& thread = Thread;
    const std::int64_t grown = held - tag.Held;
    addHeld(thread, grown);
    const std::uint32_t budget = Budget.Number.load(std::memory_order_relaxed);
    const std::int64_t kept = budgetOf(tag) == budget ? tag.Counted : 0;
    const std::uint64_t offset = tag.Place & ~std::uint64_t(UINT32_MAX);
    if (thread.OpenedBudget == 0 || !Budget.Open.load(std::memory_order_relaxed) || (thread.Compiling && kept <= 0)) {
        giveBack(thread, kept, budget);
        return {held, 0, offset, 0};
    }
    const std::int64_t added = thread.Compiling ? std::min<std::int64_t>(grown, 0) : grown;
    const std::int64_t counted = std::max<std::int64_t>(kept + added, 0);
    grow(counted - kept);
    return {held, counted, offset | (counted > 0 ? budget : 0), 0};
}

const std::size_t PageBytes = 4096;

// The block's address keyed by the secret: what lies before memory that the cap did not tag
// matches it only by guessing the secret.
inline std::uint64_t checkOf(const void* block)
{
    return reinterpret_cast<std::uintptr_t>(block) ^ TagSecret;
}

inline void writeTag(void* at, const void* block, const STag& tag)
{
    STag* written = static_cast<STag*>(at);
    written->Held = tag.Held;
    written->Counted = tag.Counted;
    written->Place = tag.Place;
    written->Check = checkOf(block);
}

// Whether the tag at the address is the block's. What lies before a block of another allocator
// is read past the sanitizer, which sees it as out of bounds.
#if defined(__SANITIZE_ADDRESS__)
__attribute__((no_sanitize("address")))
#endif
inline bool readTagAt(const void* at, const void* block, STag& tag)
{
    const STag* read = static_cast<const STag*>(at);
    tag.Held = read->Held;
    tag.Counted = read->Counted;
    tag.Place = read->Place;
    tag.Check = read->Check;
    return tag.Check == checkOf(block);
}

// The tag is wiped as its block is freed, so that a block freed twice is not taken for the cap's.
inline void wipeTag(void* at)
{
    static_cast<STag*>(at)->Check = 0;
}

inline char* tagBefore(const void* block)
{
    return const_cast<char*>(static_cast<const char*>(block)) - TagBytes;
}

} // namespace

std::int64_t threadHeld()
{
    const SThreadCount* count = Thread.Count ? Thread.Count : Thread.CountsInRest ? &RestCount : nullptr;
    return count ? count->Held.load(std::memory_order_relaxed) : 0;
}

std::int64_t heldEverywhere()
{
    std::int64_t held = 0;
    const std::size_t used = ThreadCountsUsed.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < used; ++i)
        held += ThreadCounts[i].Held.load(std::memory_order_acquire);
    const CRestLock lock;
    return held + RestCount.Held.load(std::memory_order_relaxed);
}

// The number is read before and after each count, so that a count that starts anew is not taken
// for the budget's.
std::int64_t freedElsewhere(std::uint32_t budget)
{
    const auto freedOf = [budget](const SThreadCount& count) -> std::int64_t {
        if (count.FreedBudget.load(std::memory_order_acquire) != budget)
            return 0;
        const std::int64_t freed = count.Freed.load(std::memory_order_acquire);
        return count.FreedBudget.load(std::memory_order_acquire) == budget ? freed : 0;
    };
    std::int64_t freed = 0;
    const std::size_t used = ThreadCountsUsed.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < used; ++i)
        freed += freedOf(ThreadCounts[i]);
    const CRestLock lock;
    return freed + freedOf(RestCount);
}

namespace {

// The replacements' own path, made whole within each of them.
#define TARN_INLINED inline __attribute__((always_inline))

// Most requests are within the cap and, on the budget's thread, within the budget's smaller
// headroom and short of the point to look at its marks, by the thread's own count alone.
TARN_INLINED bool allowedQuickly(const SThread& thread, std::size_t bytes, std::size_t added)
{
    return __builtin_expect(bytes <= CapBytes && !thread.Compiling &&
                                (thread.OpenedBudget == 0 ||
                                 static_cast<std::int64_t>(added) <= Budget.Room.load(std::memory_order_relaxed)),
                            1);
}

TARN_INLINED bool allowed(std::size_t bytes, std::size_t added)
{
    return allowedQuickly(Thread, bytes, added) || allowsAfterLooking(bytes, added);
}

// Every block of the C allocator and of the cap is aligned as a tag is; what lies before one that
// starts a page is read only where the system has that page mapped.
TARN_INLINED bool tagRead(const void* block, STag& tag)
{
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
    if (!block || address % alignof(std::max_align_t) != 0 ||
        (address % PageBytes < TagBytes && !pageIsMapped(tagBefore(block))))
        return false;
    return readTagAt(tagBefore(block), block, tag);
}

TARN_INLINED void* taggedHere(void* memory, std::size_t offset, std::size_t held)
{
    if (!memory)
        return nullptr;
    char* block = static_cast<char*>(memory) + offset;
    writeTag(tagBefore(block), block, countBlock(static_cast<std::int64_t>(held), offset));
    return block;
}

TARN_INLINED void* untaggedHere(void* block)
{
    STag tag;
    if (!tagRead(block, tag))
        return block;
    wipeTag(tagBefore(block));
    uncountBlock(tag);
    return static_cast<char*>(block) - offsetOf(tag);
}

#undef TARN_INLINED

} // namespace

bool allows(std::size_t bytes, std::size_t added)
{
    return allowed(bytes, added);
}

bool readTag(const void* block, STag& tag)
{
    return tagRead(block, tag);
}

void* tagged(void* memory, std::size_t offset, std::size_t held)
{
    return taggedHere(memory, offset, held);
}

void* untagged(void* block)
{
    return untaggedHere(block);
}

void* refuse()
{
    errno = ENOMEM;
    return nullptr;
}

namespace {

// The full paths of malloc and free, which take every case.
__attribute__((noinline)) void* mallocSlowly(std::size_t bytes)
{
    return allowed(bytes, bytes) ? taggedHere(std::malloc(bytes + TagBytes), TagBytes, bytes) : refuse();
}

__attribute__((noinline)) void freeSlowly(void* memory)
{
    std::free(untaggedHere(memory));
}

} // namespace

// The most common request on the shortest path, with no calls but the C allocator's: one that
// goes through by the counts alone, from a thread with a count of its own. Anything else takes
// the full path; a request that the allocator fails counts nothing.
void* cappedMalloc(std::size_t bytes)
{
    SThread& thread = Thread;
    if (!allowedQuickly(thread, bytes, bytes) || !thread.Count)
        return mallocSlowly(bytes);
    char* memory = static_cast<char*>(std::malloc(bytes + TagBytes));
    if (__builtin_expect(!memory, 0))
        return nullptr;
    char* block = memory + TagBytes;
    const std::int64_t held = static_cast<std::int64_t>(bytes);
    addTo(thread.Count->Held, held);
    // Within the point to look at the marks again.
    const std::uint32_t budget = thread.OpenedBudget;
    if (budget != 0)
        addOwnGrowth(held);
    writeTag(memory, block, {held, budget != 0 ? held : 0, std::uint64_t(TagBytes) << 32 | budget, 0});
    return block;
}

// The most common free on the shortest path: a block of the cap's that does not start a page,
// freed on a thread with a count of its own, counted against no budget or against the one that
// the thread has open.
void cappedFree(void* memory)
{
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(memory);
    SThread& thread = Thread;
    STag tag;
    if (__builtin_expect(address % alignof(std::max_align_t) != 0 || address % PageBytes < TagBytes ||
                             !readTagAt(tagBefore(memory), memory, tag) || !thread.Count ||
                             (tag.Counted > 0 && budgetOf(tag) != thread.OpenedBudget),
                         0))
        return freeSlowly(memory);
    wipeTag(tagBefore(memory));
    addTo(thread.Count->Held, -tag.Held);
    if (tag.Counted > 0)
        addOwnGrowth(-tag.Counted);
    std::free(static_cast<char*>(memory) - offsetOf(tag));
}

// Answers for blocks of operator new too, which the library may ask about; the tags are not the
// library's to use.
std::size_t cappedUsableSize(void* memory)
{
    std::size_t bytes = 0;
    bool library = false;
    if (usableBlockBytes(memory, bytes, library))
        return library ? bytes - TagBytes : bytes;
    STag tag;
    if (readTag(memory, tag))
        return cBlockBytes(static_cast<char*>(memory) - offsetOf(tag)) - offsetOf(tag);
    return memory ? cBlockBytes(memory) : 0;
}

void* reallocated(void* memory, std::size_t bytes, const SAllocator& allocator)
{
    STag tag;
    if (!readTag(memory, tag)) {
        if (!memory)
            return allows(bytes, bytes) ? tagged(allocator.Reallocate(nullptr, bytes + TagBytes, allocator.Context),
                                                 TagBytes, bytes)
                                        : refuse();
        return allows(bytes, 0) ? allocator.Reallocate(memory, bytes, allocator.Context) : refuse();
    }
    const std::size_t had = static_cast<std::size_t>(tag.Held);
    const std::size_t offset = offsetOf(tag);
    if (!allows(bytes, bytes > had ? bytes - had : 0))
        return refuse();
    char* moved = static_cast<char*>(
        allocator.Reallocate(static_cast<char*>(memory) - offset, bytes + offset, allocator.Context));
    if (!moved)
        return nullptr;
    char* block = moved + offset;
    writeTag(tagBefore(block), block, recountBlock(tag, static_cast<std::int64_t>(bytes)));
    return block;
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

namespace {

void* cappedCalloc(std::size_t count, std::size_t size)
{
    if (size != 0 && count > SIZE_MAX / size)
        return refuse();
    const std::size_t bytes = count * size;
    return allows(bytes, bytes) ? tagged(std::calloc(bytes + TagBytes, 1), TagBytes, bytes) : refuse();
}

void* reallocateC(void* memory, std::size_t bytes, void*)
{
    return std::realloc(memory, bytes);
}

void* cappedRealloc(void* memory, std::size_t bytes)
{
    return reallocated(memory, bytes, {reallocateC, nullptr});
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
    if (!block.Memory)
        return nullptr;
    writeTag(static_cast<char*>(block.Memory) + block.Usable - TagBytes, block.Memory,
             countBlock(static_cast<std::int64_t>(bytes), 0));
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

using librarySlots::entry;

} // namespace

// By the names that the library's symbol table gives them.
const librarySlots::SReplacement StandardReplacements[] = {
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

const std::size_t StandardReplacementCount = sizeof(StandardReplacements) / sizeof(StandardReplacements[0]);

#undef SIZE

} // namespace cappedAllocations

std::size_t libraryBlockBytes(const void* block)
{
    return cappedAllocations::cappedUsableSize(const_cast<void*>(block));
}

// The tag ends the usable bytes; the block is known to be the library's, so its tag is taken as
// it reads.
void forgetLibraryBlock(void* block, std::size_t usable)
{
    using namespace cappedAllocations;
    char* at = static_cast<char*>(block) + usable - TagBytes;
    STag tag;
    if (readTagAt(at, block, tag))
        uncountBlock(tag);
    wipeTag(at);
}

#else

std::size_t libraryBlockBytes(const void* block)
{
    return block ? cBlockBytes(const_cast<void*>(block)) : 0;
}

void forgetLibraryBlock(void*, std::size_t)
{
}

#endif

} // namespace tarn
