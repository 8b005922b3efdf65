#include "player/memory/heapReturn.h"

#include <malloc.h>

namespace tarn {

namespace {

// The largest mapping threshold that glibc's own rising threshold reaches.
const int MappedBlockBytes = 32 * 1024 * 1024;
// What the heap keeps free at its top: what a frame allocates and frees again, which would
// otherwise grow and shrink the heap every frame.
const int KeptTopBytes = 4 * 1024 * 1024;

} // namespace

// Fixed thresholds: by default the mapping threshold starts at 128 KB, so that the first blocks of
// each size are mapped and unmapped until one of them is freed.
void keepFrameGarbageInTheHeap()
{
    mallopt(M_MMAP_THRESHOLD, MappedBlockBytes);
    mallopt(M_TRIM_THRESHOLD, KeptTopBytes);
}

void returnFreedHeapMemory()
{
    malloc_trim(0);
}

} // namespace tarn
