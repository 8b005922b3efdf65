// Bounds what one shared library allocates. The script library bounds its collector's heap, but
// the characters of strings, the contents of array buffers and its own tables come from the C
// and C++ allocation functions without a bound: it counts them only once they are made, and one
// statement could take a gigabyte before any check. The cap redirects the library's own
// references to those functions (its global offset table; on Windows, where the library is
// linked in, the slots that the build renamed its references to), so nothing else in the
// process is touched. A refused request fails as when the system has no memory left, which the
// library reports as out of memory (operator new throws std::bad_alloc).
//
// The words of player/memory:
// - cap: the most one request of a capped library may take.
// - budget: what one run may add to what the library holds, opened and closed on the run's
//   thread (the budget's thread); its growth is what the library holds of what it allocated
//   there since it opened, counted against the budget, less what any thread freed of that.
// - headroom: how far past the budget its thread's requests still go through.
// - held: what the capped libraries hold: the bytes they asked for in the blocks they have not
//   freed, on every thread.
// - tag: what the cap writes beside each block it gives (before it; at the end of a block of
//   operator new): what the block holds, what it counted against which budget, where it lies
//   and a check of all that, so that its free, on any thread, gives exactly that back with
//   nothing to look up and nothing that fills.
// - count: a thread's own tally, which only it writes: of what the library holds and what the
//   thread freed of the budget's blocks (cappedAllocations.cpp), of a document's blocks
//   (documentAllocations.cpp). Others add the counts up, or the thread folds its count into
//   what all read, now and then.
// - refused: a request given no memory; told: a callback called inside an allocation.
// - spared part: the part of the library that cannot survive a refusal (its regular-expression
//   engine), refused only past bounds of its own.
// - account, bound and owner (documentAllocations.h): what a document's natives hold through
//   the program's operator new, the most they may, and for whom a thread allocates.
//
// The cap and the budget hold so:
// - no single request may pass the cap;
// - while a budget is open, each block that the library allocates on the budget's thread is
//   counted against it, and only its own free, on any thread, gives its bytes back (a free of
//   memory allocated before, elsewhere or while compiling gives no room). No allocation or free
//   waits on another thread's: each thread counts what it frees of the budget's blocks in a
//   count of its own, which the budget's thread adds up only when its own count nears a mark.
//   Passing the budget is told, so that the run can be stopped at its next check: some of the
//   library's own bookkeeping (its collector's record of old objects that point at new ones)
//   cannot survive a refusal. Only requests from the budget's thread are refused for it, and
//   only past a headroom that a run reaches only in a statement that allocates without any
//   check between: large requests (a megabyte and more) beyond 8 MB past the budget, others
//   beyond 16 MB. While the budget is paused (the library collects or compiles) nothing is
//   refused for it, nor passes it, but everything counts, except what a compile allocates.
// Apart from the budget, what the library holds is counted, on every thread (each in a count of
// its own), compiles included; blocks that the C library makes for it (a path that realpath or
// getcwd allocates) are copied into blocks of the cap, and on Windows the blocks of the system
// heaps it allocates from count as its own. A block that the program allocated and handed to
// the library stays outside the cap: its reallocation and free count nothing.
// The library's operator new gives blocks of the program's operator new (documentAllocations.h)
// and its operator delete is the program's: a C++ block made on one side of the library's
// boundary may be freed on the other, and what it counted is given back either way.
// x86-64 only.
#ifndef TARN_PLAYER_MEMORY_LIBRARY_ALLOCATION_CAP_H
#define TARN_PLAYER_MEMORY_LIBRARY_ALLOCATION_CAP_H

#include <cstddef>
#include <cstdint>

namespace tarn {

// Caps the allocations of the loaded library whose file has the name (a version may follow
// it: "libx.so" finds "libx.so.1"; on Windows the static library's file, "libx.a"), before any
// thread of the library allocates. The cap and the budget are the process's, shared by every library capped. False when no such library
// is loaded or its tables cannot be read: it then allocates as before.
bool capLibraryAllocations(const char* libraryName, std::size_t maxBytes);

// Requests made inside a part of a capped library that cannot survive a refusal, but has bounds
// of its own (one frame of the requesting thread, among its innermost, returns into the code of
// the library's functions whose symbol names begin with the prefix, as the library's file tells:
// librarySlots.h), are refused only past maxBytes for one request, or, on the budget's thread,
// once the growth passes the budget by reserveBytes more than others may. They count as others
// do. onPassed (may be null) is called at each of its requests that others would be refused for
// the budget, and at each that a compile makes once the compiling thread holds reserveBytes more
// than when the compile began, so that the part can be stopped by other means; it is called
// inside the allocation, on the requesting thread. False when the part is not found: the whole
// library is then spared and told so, so that no refusal meets the part.
bool spareLibraryPart(const char* libraryName, const char* symbolPrefix, std::size_t maxBytes,
                      std::size_t reserveBytes, void (*onPassed)());

// One budget at a time, opened and closed on one thread. onHalfway (may be null) is called
// once the growth rises past a mark halfway to the budget, so that garbage can be collected
// before the budget is passed; onPassed (may be null) once the growth passes the budget. Both
// are called on the allocating thread, inside the allocation, where they may only ask for work
// to be done later. The mark then waits until it is set again, halfway from the growth at that
// time; it is set when the budget opens.
void openAllocationBudget(std::size_t bytes, void (*onHalfway)(), void (*onPassed)());
void markAllocationBudgetHalfway();
void closeAllocationBudget();

// What the budget counts now: on its thread, while it is open, exactly.
std::int64_t allocationBudgetGrowth();

// Whether the growth has passed the budget, outside the pauses, since it was opened. Safe from
// any thread, as are the pauses, which may nest.
bool allocationBudgetPassed();
void pauseAllocationBudget();
void resumeAllocationBudget();
// Compiling on the budget's thread: paused as above, and what it allocates is not counted, as
// the compiler's memory goes at the library's next collection, not with the run.
void pauseAllocationBudgetToCompile();
void resumeAllocationBudgetAfterCompiling();

// What the capped libraries hold of what they allocated since they were capped; a block of the
// C allocator that the program frees instead of the library stays counted, here and against its
// budget.
std::int64_t libraryHeldBytes();

// The bytes usable in a block that a capped library allocated with the C or C++ allocation
// functions, its tag left out; 0 for null.
std::size_t libraryBlockBytes(const void* block);

// Told by the program's operator delete when a block that a capped library's operator new gave
// is freed, by whichever library, with the bytes usable in it: what its tag (at the end of those)
// counted is given back.
void forgetLibraryBlock(void* block, std::size_t usable);

} // namespace tarn

#endif // TARN_PLAYER_MEMORY_LIBRARY_ALLOCATION_CAP_H
