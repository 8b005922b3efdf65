#include "player/script/processHeap.h"

#include <malloc.h>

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

} // namespace tarn
