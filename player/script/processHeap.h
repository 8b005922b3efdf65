// What the process's C allocator has given out and not yet taken back, in bytes, and what one of
// its blocks holds.
#ifndef TARN_PLAYER_SCRIPT_PROCESS_HEAP_H
#define TARN_PLAYER_SCRIPT_PROCESS_HEAP_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {

// 0 where it cannot be told.
u64 processHeapBytes();

// The bytes usable in a live block of the C allocator, at least those asked for.
std::size_t cBlockBytes(void* block);

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_PROCESS_HEAP_H
