// A node's children in their order, twice: as the list that getChildren gives and as an
// array of slots that the frame passes walk and look ahead in. A removed child leaves an
// empty slot, and a tree of counts over the slots (a Fenwick tree) gives a child's place and
// the child at a place in time logarithmic in the children's number; the array is closed up
// once more than half of it is empty, and a child removed from the end gives its slot back
// with the empty slots before it. Every child knows its slot, so it is found and removed
// in that time too. The object itself is as small as an array (the passes read its slots
// from the node's first cache line); the rest is made with the first child.
#ifndef TARN_SCENE_C_CHILD_SEQUENCE_H
#define TARN_SCENE_C_CHILD_SEQUENCE_H

#include "engine/core/tarnList.h"
#include "engine/core/tarnTypes.h"

#include <memory>

namespace tarn {
namespace scene {

class ISceneNode;

class CChildSequence
{
public:
    CChildSequence();
    ~CChildSequence();
    CChildSequence(const CChildSequence&) = delete;
    CChildSequence& operator=(const CChildSequence&) = delete;

    const core::list<ISceneNode*>& list() const;
    u32 size() const;

    // The child at index, or null past the last.
    ISceneNode* at(u32 index) const;
    // The place of child among the children, or -1 when it is not one of them.
    s32 indexOf(const ISceneNode* child) const;
    bool holds(const ISceneNode* child) const;

    void append(ISceneNode* child);
    // Whether one child more may be appended: the storage has room for it already, or the
    // calling thread's allocation owner (core::CAllocationOwner) may take its growth.
    bool mayAppend() const;
    // Before the child at index; at the end when index is size().
    void insert(u32 index, ISceneNode* child);
    // child is one of the children.
    void remove(ISceneNode* child);
    void clear();

    // The slots in order; an empty one holds null, and so does every slot past the last.
    u32 slotCount() const { return SlotCount; }
    ISceneNode* atSlot(u32 slot) const { return slot < SlotCount ? Slots[slot] : nullptr; }
    // The place among the children of the first child at or after slot.
    u32 indexAtSlot(u32 slot) const;
    // The slot of the child at index, slotCount() past the last.
    u32 slotOf(u32 index) const;
    // Counts every change of the children, so that a walk sees when they changed under it.
    u64 changeCount() const;

private:
    struct SIndex;

    SIndex& index() const;
    // Takes the slots' place and number again after they changed.
    void refreshSlots();
    // Fills the empty slots, moving the children forward.
    void closeUp();
    // Gives back the empty slots at the end.
    void dropEmptyTail();

    ISceneNode* const* Slots;
    u32 SlotCount;
    mutable std::unique_ptr<SIndex> Index;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_CHILD_SEQUENCE_H
