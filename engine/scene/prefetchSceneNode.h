// Hints for the frame passes that visit thousands of nodes spread over the heap (and other
// long walks, such as skinning's over the weights): start loading cache lines of a node that
// will be visited soon, so that they arrive while the nodes before it are worked on. Only
// hints: nothing of the node is read, nothing can fault. Every address asked for lies within
// the node or array it is asked for.
#ifndef TARN_SCENE_PREFETCH_SCENE_NODE_H
#define TARN_SCENE_PREFETCH_SCENE_NODE_H

#include <cstddef>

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

// Lines firstLine to firstLine + lineCount - 1 of the node, which is at least that long.
[[gnu::always_inline]] inline void prefetchNodeLines(const void* node, u32 firstLine, u32 lineCount)
{
    const char* const bytes = static_cast<const char*>(node);
    for (u32 line = firstLine; line < firstLine + lineCount; ++line)
        prefetchLine(bytes + std::size_t(line) * CacheLineBytes);
}

// Up to lineCount lines from the start of an array of count elements, none past its end.
template <class T>
[[gnu::always_inline]] inline void prefetchArrayLines(const T* first, u32 count, u32 lineCount)
{
    const std::size_t size = std::size_t(count) * sizeof(T);
    const std::size_t lines = (size + CacheLineBytes - 1) / CacheLineBytes;
    prefetchNodeLines(first, 0, static_cast<u32>(lines < lineCount ? lines : lineCount));
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_PREFETCH_SCENE_NODE_H
