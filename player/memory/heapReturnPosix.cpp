#include "player/memory/heapReturn.h"

#include <malloc.h>

namespace tarn {

namespace {

// Blocks of a few megabytes that a frame makes and drops (typed arrays, texts) come from the heap;
// larger ones are mapped apart and go back to the system as they are freed. Some blocks of a
// document's load lie between 4 and 8 MB: kept in the heap, they raise the player's peak by
// about 7 MB.
const int MappedBlockBytes = 4 * 1024 * 1024;
// What the heap keeps free at its top: what a frame allocates and frees again, which would
// otherwise grow and shrink the heap every frame. As much of what a document lets go of at once
// stays too.
const int KeptFreeBytes = 4 * 1024 * 1024;

} // namespace

// Fixed thresholds: by default the mapping threshold starts at 128 KB and rises only as mapped
// blocks are freed, up to 32 MB, after which blocks of that size stay in the heap once freed.
void keepFrameGarbageInTheHeap()
{
    mallopt(M_MMAP_THRESHOLD, MappedBlockBytes);
    mallopt(M_TRIM_THRESHOLD, KeptFreeBytes);
}

// Free bytes of every arena, their tops included.
std::size_t freeHeapBytes()
{
    return mallinfo2().fordblks;
}

void returnFreedHeapMemory(std::size_t freeBefore)
{
    if (freeHeapBytes() > freeBefore + static_cast<std::size_t>(KeptFreeBytes))
        malloc_trim(0);
}

} // namespace tarn
