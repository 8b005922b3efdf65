// Whom the calling thread's allocations are for. An owner is a number that the program's
// allocation functions count blocks for; 0 is no one. What is made for an owner (a scene node
// made, or a sound started, while its owner's allocations are counted) keeps it, so that its
// later work (the scene's animation and drawing passes, the mixer decoding the sound) counts
// for the same owner. A program that counts
// installs its functions; without them every owner is 0 and always has room.
#ifndef TARN_CORE_C_ALLOCATION_OWNER_H
#define TARN_CORE_C_ALLOCATION_OWNER_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace core {

class CAllocationOwner
{
public:
    struct SCounting
    {
        // Lets the calling thread's allocations count for the owner; gives the owner they
        // counted for before.
        u32 (*Switch)(u32 owner);
        // Whether the owner may take bytes more.
        bool (*HasRoom)(u32 owner, u64 bytes);
    };
    static void install(const SCounting& counting);

    // The owner the calling thread's allocations count for now.
    static u32 current();
    // Returns the owner they counted for before.
    static u32 switchTo(u32 owner);
    static bool hasRoom(u32 owner, u64 bytes);
    // Whether the calling thread's owner may take bytes more: work that may not (a file's
    // load) fails before it allocates. Each refusal is counted for the thread, so that the
    // caller of that work tells a failure for the owner's bound from another.
    static bool allows(u64 bytes);
    static u64 refusals();

    // While it lives, the calling thread's allocations count for the owner.
    explicit CAllocationOwner(u32 owner) : Previous(switchTo(owner)) {}
    ~CAllocationOwner() { switchTo(Previous); }
    CAllocationOwner(const CAllocationOwner&) = delete;
    CAllocationOwner& operator=(const CAllocationOwner&) = delete;

private:
    u32 Previous;
};

} // namespace core
} // namespace tarn

#endif // TARN_CORE_C_ALLOCATION_OWNER_H
