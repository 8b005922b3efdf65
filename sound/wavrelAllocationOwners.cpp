#include "sound/wavrelAllocationOwners.h"

#include <atomic>

namespace wavrel {

namespace {

std::atomic<const SAllocationOwnerHooks*> Hooks{nullptr};
thread_local u64 RoomRefusals = 0;

} // namespace

void setAllocationOwnerHooks(const SAllocationOwnerHooks* hooks)
{
    Hooks.store(hooks);
}

u32 currentAllocationOwner()
{
    const SAllocationOwnerHooks* hooks = Hooks.load(std::memory_order_acquire);
    return hooks ? hooks->Current() : 0;
}

bool allocationOwnerHasRoom(u32 owner)
{
    const SAllocationOwnerHooks* hooks = Hooks.load(std::memory_order_acquire);
    return owner == 0 || !hooks || hooks->HasRoom(owner);
}

bool allocationOwnerHasRoomFor(u32 owner, u64 bytes)
{
    const SAllocationOwnerHooks* hooks = Hooks.load(std::memory_order_acquire);
    if (owner == 0 || !hooks || !hooks->HasRoomFor || hooks->HasRoomFor(owner, bytes))
        return true;
    ++RoomRefusals;
    return false;
}

u64 roomRefusals()
{
    return RoomRefusals;
}

CAllocatingFor::CAllocatingFor(u32 owner)
    : SwitchedBy(owner ? Hooks.load(std::memory_order_acquire) : nullptr), Previous(0)
{
    if (SwitchedBy)
        Previous = SwitchedBy->AllocateFor(owner);
}

CAllocatingFor::~CAllocatingFor()
{
    if (SwitchedBy)
        SwitchedBy->AllocateFor(Previous);
}

} // namespace wavrel
