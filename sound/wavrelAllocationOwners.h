// Whom the sound library's allocations count for. A program that counts its memory by owner
// (numbers of its own; 0 is no one) sets the hooks: a sound belongs to the owner its starting
// thread allocates for, the work done for it later on other threads (the mixer decoding it)
// allocates for that owner too, and no sound starts for an owner without room. Without hooks
// nobody owns anything and everyone has room, as everyone has for any bytes without HasRoomFor.
#ifndef TARN_SOUND_WAVREL_ALLOCATION_OWNERS_H
#define TARN_SOUND_WAVREL_ALLOCATION_OWNERS_H

#include "sound/wavrelTypes.h"

namespace wavrel {

struct SAllocationOwnerHooks
{
    // The owner the calling thread allocates for.
    u32 (*Current)();
    // The calling thread allocates for the owner from now on; gives the one it allocated for.
    u32 (*AllocateFor)(u32 owner);
    // Whether a sound may start for the owner.
    bool (*HasRoom)(u32 owner);
    // Whether the owner has room for bytes more, asked before a decoder is given a file whose
    // small allocations cannot be refused one by one.
    bool (*HasRoomFor)(u32 owner, u64 bytes);
};

// The hooks stay in use until replaced: they must live that long. Null takes them away.
void setAllocationOwnerHooks(const SAllocationOwnerHooks* hooks);

u32 currentAllocationOwner();
bool allocationOwnerHasRoom(u32 owner);
bool allocationOwnerHasRoomFor(u32 owner, u64 bytes);
// How many times allocationOwnerHasRoomFor said no on the calling thread.
u64 roomRefusals();

// While it lives, the calling thread allocates for the owner; for no one (0) it changes
// nothing.
class CAllocatingFor
{
public:
    explicit CAllocatingFor(u32 owner);
    ~CAllocatingFor();
    CAllocatingFor(const CAllocatingFor&) = delete;
    CAllocatingFor& operator=(const CAllocatingFor&) = delete;

private:
    const SAllocationOwnerHooks* SwitchedBy;
    u32 Previous;
};

} // namespace wavrel

#endif // TARN_SOUND_WAVREL_ALLOCATION_OWNERS_H
