#include "player/memory/librarySlots.h"

#include <cstring>

namespace tarn {
namespace librarySlots {

#if defined(__x86_64__)

// For each name, the slot __imp_tarn_capped_<name>, which holds the function's address (at
// first the function itself), and tarn_capped_<name>, which jumps through it: a library's
// renamed calls of the function and reads of its import pointer both lead through the slot.
// Written in assembly so that the slots hold their first addresses before any code runs; each
// ends in the code section, where the compiler's output starts.
#define TARN_LIBRARY_SLOT(name)                                                                    \
    asm(".data\n"                                                                                  \
        ".p2align 3\n"                                                                             \
        ".globl __imp_tarn_capped_" #name "\n"                                                     \
        "__imp_tarn_capped_" #name ":\n"                                                           \
        ".quad " #name "\n"                                                                        \
        ".text\n"                                                                                  \
        ".p2align 4\n"                                                                             \
        ".globl tarn_capped_" #name "\n"                                                           \
        "tarn_capped_" #name ":\n"                                                                 \
        "jmp *__imp_tarn_capped_" #name "(%rip)\n");                                               \
    extern void* name##Slot asm("__imp_tarn_capped_" #name);
#include "player/memory/librarySlotNamesWin32.h"
#undef TARN_LIBRARY_SLOT

namespace {

struct SSlot
{
    const char* Name;
    void** Slot;
};

const SSlot Slots[] = {
#define TARN_LIBRARY_SLOT(name) {#name, &name##Slot},
#include "player/memory/librarySlotNamesWin32.h"
#undef TARN_LIBRARY_SLOT
};

// The file names of the libraries whose calls the build renamed, each followed by a comma.
const char* const CappedLibraryFiles[] = {TARN_CAPPED_LIBRARY_FILES nullptr};

bool isCapped(const char* libraryName)
{
    for (const char* const* file = CappedLibraryFiles; *file; ++file)
        if (std::strcmp(*file, libraryName) == 0)
            return true;
    return false;
}

} // namespace

// Every library whose calls the build renamed leads through the same slots.
bool redirect(const char* libraryName, const SReplacement* replacements, std::size_t count)
{
    if (!isCapped(libraryName))
        return false;
    bool redirected = false;
    for (std::size_t i = 0; i < count; ++i)
        for (const SSlot& slot : Slots)
            if (std::strcmp(slot.Name, replacements[i].Name) == 0) {
                __atomic_store_n(slot.Slot, replacements[i].Function, __ATOMIC_RELEASE);
                redirected = true;
            }
    return redirected;
}

#else

// The 32-bit build runs no scripts: no library is renamed for it.
bool redirect(const char*, const SReplacement*, std::size_t)
{
    return false;
}

#endif

} // namespace librarySlots
} // namespace tarn
