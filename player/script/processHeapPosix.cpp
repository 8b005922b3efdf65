#include "player/script/processHeap.h"

#include <malloc.h>

namespace tarn {

// The blocks in the allocator's arenas and those it mapped apart.
u64 processHeapBytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<u64>(heap.uordblks) + static_cast<u64>(heap.hblkhd);
}

std::size_t cBlockBytes(void* block)
{
    return malloc_usable_size(block);
}

} // namespace tarn
