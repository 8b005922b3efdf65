#include "player/memory/librarySlots.h"

#include "player/memory/librarySlotSetsWin32.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tarn {
namespace librarySlots {

namespace {

// The program marks one part of the static libraries it links: the linker sorts the sections
// of their functions (".text$" and the symbol's name) by name, so the functions whose symbol
// names begin with the prefix lie between a section named by the prefix and one named by the
// prefix and "~", which sorts after any character that a name may have there (one the compiler
// cannot name: the assembler takes it quoted).
#define TARN_MARKED_PART_PREFIX "_ZN2v88internal"
const char MarkedPartPrefix[] = TARN_MARKED_PART_PREFIX;
extern "C" void tarnMarkedPartBegin() __asm__("tarnMarkedPartBegin");
extern "C" void tarnMarkedPartEnd() __asm__("tarnMarkedPartEnd");
__asm__(".section \".text$" TARN_MARKED_PART_PREFIX "\", \"x\"\n"
        "tarnMarkedPartBegin:\n"
        "\tret\n"
        ".section \".text$" TARN_MARKED_PART_PREFIX "~\", \"x\"\n"
        "tarnMarkedPartEnd:\n"
        "\tret\n"
        ".text\n");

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

bool findPart(const char* libraryName, const char* symbolPrefix, std::vector<SCodeRange>& part)
{
    if (!setOf(libraryName) || std::strcmp(symbolPrefix, MarkedPartPrefix) != 0)
        return false;
    part.assign(1, {reinterpret_cast<std::uintptr_t>(&tarnMarkedPartBegin),
                    reinterpret_cast<std::uintptr_t>(&tarnMarkedPartEnd)});
    return true;
}

bool isCalledFrom(const std::vector<SCodeRange>& code, int frames)
{
    void* addresses[64];
    const USHORT found = RtlCaptureStackBackTrace(0, static_cast<ULONG>(std::min(frames, 64)), addresses, nullptr);
    for (USHORT frame = 0; frame < found; ++frame)
        if (isWithin(code, reinterpret_cast<std::uintptr_t>(addresses[frame])))
            return true;
    return false;
}

} // namespace librarySlots
} // namespace tarn
