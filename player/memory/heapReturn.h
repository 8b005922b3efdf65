// How the process's C allocator keeps and gives back freed memory.
#ifndef TARN_PLAYER_MEMORY_HEAP_RETURN_H
#define TARN_PLAYER_MEMORY_HEAP_RETURN_H

#include <cstddef>

namespace tarn {

// From here on blocks of up to a few megabytes come from the heap, also before one of their size
// was freed, larger ones are mapped apart and go back to the system as they are freed, and the
// heap keeps a few megabytes free at its top: what a frame allocates and frees again reuses the
// heap's pages instead of mapping, filling and unmapping its own each time. Called once, before
// the document loads.
void keepFrameGarbageInTheHeap();

// What the heap holds free now, taken before a document lets go of much at once (its load, a
// scene switch); 0 where it cannot be told.
std::size_t freeHeapBytes();

// Gives what the heap holds free back to the system, wherever it lies in the heap, once the
// document let go of more than a few megabytes since freeHeapBytes() told freeBefore. Less stays
// for what comes next, which reuses those pages instead of faulting in returned ones.
void returnFreedHeapMemory(std::size_t freeBefore);

} // namespace tarn

#endif // TARN_PLAYER_MEMORY_HEAP_RETURN_H
