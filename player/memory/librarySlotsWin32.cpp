#include "player/memory/librarySlots.h"

#include "player/memory/librarySlotSetsWin32.h"

#include <cstring>

namespace tarn {
namespace librarySlots {

namespace {

const SSlotSet* setOf(const char* libraryName)
{
    for (const SSlotSet* set = SlotSets; set; set = set->Next)
        for (const char* const* file = set->LibraryFiles; *file; ++file)
            if (std::strcmp(*file, libraryName) == 0)
                return set;
    return nullptr;
}

} // namespace

// Every library of a set leads through the set's slots.
bool redirect(const char* libraryName, const SReplacement* replacements, std::size_t count)
{
    const SSlotSet* set = setOf(libraryName);
    if (!set)
        return false;
    bool redirected = false;
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t slot = 0; slot < set->SlotCount; ++slot)
            if (std::strcmp(set->Slots[slot].Name, replacements[i].Name) == 0) {
                __atomic_store_n(set->Slots[slot].Slot, replacements[i].Function, __ATOMIC_RELEASE);
                redirected = true;
            }
    return redirected;
}

// The program that the static library is linked into keeps no symbol table: no part is found.
bool findPart(const char*, const char*, SCodeRange&)
{
    return false;
}

bool isCalledFrom(const SCodeRange&, int)
{
    return false;
}

} // namespace librarySlots
} // namespace tarn
