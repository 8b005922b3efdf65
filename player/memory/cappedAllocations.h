// What the allocation cap's replacements of the library's allocation functions, which tag and
// count each block (cappedAllocations.cpp and each platform's own), share with the cap's budget
// (libraryAllocationCap.cpp).
#ifndef TARN_PLAYER_MEMORY_CAPPED_ALLOCATIONS_H
#define TARN_PLAYER_MEMORY_CAPPED_ALLOCATIONS_H

#include "player/memory/librarySlots.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace tarn {
namespace cappedAllocations {

// The tag of a block that the cap gives the library: what the library asked for (held), what
// was counted for it against the budget (0 for none), in its place the budget's number and in
// the place's high half where the block lies past what the allocator gave (the offset; 0 for a
// block of operator new), and a check: the block's address keyed by a secret of the process. A
// block of the C allocator or of a system heap has its tag just before it, where the library does
// not look; a block of operator new, whose header lies there, ends in it. Each field is a word,
// written and read whole.
struct STag
{
    std::int64_t Held;
    std::int64_t Counted;
    std::uint64_t Place;
    std::uint64_t Check;
};
const std::size_t TagBytes = sizeof(STag);

inline std::uint32_t budgetOf(const STag& tag)
{
    return static_cast<std::uint32_t>(tag.Place);
}

inline std::uint32_t offsetOf(const STag& tag)
{
    return static_cast<std::uint32_t>(tag.Place >> 32);
}

// Chosen as the first library is capped.
extern std::uint64_t TagSecret;

// The most one request may take, never more than MaxRequestBytes: no request may be so large that a
// tag, or the offset of an aligned block, cannot be added to it.
extern std::size_t CapBytes;
const std::size_t MaxRequestBytes = SIZE_MAX / 2;

// The budget (libraryAllocationCap.h), as counting each block needs it: whether it is open, its
// number (raised at each opening, never 0), its bytes, and what its thread alone writes about its
// own count (what it counted against the budget less what it freed of that itself; other threads'
// frees of the budget's blocks are in their counts): the count at which the marks are looked at
// again, as the growth (this less those frees) may then pass one, the count up to which its
// requests go through without a closer look (the nearer of that and the large requests'
// headroom), and how far its own count lies below that: the room, which each block that it counts
// or gives back moves, with one write.
struct SBudget
{
    std::atomic<bool> Open{false};
    std::atomic<std::uint32_t> Number{0};
    std::atomic<std::int64_t> Bytes{0};
    alignas(64) std::atomic<std::int64_t> Room{0};
    std::atomic<std::int64_t> LookCloserAt{0};
    std::int64_t LookAgainAt = 0;
};
extern SBudget Budget;

// On the budget's thread: its own count, and bytes more counted there (fewer where negative).
inline std::int64_t ownGrowth()
{
    return Budget.LookCloserAt.load(std::memory_order_relaxed) - Budget.Room.load(std::memory_order_relaxed);
}

inline void addOwnGrowth(std::int64_t bytes)
{
    Budget.Room.store(Budget.Room.load(std::memory_order_relaxed) - bytes, std::memory_order_relaxed);
}

// Requests on the budget's thread are let through by its own count up to this far past the
// budget; past that they are looked at closer (allowsAfterLooking).
const std::int64_t LargeRequestHeadroomBytes = 8 * 1024 * 1024;

// What the cap keeps of each thread, in one place that costs what reading any variable of the
// thread does: its own count (null until it first counts, and while it counts in the rest, as it
// found none free or ended), the number of the budget it opened while that is open (0 for none),
// and whether it compiles, with what it held when the compile began.
struct SThreadCount;
struct SThread
{
    SThreadCount* Count;
    std::uint32_t OpenedBudget;
    bool CountsInRest;
    bool Compiling;
    std::int64_t CompileHeldMark;
};
extern thread_local SThread Thread;

// What the calling thread holds of what it allocated and freed itself; what every thread holds;
// what other threads freed of the blocks counted against the budget of that number.
std::int64_t threadHeld();
std::int64_t heldEverywhere();
std::int64_t freedElsewhere(std::uint32_t budget);

// Whether a request that the counts alone do not let through is allowed (libraryAllocationCap.cpp),
// and the budget's marks looked at, as its thread's own count passed the point to look again.
bool allowsAfterLooking(std::size_t bytes, std::size_t added);
void tellMarksPassed();

// Whether the library may be given a request of bytes, of which added are new (a reallocation
// adds only its growth).
bool allows(std::size_t bytes, std::size_t added);

// Null, with errno telling that there is no memory.
void* refuse();

// The block's tag, before it, when the cap gave the block (false for null or another's block).
bool readTag(const void* block, STag& tag);
// The memory (null for none) that the allocator gave for a request of held bytes and the offset
// more: the block past the offset, tagged and counted.
void* tagged(void* memory, std::size_t offset, std::size_t held);
// The block (null for none) is the library's no more: what the allocator gave for it, to free
// (the block itself where the cap did not give it).
void* untagged(void* block);

void* cappedMalloc(std::size_t bytes);
void cappedFree(void* memory);
// The bytes usable in a block of the C allocator or of operator new, its tag left out.
std::size_t cappedUsableSize(void* memory);
// A copy of length characters of the text, ended, by cappedMalloc.
void* copyText(const char* text, std::size_t length);

// How an allocator reallocates a block, or makes one where it is given none.
struct SAllocator
{
    void* (*Reallocate)(void* memory, std::size_t bytes, void* context);
    void* Context;
};

// The allocator's reallocation, capped and counted: a failure keeps the block and its count. A
// block that the cap did not give stays outside it.
void* reallocated(void* memory, std::size_t bytes, const SAllocator& allocator);

// Every entry of the C and C++ standards that allocates or frees a block, and the platform's own
// functions that allocate, free or measure one.
extern const librarySlots::SReplacement StandardReplacements[];
extern const std::size_t StandardReplacementCount;
extern const librarySlots::SReplacement PlatformReplacements[];
extern const std::size_t PlatformReplacementCount;

} // namespace cappedAllocations
} // namespace tarn

#endif // TARN_PLAYER_MEMORY_CAPPED_ALLOCATIONS_H
