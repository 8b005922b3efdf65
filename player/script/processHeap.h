// What the process's C allocator has given out and not yet taken back, in bytes.
#ifndef TARN_PLAYER_SCRIPT_PROCESS_HEAP_H
#define TARN_PLAYER_SCRIPT_PROCESS_HEAP_H

#include "engine/core/tarnTypes.h"

namespace tarn {

// 0 where it cannot be told.
u64 processHeapBytes();

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_PROCESS_HEAP_H
