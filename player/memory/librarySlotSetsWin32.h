// The slot sets of the Windows build: each leads the renamed calls of some static libraries
// (cmake/TarnBuild.cmake, tarn_cap_library_allocations) through slots of its own, which
// librarySlotSetWin32.cpp defines once for each set in the programs that link such a library.
#ifndef TARN_PLAYER_MEMORY_LIBRARY_SLOT_SETS_WIN32_H
#define TARN_PLAYER_MEMORY_LIBRARY_SLOT_SETS_WIN32_H

#include <cstddef>

namespace tarn {
namespace librarySlots {

// A slot: the address that a function's renamed calls jump to, by the function's name.
struct SSlot
{
    const char* Name;
    void** Slot;
};

struct SSlotSet
{
    // The file names of the libraries whose calls lead through the set, ended by a null.
    const char* const* LibraryFiles;
    const SSlot* Slots;
    std::size_t SlotCount;
    SSlotSet* Next;
};

// The sets that the program links, each added once as the program starts.
inline SSlotSet* SlotSets = nullptr;

} // namespace librarySlots
} // namespace tarn

#endif // TARN_PLAYER_MEMORY_LIBRARY_SLOT_SETS_WIN32_H
