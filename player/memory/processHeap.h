// What the process's C allocator has given out and not yet taken back, in bytes, what one of its
// blocks holds, and whether the system has a page mapped.
#ifndef TARN_PLAYER_MEMORY_PROCESS_HEAP_H
#define TARN_PLAYER_MEMORY_PROCESS_HEAP_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {

// 0 where it cannot be told.
u64 processHeapBytes();

// The bytes usable in a live block of the C allocator, at least those asked for.
std::size_t cBlockBytes(void* block);

// Whether the page that holds the address is mapped, so that reading it cannot fault.
bool pageIsMapped(const void* address);

} // namespace tarn

#endif // TARN_PLAYER_MEMORY_PROCESS_HEAP_H
