#include "player/memory/heapReturn.h"

#include <malloc.h>

namespace tarn {

namespace {

// Not below the 128 KB from which operator new places a block on a page of its own.
const int MappedBlockBytes = 256 * 1024;
// What the heap keeps free at its top: what a frame allocates and frees again, which would
// otherwise grow and shrink the heap every frame.
const int KeptTopBytes = 4 * 1024 * 1024;

} // namespace

// Fixed thresholds: by default the mapping threshold rises to the largest block freed, and later
// blocks of that size stay in the heap once freed.
void returnLargeBlocksWhenFreed()
{
    mallopt(M_MMAP_THRESHOLD, MappedBlockBytes);
    mallopt(M_TRIM_THRESHOLD, KeptTopBytes);
}

} // namespace tarn
