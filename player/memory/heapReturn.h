// How the process's C allocator gives freed memory back to the system.
#ifndef TARN_PLAYER_MEMORY_HEAP_RETURN_H
#define TARN_PLAYER_MEMORY_HEAP_RETURN_H

namespace tarn {

// From here on a large block goes back to the system as it is freed, so that what a document
// let go does not stay with the process. Called once, before the document loads.
void returnLargeBlocksWhenFreed();

} // namespace tarn

#endif // TARN_PLAYER_MEMORY_HEAP_RETURN_H
