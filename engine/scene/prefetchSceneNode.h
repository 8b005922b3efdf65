// Hints for the frame passes that visit thousands of nodes spread over the heap: start
// loading cache lines of a node that will be visited soon, so that they arrive while the
// nodes before it are worked on. Only hints: nothing of the node is read, nothing can fault.
#ifndef TARN_SCENE_PREFETCH_SCENE_NODE_H
#define TARN_SCENE_PREFETCH_SCENE_NODE_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace scene {

const u32 CacheLineBytes = 64;

// Lines firstLine to firstLine + lineCount - 1 of the node. Forced inline: as a call of its
// own the compiler sees no effect in it and drops it.
[[gnu::always_inline]] inline void prefetchNodeLines(const void* node, u32 firstLine, u32 lineCount)
{
    const char* lines = static_cast<const char*>(node) + firstLine * CacheLineBytes;
    for (u32 line = 0; line < lineCount; ++line)
        __builtin_prefetch(lines + line * CacheLineBytes);
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_PREFETCH_SCENE_NODE_H
