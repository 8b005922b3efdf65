// Functions of the program put in place of those that one shared library calls: the slots of
// the library's global offset table that lead to them are pointed elsewhere, so that only the
// library's own calls change and nothing else in the process is touched (x86-64 only). On
// Windows a static library's calls lead through slots of the program, to which the build
// renamed them (librarySlotSetWin32.cpp).
#ifndef TARN_PLAYER_MEMORY_LIBRARY_SLOTS_H
#define TARN_PLAYER_MEMORY_LIBRARY_SLOTS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarn {
namespace librarySlots {

// A function by the name that the library's symbol table gives it.
struct SReplacement
{
    const char* Name;
    void* Function;
};

template <typename Function>
SReplacement entry(const char* name, Function* function)
{
    return {name, reinterpret_cast<void*>(function)};
}

// Redirects the calls of the loaded library whose file has the name (a version may follow it:
// "libx.so" finds "libx.so.1"; on Windows a static library's file whose calls the build
// renamed, "libx.a"). False when no such library is loaded, its tables cannot be read, a slot
// cannot be written or it calls none of the functions.
bool redirect(const char* libraryName, const SReplacement* replacements, std::size_t count);

// Where a piece of a library's code lies.
struct SCodeRange
{
    std::uintptr_t Begin = 0;
    std::uintptr_t End = 0;
};

// The code of the library's part whose functions' symbol names begin with the prefix, as what the
// library's file says of itself tells it, in ranges that follow one another and do not touch:
// where the file keeps its whole symbol table, each such function's own code; where it keeps
// only the table of what it exports, the code from the lowest such function to the next function
// of another name after the highest one (the part's functions that are not exported lie
// between). False when the library, its symbol tables or such a function are not found.
bool findPart(const char* libraryName, const char* symbolPrefix, std::vector<SCodeRange>& part);

// Whether a frame that returns to the address (just past its call) lies in the code.
inline bool isWithin(const std::vector<SCodeRange>& code, std::uintptr_t address)
{
    const auto after = std::upper_bound(code.begin(), code.end(), address,
                                        [](std::uintptr_t at, const SCodeRange& range) { return at <= range.Begin; });
    return after != code.begin() && address <= (after - 1)->End;
}

// Whether the calling thread returns into the code within its innermost frames.
bool isCalledFrom(const std::vector<SCodeRange>& code, int frames);

} // namespace librarySlots
} // namespace tarn

#endif // TARN_PLAYER_MEMORY_LIBRARY_SLOTS_H
