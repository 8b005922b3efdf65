#include "player/memory/processHeap.h"

#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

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

bool pageIsMapped(const void* address)
{
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    return mincore(reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) & ~(page - 1)), 1, &resident) == 0;
}

} // namespace tarn
