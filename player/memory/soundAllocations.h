// What the sound library allocates for the sounds a document's scripts start counts for the
// document, wherever it is allocated. A sound belongs to the owner that its starting thread's
// allocations are for (core::CAllocationOwner: a native's, or a script-made node's), the
// mixer's thread allocates for it while it decodes the sound, and what the decoding libraries
// (Ogg Vorbis, tracker modules) take from the C allocator counts, by the address and size of
// each block, for the account of the allocating thread until the block is freed; a block of
// 64 KB or more that the account has no room for is refused, so the library fails as without
// memory, and so is a module or Ogg Vorbis file whose small blocks the account has no room for
// (what the module or Ogg stream reckons from its headers), before the library reads it. No sound starts for a document whose natives hold more than their bound.
#ifndef TARN_PLAYER_MEMORY_SOUND_ALLOCATIONS_H
#define TARN_PLAYER_MEMORY_SOUND_ALLOCATIONS_H

#include <cstdint>

namespace tarn {

// Once for the process; later calls do nothing. Where the decoding libraries' calls cannot be
// redirected (a Linux build for another processor than x86-64) their C blocks are not counted.
void countSoundAllocations();

// How many C blocks the decoding libraries were refused on the calling thread, their account
// having no room for them, with the modules refused for the room of their small blocks.
std::uint64_t refusedSoundBlocks();

} // namespace tarn

#endif // TARN_PLAYER_MEMORY_SOUND_ALLOCATIONS_H
