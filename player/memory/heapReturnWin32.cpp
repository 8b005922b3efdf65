#include "player/memory/heapReturn.h"

namespace tarn {

// The C runtime's heap keeps what a frame frees for reuse and gives a large block back to the
// system as it is freed already.
void keepFrameGarbageInTheHeap()
{
}

std::size_t freeHeapBytes()
{
    return 0;
}

void returnFreedHeapMemory(std::size_t)
{
}

} // namespace tarn
