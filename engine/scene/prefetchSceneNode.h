// Hints for the frame passes that visit thousands of nodes spread over the heap: start
// loading cache lines of a node that will be visited soon, so that they arrive while the
// nodes before it are worked on. Only hints: nothing of the node is read, nothing can fault.
#ifndef TARN_SCENE_PREFETCH_SCENE_NODE_H
#define TARN_SCENE_PREFETCH_SCENE_NODE_H

#include <cstddef>
#include <cstdint>

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace scene {

const u32 CacheLineBytes = 64;

// The line that holds address. Forced inline: as a call of its own the compiler sees no effect
// in it and drops it.
[[gnu::always_inline]] inline void prefetchLine(const void* address)
{
    __builtin_prefetch(address);
}

// The line bytes past address, which may lie past the end of address's array: worked out as a
// number, so that no pointer leaves its array.
[[gnu::always_inline]] inline void prefetchAhead(const void* address, std::size_t bytes)
{
    prefetchLine(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(address) + bytes));
}

// Lines firstLine to firstLine + lineCount - 1 of the node (or of an array, however long).
[[gnu::always_inline]] inline void prefetchNodeLines(const void* node, u32 firstLine, u32 lineCount)
{
    for (u32 line = firstLine; line < firstLine + lineCount; ++line)
        prefetchAhead(node, std::size_t(line) * CacheLineBytes);
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_PREFETCH_SCENE_NODE_H
