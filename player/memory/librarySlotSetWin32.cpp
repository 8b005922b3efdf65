// One slot set, built by tarn_cap_library_allocations (cmake/TarnBuild.cmake) for the libraries
// it renamed: TARN_LIBRARY_SLOT_SET names the set, TARN_LIBRARY_SLOT_NAMES the header of its
// functions' names and TARN_LIBRARY_SLOT_FILES the libraries' file names.
#include "player/memory/librarySlotSetsWin32.h"

namespace tarn {
namespace librarySlots {

#define TARN_TEXT(words) #words
#define TARN_EXPANDED_TEXT(words) TARN_TEXT(words)
// The assembly name of a function's renamed calls, as the C compiler writes a C name.
#define TARN_SLOT_SYMBOL(name) \
    TARN_EXPANDED_TEXT(__USER_LABEL_PREFIX__) "tarn_" TARN_EXPANDED_TEXT(TARN_LIBRARY_SLOT_SET) "_" #name
#define TARN_FUNCTION_SYMBOL(name) TARN_EXPANDED_TEXT(__USER_LABEL_PREFIX__) #name

#if defined(__x86_64__)
#define TARN_SLOT_ALIGNMENT "3"
#define TARN_SLOT_WORD ".quad "
#define TARN_SLOT_ADDRESSING "(%rip)"
#else
#define TARN_SLOT_ALIGNMENT "2"
#define TARN_SLOT_WORD ".long "
#define TARN_SLOT_ADDRESSING ""
#endif

// For each name, the slot __imp_<renamed>, which holds the function's address (at first the
// function itself), and <renamed>, which jumps through it: a library's renamed calls of the
// function and reads of its import pointer both lead through the slot. Written in assembly so
// that the slots hold their first addresses before any code runs; each ends in the code section,
// where the compiler's output starts.
#define TARN_LIBRARY_SLOT(name)                                                                    \
    asm(".data\n"                                                                                  \
        ".p2align " TARN_SLOT_ALIGNMENT "\n"                                                       \
        ".globl __imp_" TARN_SLOT_SYMBOL(name) "\n"                                                \
        "__imp_" TARN_SLOT_SYMBOL(name) ":\n"                                                      \
        TARN_SLOT_WORD TARN_FUNCTION_SYMBOL(name) "\n"                                             \
        ".text\n"                                                                                  \
        ".p2align 4\n"                                                                             \
        ".globl " TARN_SLOT_SYMBOL(name) "\n"                                                      \
        TARN_SLOT_SYMBOL(name) ":\n"                                                               \
        "jmp *__imp_" TARN_SLOT_SYMBOL(name) TARN_SLOT_ADDRESSING "\n");                           \
    extern void* name##Slot asm("__imp_" TARN_SLOT_SYMBOL(name));
#include TARN_LIBRARY_SLOT_NAMES
#undef TARN_LIBRARY_SLOT

namespace {

const SSlot Slots[] = {
#define TARN_LIBRARY_SLOT(name) {#name, &name##Slot},
#include TARN_LIBRARY_SLOT_NAMES
#undef TARN_LIBRARY_SLOT
};

const char* const LibraryFiles[] = {TARN_LIBRARY_SLOT_FILES, nullptr};

SSlotSet Set = {LibraryFiles, Slots, sizeof(Slots) / sizeof(Slots[0]), nullptr};

const bool Added = (Set.Next = SlotSets, SlotSets = &Set, true);

} // namespace

} // namespace librarySlots
} // namespace tarn
