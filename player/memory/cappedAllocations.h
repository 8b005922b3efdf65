// What the allocation cap's replacements of the library's allocation functions share with those
// that each platform adds for its own functions (libraryAllocationCap.h).
#ifndef TARN_PLAYER_MEMORY_CAPPED_ALLOCATIONS_H
#define TARN_PLAYER_MEMORY_CAPPED_ALLOCATIONS_H

#include "player/memory/librarySlots.h"

#include <cstddef>
#include <cstdint>

namespace tarn {
namespace cappedAllocations {

// Each block that the cap gives the library ends in a tag of this many bytes, which the library
// is not told of: the allocator is asked for that much more.
const std::size_t TagBytes = 16;

// Whether the library may be given a request of bytes, of which added are new (a reallocation
// adds only its growth).
bool allows(std::size_t bytes, std::size_t added);

// Null, with errno telling that there is no memory.
void* refuse();

// The block (null for none), of usable bytes (its tag included), is the library's from now on:
// it is tagged and counted; returns it.
void* counted(void* block, std::size_t usable);
// The bytes an allocator gives a live block.
using BlockMeasure = std::int64_t (*)(void* block, void* context);

// The block (null for none), of the usable bytes that measure tells, is the library's no more:
// what its tag counted against the budget is given back.
void uncounted(void* block, BlockMeasure measure, void* context);
// counted() for a block of the C allocator, by the bytes usable in it.
void* countedCBlock(void* block);

void* cappedMalloc(std::size_t bytes);
void cappedFree(void* memory);
// The bytes usable in a block of the C allocator or of operator new, less the tag.
std::size_t cappedUsableSize(void* memory);
// A copy of length characters of the text, ended, by cappedMalloc.
void* copyText(const char* text, std::size_t length);

// How an allocator reallocates a block (null for none) and the bytes it gives a live block.
struct SAllocator
{
    void* (*Reallocate)(void* memory, std::size_t bytes, void* context);
    BlockMeasure Measure;
    void* Context;
};

// The allocator's reallocation, capped, counted and tagged: a failure keeps the block and its
// count.
void* reallocated(void* memory, std::size_t bytes, const SAllocator& allocator);

// The platform's own functions that allocate, free or measure a block.
extern const librarySlots::SReplacement PlatformReplacements[];
extern const std::size_t PlatformReplacementCount;

} // namespace cappedAllocations
} // namespace tarn

#endif // TARN_PLAYER_MEMORY_CAPPED_ALLOCATIONS_H
