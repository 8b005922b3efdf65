// Accounts of what the C++ allocation functions give out. While a thread's allocations are for
// an owner (core::CAllocationOwner), every block that operator new (any form) gives it counts
// towards the owner's account by the bytes taken from the system allocator for it, from its
// allocation until its delete, on whatever thread and by whatever path that comes. Each block carries its account and size in
// a small header before it, so a delete gives back exactly what was counted, without a lock.
// Accounts live as long as the process: a block may outlive the one who opened its account.
//
// Every block of the process's operator new, a capped library's included, is of one family:
// whichever library's operator delete frees it gives it back as it was given. The header
// carries a check keyed by the block's address and a secret of the process: a delete of memory
// that operator new did not give (another allocator's block, a pointer inside a block, a block
// freed already) stops the program with a message on the standard error; what lies before
// such memory is read only where it is mapped (large blocks start a page, and are given back
// to the system as they are freed). Under AddressSanitizer the blocks come from the
// sanitizer's own operator new and go back through the matching delete, with the size that a
// sized delete names, so that it still tells a block freed by the wrong form or size, and such
// memory is handed to it where what lies before it is mapped.
#ifndef TARN_PLAYER_MEMORY_DOCUMENT_ALLOCATIONS_H
#define TARN_PLAYER_MEMORY_DOCUMENT_ALLOCATIONS_H

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace tarn {

// The account of no one: blocks allocated for it count nowhere.
const std::uint32_t NoAllocationAccount = 0;

// An account that nobody has open, preferably one that counts nothing; NoAllocationAccount
// when every account is open (or where the allocation functions are not replaced).
std::uint32_t openAllocationAccount();
// Its blocks still give their bytes back as they go.
void closeAllocationAccount(std::uint32_t account);
// The bytes the account counts now, read without a lock. A thread counts its blocks of its
// owner's account on its own, and adds that to the account once it passes 64 KiB either way and
// as its owner changes (core::CAllocationOwner gives the owner back before the thread ends): the
// thread sees the account exactly, another may see it that much apart, and the account's peak
// and passing below are told so too.
std::int64_t allocationAccountBytes(std::uint32_t account);
// Counts bytes measured elsewhere (memory another allocator gives), negative to give back.
void addToAllocationAccount(std::uint32_t account, std::int64_t bytes);

// An account whose bytes rise above its mark is marked as passing it: the mark is its bound,
// or where it stood when last asked, if that was higher. Set for any account passing, until
// someone asks: one read tells that no account has passed since.
extern std::atomic<bool> AllocationAccountPassing;
void setAllocationAccountBound(std::uint32_t account, std::int64_t bytes);
// Whether the account passed its mark since last asked and stands above it now; the mark
// is set anew from where it stands.
bool takeAllocationAccountPassing(std::uint32_t account);

// The most the account counted since this was last asked (as each thread saw it when a block or
// a measured addition came); the peak is set anew from where the account stands.
std::int64_t takeAllocationAccountPeak(std::uint32_t account);

// The calling thread's blocks count towards the owner's account from now on; returns the owner
// they counted for before. This is core::CAllocationOwner's switch, which CDocumentMemory
// installs: callers use that class.
std::uint32_t switchAllocationOwner(std::uint32_t owner);

// While it lives, a block that the calling thread allocates for the account and that would take
// the account past its bound is refused before it is taken: operator new throws
// std::bad_alloc (the new handler is not called), the nothrow forms give null. Another thread's
// blocks are not refused. NoAllocationAccount refuses nothing: work nested in a refusing one
// that cannot survive a refusal opens one so.
class CBoundRefusal
{
public:
    explicit CBoundRefusal(std::uint32_t account);
    ~CBoundRefusal();
    CBoundRefusal(const CBoundRefusal&) = delete;
    CBoundRefusal& operator=(const CBoundRefusal&) = delete;

    // Whether a block was refused while this was the calling thread's innermost refusal: a
    // refusal of work nested in another (a run that a native started) counts there.
    bool refusedAny() const { return Refused; }

private:
    std::uint32_t PreviousAccount;
    bool* PreviousFlag;
    bool Refused;
};

// A block, what it took from the system allocator and the bytes usable in it; null when there
// was no memory.
struct SGivenBlock
{
    void* Memory;
    std::size_t Bytes;
    std::size_t Usable;
};

// A block (of operator new, or new[] where array) for a library whose allocations are capped:
// it counts for no account, and whichever library frees it, the cap is told
// (forgetLibraryBlock).
SGivenBlock allocateLibraryBlock(std::size_t bytes, std::size_t alignment, bool array) noexcept;

// The bytes usable in a block of operator new (malloc_usable_size cannot tell them) and whether
// a capped library was given it; false for memory that operator new did not give.
bool usableBlockBytes(void* block, std::size_t& bytes, bool& library);

// Calls the observer (null for none) with the size of each allocation, on the allocating
// thread, before it allocates; it must not allocate. Tests count allocations so.
void observeAllocations(void (*observer)(std::size_t bytes));

} // namespace tarn

#endif // TARN_PLAYER_MEMORY_DOCUMENT_ALLOCATIONS_H
