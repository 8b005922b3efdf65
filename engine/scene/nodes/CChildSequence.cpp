#include "engine/scene/nodes/CChildSequence.h"

#include "engine/core/CAllocationOwner.h"
#include "engine/scene/nodes/ISceneNode.h"

#include <algorithm>
#include <vector>

namespace tarn {
namespace scene {

namespace {

u32 lowestBit(u32 value)
{
    return value & (0u - value);
}

u32 highestBit(u32 value)
{
    u32 bit = 1;
    while (bit <= value / 2)
        bit *= 2;
    return bit;
}

// What one element more allocates: nothing while the storage has room, else storage twice as
// large (one element for none).
template <class T>
u64 growthOf(const std::vector<T>& elements)
{
    if (elements.size() < elements.capacity())
        return 0;
    return std::max<u64>(2 * static_cast<u64>(elements.size()), 1) * sizeof(T);
}

// Grows as a push_back would, by the growth that growthOf names.
template <class T>
void reserveOneMore(std::vector<T>& elements)
{
    if (elements.size() == elements.capacity())
        elements.reserve(std::max<std::size_t>(2 * elements.size(), 1));
}

} // namespace

struct CChildSequence::SIndex
{
    core::list<ISceneNode*> Children;
    std::vector<ISceneNode*> Slots;
    // The link in Children of the child in each slot.
    std::vector<core::list<ISceneNode*>::Iterator> Links;
    // Counts[i - 1] is the number of children in the slots i - lowestBit(i) to i - 1.
    std::vector<u32> Counts;
    u64 Changes = 0;

    // The children in the slots before slot.
    u32 countBefore(u32 slot) const
    {
        u32 count = 0;
        for (u32 i = slot; i > 0; i -= lowestBit(i))
            count += Counts[i - 1];
        return count;
    }

    // The count of a slot just added at the end, which holds a child.
    u32 countOfNewSlot(u32 slot) const
    {
        const u32 i = slot + 1;
        u32 count = 1;
        for (u32 below = i - 1; below > i - lowestBit(i); below -= lowestBit(below))
            count += Counts[below - 1];
        return count;
    }

    void uncount(u32 slot)
    {
        for (u32 i = slot + 1; i <= Counts.size(); i += lowestBit(i))
            --Counts[i - 1];
    }

    // What one slot more allocates.
    u64 growth() const { return growthOf(Slots) + growthOf(Links) + growthOf(Counts); }

    // Allocates that growth, so that a slot more is added without allocating.
    void reserveSlot()
    {
        reserveOneMore(Slots);
        reserveOneMore(Links);
        reserveOneMore(Counts);
    }

    // The counts of slots that all hold a child, and each child's slot.
    void countFullSlots(u32 from)
    {
        Counts.resize(Slots.size());
        for (u32 i = 1; i <= Counts.size(); ++i)
            Counts[i - 1] = lowestBit(i);
        for (u32 slot = from; slot < Slots.size(); ++slot)
            Slots[slot]->SlotInParent = slot;
    }
};

CChildSequence::CChildSequence() : Slots(nullptr), SlotCount(0) {}

CChildSequence::~CChildSequence() = default;

CChildSequence::SIndex& CChildSequence::index() const
{
    if (!Index)
        Index.reset(new SIndex());
    return *Index;
}

// Until the first child comes, one empty list that all such sequences share, so that a walk
// over a scene's leaves makes nothing. Never destroyed: nodes may outlive the other static
// objects.
const core::list<ISceneNode*>& CChildSequence::list() const
{
    static const core::list<ISceneNode*>* const none = new core::list<ISceneNode*>();
    return Index ? Index->Children : *none;
}

u32 CChildSequence::size() const
{
    return Index ? Index->Children.size() : 0;
}

u64 CChildSequence::changeCount() const
{
    return Index ? Index->Changes : 0;
}

ISceneNode* CChildSequence::at(u32 index) const
{
    return atSlot(slotOf(index));
}

bool CChildSequence::holds(const ISceneNode* child) const
{
    return child && atSlot(child->SlotInParent) == child;
}

s32 CChildSequence::indexOf(const ISceneNode* child) const
{
    return holds(child) ? static_cast<s32>(indexAtSlot(child->SlotInParent)) : -1;
}

u32 CChildSequence::indexAtSlot(u32 slot) const
{
    return Index ? Index->countBefore(slot < SlotCount ? slot : SlotCount) : 0;
}

// Descends the tree of counts to the last slot before which at most index children lie.
u32 CChildSequence::slotOf(u32 index) const
{
    if (index >= size())
        return SlotCount;
    const std::vector<u32>& counts = Index->Counts;
    u32 slot = 0;
    u32 before = index;
    for (u32 step = highestBit(SlotCount); step > 0; step /= 2) {
        if (slot + step <= SlotCount && counts[slot + step - 1] <= before) {
            slot += step;
            before -= counts[slot - 1];
        }
    }
    return slot;
}

// What may fail to allocate comes first: a failure leaves the children as they were.
void CChildSequence::append(ISceneNode* child)
{
    SIndex& order = index();
    order.reserveSlot();
    order.Children.push_back(child);
    const u32 slot = SlotCount;
    order.Slots.push_back(child);
    order.Links.push_back(order.Children.getLast());
    order.Counts.push_back(order.countOfNewSlot(slot));
    child->SlotInParent = slot;
    ++order.Changes;
    refreshSlots();
}

bool CChildSequence::mayAppend() const
{
    const u64 growth = Index ? Index->growth() : sizeof(SIndex) + SIndex().growth();
    return growth == 0 || core::CAllocationOwner::allows(growth);
}

void CChildSequence::insert(u32 index, ISceneNode* child)
{
    if (index >= size()) {
        append(child);
        return;
    }
    closeUp();
    SIndex& order = *Index;
    core::list<ISceneNode*>::Iterator link;
    if (index == 0) {
        order.Children.push_front(child);
        link = order.Children.begin();
    } else {
        order.Children.insert_after(order.Links[index - 1], child);
        link = order.Links[index - 1] + 1;
    }
    order.Slots.insert(order.Slots.begin() + index, child);
    order.Links.insert(order.Links.begin() + index, link);
    order.countFullSlots(index);
    ++order.Changes;
    refreshSlots();
}

void CChildSequence::remove(ISceneNode* child)
{
    SIndex& order = *Index;
    const u32 slot = child->SlotInParent;
    order.Children.erase(order.Links[slot]);
    order.Slots[slot] = nullptr;
    ++order.Changes;
    if (slot + 1 == SlotCount)
        dropEmptyTail();
    else
        order.uncount(slot);
    if (SlotCount > 2 * size())
        closeUp();
}

void CChildSequence::clear()
{
    if (!Index)
        return;
    Index->Children.clear();
    Index->Slots.clear();
    Index->Links.clear();
    Index->Counts.clear();
    ++Index->Changes;
    refreshSlots();
}

void CChildSequence::closeUp()
{
    SIndex& order = *Index;
    u32 kept = 0;
    for (u32 slot = 0; slot < SlotCount; ++slot) {
        if (!order.Slots[slot])
            continue;
        order.Slots[kept] = order.Slots[slot];
        order.Links[kept] = order.Links[slot];
        ++kept;
    }
    order.Slots.resize(kept);
    order.Links.resize(kept);
    order.countFullSlots(0);
    refreshSlots();
}

// A slot's count lies only in the counts of the slots from it on, so the last ones go with it.
void CChildSequence::dropEmptyTail()
{
    SIndex& order = *Index;
    while (!order.Slots.empty() && !order.Slots.back()) {
        order.Slots.pop_back();
        order.Links.pop_back();
        order.Counts.pop_back();
    }
    refreshSlots();
}

void CChildSequence::refreshSlots()
{
    Slots = Index->Slots.data();
    SlotCount = static_cast<u32>(Index->Slots.size());
}

} // namespace scene
} // namespace tarn
