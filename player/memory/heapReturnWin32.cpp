#include "player/memory/heapReturn.h"

namespace tarn {

// The C runtime's heap gives a large block back to the system as it is freed already.
void returnLargeBlocksWhenFreed()
{
}

} // namespace tarn
