// Growing lists that are kept from one use to the next (a collision query's triangles, a
// driver's colours). The growth counts for the calling thread's allocation owner
// (CAllocationOwner), which may have no room for it: then the list stays as it is and its
// user does without it, until there is room.
#ifndef TARN_CORE_SCRATCH_ROOM_H
#define TARN_CORE_SCRATCH_ROOM_H

#include "engine/core/CAllocationOwner.h"
#include "engine/core/tarnArray.h"

namespace tarn {
namespace core {

// Gives the list count elements at least; false, the list unchanged, when the owner may not
// take them.
template <class T>
bool growScratch(array<T>& list, u32 count)
{
    if (list.size() >= count)
        return true;
    if (list.allocated_size() < count && !CAllocationOwner::allows(static_cast<u64>(count) * sizeof(T)))
        return false;
    list.set_used(count);
    return true;
}

// Whether one element more may be appended: a full list grows to twice its size and one.
template <class T>
bool mayAppend(const array<T>& list)
{
    return list.size() < list.allocated_size()
        || CAllocationOwner::allows((static_cast<u64>(list.size()) * 2 + 1) * sizeof(T));
}

} // namespace core
} // namespace tarn

#endif // TARN_CORE_SCRATCH_ROOM_H
