// Every scene node made and not yet destroyed, with its serial, found by address in time
// that does not grow with their number: an open-addressing table with linear probing, at most
// half full. Only adding resizes it: a table less than an eighth full shrinks at the next add,
// so that destroying a large scene never rehashes (nor allocates) on the way. Safe from any
// thread.
#ifndef TARN_SCENE_C_LIVE_SCENE_NODE_TABLE_H
#define TARN_SCENE_C_LIVE_SCENE_NODE_TABLE_H

#include "engine/core/tarnTypes.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace tarn {
namespace scene {

class ISceneNode;

class CLiveSceneNodeTable
{
public:
    struct SEntry
    {
        ISceneNode* Node = nullptr;
        u64 Serial = 0;
    };

    CLiveSceneNodeTable();

    // The node must not be in the table.
    void add(ISceneNode* node, u64 serial);
    void remove(const ISceneNode* node);
    // The entry of the node at address; an empty entry when none lives there. address is
    // only compared.
    SEntry find(const void* address);

private:
    size_t homeSlot(const void* address) const;
    // The slot that holds address, or the empty slot where its probe ends.
    size_t slotOf(const void* address) const;
    // The capacity at which count entries fill a quarter of the slots.
    static size_t fittingCapacity(size_t count);
    void rehash(size_t capacity);
    // Empties slot and moves later entries of its probe run back into the hole.
    void clearSlot(size_t slot);

    std::mutex Lock;
    // A power of two of slots; a slot without a node is empty.
    std::vector<SEntry> Slots;
    size_t Count = 0;
    u32 Shift;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_LIVE_SCENE_NODE_TABLE_H
