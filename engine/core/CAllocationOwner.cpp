#include "engine/core/CAllocationOwner.h"

#include <atomic>

namespace tarn {
namespace core {

namespace {

// Installed once, before the threads that read them ask.
std::atomic<u32 (*)(u32)> Switch{nullptr};
std::atomic<bool (*)(u32, u64)> HasRoom{nullptr};
thread_local u64 Refusals = 0;

} // namespace

void CAllocationOwner::install(const SCounting& counting)
{
    Switch.store(counting.Switch);
    HasRoom.store(counting.HasRoom);
}

u32 CAllocationOwner::current()
{
    const u32 owner = switchTo(0);
    switchTo(owner);
    return owner;
}

u32 CAllocationOwner::switchTo(u32 owner)
{
    u32 (*const switchOwner)(u32) = Switch.load(std::memory_order_relaxed);
    return switchOwner ? switchOwner(owner) : 0;
}

bool CAllocationOwner::hasRoom(u32 owner, u64 bytes)
{
    bool (*const hasRoomFor)(u32, u64) = HasRoom.load(std::memory_order_relaxed);
    return owner == 0 || !hasRoomFor || hasRoomFor(owner, bytes);
}

bool CAllocationOwner::allows(u64 bytes)
{
    if (hasRoom(current(), bytes))
        return true;
    ++Refusals;
    return false;
}

u64 CAllocationOwner::refusals()
{
    return Refusals;
}

} // namespace core
} // namespace tarn
