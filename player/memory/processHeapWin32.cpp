#include "player/memory/processHeap.h"

#include <malloc.h>
#include <windows.h>

namespace tarn {

// The C runtime's heap tells no total short of walking every block.
u64 processHeapBytes()
{
    return 0;
}

std::size_t cBlockBytes(void* block)
{
    return _msize(block);
}

bool pageIsMapped(const void* address)
{
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(address, &region, sizeof(region)) == 0 || region.State != MEM_COMMIT)
        return false;
    return (region.Protect & (PAGE_NOACCESS | PAGE_GUARD)) == 0;
}

} // namespace tarn
