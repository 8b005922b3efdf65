// A cap on each single allocation of a shared library. SpiderMonkey has a limit for its
// collector's heap, but the characters of strings, the contents of array buffers and its own
// tables come from malloc, calloc and realloc without one: it counts them only once they are
// made, so one statement could take a gigabyte before any check. The cap redirects the
// library's own references to those three functions (its global offset table), so nothing
// else in the process is touched: a request larger than the cap fails as when the system has
// no memory left, which the library reports as out of memory. ELF on x86-64 only.
#ifndef TARN_PLAYER_SCRIPT_LIBRARY_ALLOCATION_CAP_H
#define TARN_PLAYER_SCRIPT_LIBRARY_ALLOCATION_CAP_H

#include <cstddef>

namespace tarn {

// Caps the allocations of the library that holds the function at maxBytes each, before any
// thread of the library allocates. False when the library's tables cannot be read: it then
// allocates as before.
bool capLibraryAllocations(const void* libraryFunction, std::size_t maxBytes);

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_LIBRARY_ALLOCATION_CAP_H
