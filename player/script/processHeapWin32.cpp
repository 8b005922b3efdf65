#include "player/script/processHeap.h"

namespace tarn {

u64 processHeapBytes()
{
    return 0;
}

} // namespace tarn
