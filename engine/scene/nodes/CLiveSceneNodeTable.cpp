#include "engine/scene/nodes/CLiveSceneNodeTable.h"

#include "engine/core/CAllocationOwner.h"

#include <cstdint>

namespace tarn {
namespace scene {

namespace {

const u32 SmallestCapacityBits = 10;

} // namespace

CLiveSceneNodeTable::CLiveSceneNodeTable()
    : Slots(size_t(1) << SmallestCapacityBits), Shift(64 - SmallestCapacityBits)
{
}

void CLiveSceneNodeTable::add(ISceneNode* node, u64 serial)
{
    const std::lock_guard<std::mutex> hold(Lock);
    if ((Count + 1) * 2 > Slots.size())
        rehash(Slots.size() * 2);
    else if (Count * 8 < Slots.size() && Slots.size() > (size_t(1) << SmallestCapacityBits))
        rehash(fittingCapacity(Count + 1));
    Slots[slotOf(node)] = SEntry{node, serial};
    ++Count;
}

void CLiveSceneNodeTable::remove(const ISceneNode* node)
{
    const std::lock_guard<std::mutex> hold(Lock);
    const size_t slot = slotOf(node);
    if (!Slots[slot].Node)
        return;
    clearSlot(slot);
    --Count;
}

CLiveSceneNodeTable::SEntry CLiveSceneNodeTable::find(const void* address)
{
    const std::lock_guard<std::mutex> hold(Lock);
    return Slots[slotOf(address)];
}

// Nodes are aligned to cache lines: the bits below carry nothing. The product's top bits
// spread the rest over the slots.
size_t CLiveSceneNodeTable::homeSlot(const void* address) const
{
    const u64 key = static_cast<u64>(reinterpret_cast<std::uintptr_t>(address)) >> 6;
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> Shift);
}

size_t CLiveSceneNodeTable::slotOf(const void* address) const
{
    const size_t mask = Slots.size() - 1;
    size_t slot = homeSlot(address);
    while (Slots[slot].Node && Slots[slot].Node != address)
        slot = (slot + 1) & mask;
    return slot;
}

// As far from growing as from shrinking again.
size_t CLiveSceneNodeTable::fittingCapacity(size_t count)
{
    size_t capacity = size_t(1) << SmallestCapacityBits;
    while (capacity < count * 4)
        capacity *= 2;
    return capacity;
}

// The table is the process's: its storage counts for no owner, also when the making of a node
// for one (a document's copy) grows it.
void CLiveSceneNodeTable::rehash(size_t capacity)
{
    std::vector<SEntry> old;
    {
        const core::CAllocationOwner nobody(0);
        old.resize(capacity);
    }
    old.swap(Slots);
    Shift = 64;
    for (size_t bits = capacity; bits > 1; bits >>= 1)
        --Shift;
    for (const SEntry& entry : old)
        if (entry.Node)
            Slots[slotOf(entry.Node)] = entry;
}

// An entry may move into the hole when its home slot does not lie between the hole and it.
void CLiveSceneNodeTable::clearSlot(size_t slot)
{
    const size_t mask = Slots.size() - 1;
    for (size_t next = (slot + 1) & mask; Slots[next].Node; next = (next + 1) & mask) {
        const size_t home = homeSlot(Slots[next].Node);
        if (((next - home) & mask) >= ((next - slot) & mask)) {
            Slots[slot] = Slots[next];
            slot = next;
        }
    }
    Slots[slot] = SEntry();
}

} // namespace scene
} // namespace tarn
