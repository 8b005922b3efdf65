// The process's replacement of the C++ allocation functions, which keeps the accounts.
#include "player/script/documentAllocations.h"

#include <cstddef>
#include <algorithm>
#include <cstdlib>
#include <new>

namespace tarn {

namespace {

// Blocks are counted for what they took, header and alignment included.
struct SBlockHeader
{
    std::uint64_t Bytes;
    std::uint32_t Account;
    // From the start of what the system allocator gave to the block.
    std::uint32_t Offset;
};

const std::size_t HeaderBytes = sizeof(SBlockHeader);
static_assert(HeaderBytes == __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the header keeps the default alignment");
static_assert(alignof(std::max_align_t) >= HeaderBytes, "the system allocator aligns as the header needs");

const std::uint32_t AccountCount = 256;

// Zero before any constructor runs: the allocation functions are called before main.
struct SAccount
{
    std::atomic<std::int64_t> Bytes;
    std::atomic<bool> Open;
    std::atomic<std::int64_t> Bound;
    std::atomic<std::int64_t> Mark;
    std::atomic<bool> Passing;
};
SAccount Accounts[AccountCount];

void add(std::uint32_t account, std::int64_t bytes)
{
    SAccount& counted = Accounts[account];
    const std::int64_t now = counted.Bytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    if (bytes > 0 && now > counted.Mark.load(std::memory_order_relaxed) &&
        !counted.Passing.load(std::memory_order_relaxed)) {
        counted.Passing.store(true, std::memory_order_relaxed);
        AllocationAccountPassing.store(true, std::memory_order_relaxed);
    }
}

thread_local std::uint32_t TaggedAccount = NoAllocationAccount;

std::atomic<void (*)(std::size_t)> Observer{nullptr};

SBlockHeader* headerOf(void* block)
{
    return static_cast<SBlockHeader*>(block) - 1;
}

// The block follows its header, aligned: the system allocator's alignment serves the default
// one; a larger alignment is reached within alignment bytes past the header's start.
void* allocate(std::size_t bytes, std::size_t alignment) noexcept
{
    if (void (*observer)(std::size_t) = Observer.load(std::memory_order_relaxed))
        observer(bytes);
    const std::size_t extra = alignment > HeaderBytes ? alignment : HeaderBytes;
    if (bytes > SIZE_MAX - extra)
        return nullptr;
    const std::size_t total = bytes + extra;
    char* start = static_cast<char*>(std::malloc(total));
    if (!start)
        return nullptr;
    const std::uintptr_t afterHeader = reinterpret_cast<std::uintptr_t>(start) + HeaderBytes;
    char* block = start + (HeaderBytes + (alignment - afterHeader % alignment) % alignment);
    const std::uint32_t account = TaggedAccount;
    *headerOf(block) = {total, account, static_cast<std::uint32_t>(block - start)};
    if (account != NoAllocationAccount)
        add(account, static_cast<std::int64_t>(total));
    return block;
}

void release(void* block) noexcept
{
    if (!block)
        return;
    const SBlockHeader header = *headerOf(block);
    if (header.Account != NoAllocationAccount)
        Accounts[header.Account].Bytes.fetch_sub(static_cast<std::int64_t>(header.Bytes), std::memory_order_relaxed);
    std::free(static_cast<char*>(block) - header.Offset);
}

// As the standard's operator new: the new handler is called until it gives up.
void* allocateOrThrow(std::size_t bytes, std::size_t alignment)
{
    for (;;) {
        if (void* block = allocate(bytes, alignment))
            return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* allocateOrNull(std::size_t bytes, std::size_t alignment) noexcept
{
    try {
        return allocateOrThrow(bytes, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::size_t alignmentOf(std::align_val_t alignment)
{
    return static_cast<std::size_t>(alignment);
}

} // namespace

// Accounts that count nothing are taken first; one that still counts blocks of a closed
// account is taken only when no other is free.
std::uint32_t openAllocationAccount()
{
    for (int pass = 0; pass < 2; ++pass)
        for (std::uint32_t account = 1; account < AccountCount; ++account) {
            bool open = false;
            if ((pass == 1 || Accounts[account].Bytes.load() == 0) &&
                Accounts[account].Open.compare_exchange_strong(open, true))
                return account;
        }
    return NoAllocationAccount;
}

void closeAllocationAccount(std::uint32_t account)
{
    Accounts[account].Open.store(false);
}

const std::atomic<std::int64_t>& allocationAccountBytes(std::uint32_t account)
{
    return Accounts[account].Bytes;
}

void addToAllocationAccount(std::uint32_t account, std::int64_t bytes)
{
    if (account != NoAllocationAccount)
        add(account, bytes);
}

std::atomic<bool> AllocationAccountPassing{false};

void setAllocationAccountBound(std::uint32_t account, std::int64_t bytes)
{
    Accounts[account].Bound.store(bytes);
    Accounts[account].Mark.store(bytes);
    Accounts[account].Passing.store(false);
}

bool takeAllocationAccountPassing(std::uint32_t account)
{
    SAccount& counted = Accounts[account];
    if (account == NoAllocationAccount || !counted.Passing.exchange(false))
        return false;
    const std::int64_t now = counted.Bytes.load();
    const std::int64_t mark = counted.Mark.load();
    counted.Mark.store(std::max(now, counted.Bound.load()));
    return now > mark;
}

std::uint32_t tagAllocations(std::uint32_t account)
{
    const std::uint32_t previous = TaggedAccount;
    TaggedAccount = account;
    return previous;
}

void observeAllocations(void (*observer)(std::size_t bytes))
{
    Observer.store(observer);
}

} // namespace tarn

void* operator new(std::size_t bytes)
{
    return tarn::allocateOrThrow(bytes, tarn::HeaderBytes);
}

void* operator new[](std::size_t bytes)
{
    return tarn::allocateOrThrow(bytes, tarn::HeaderBytes);
}

void* operator new(std::size_t bytes, std::align_val_t alignment)
{
    return tarn::allocateOrThrow(bytes, tarn::alignmentOf(alignment));
}

void* operator new[](std::size_t bytes, std::align_val_t alignment)
{
    return tarn::allocateOrThrow(bytes, tarn::alignmentOf(alignment));
}

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    return tarn::allocateOrNull(bytes, tarn::HeaderBytes);
}

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    return tarn::allocateOrNull(bytes, tarn::HeaderBytes);
}

void* operator new(std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return tarn::allocateOrNull(bytes, tarn::alignmentOf(alignment));
}

void* operator new[](std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return tarn::allocateOrNull(bytes, tarn::alignmentOf(alignment));
}

void operator delete(void* block) noexcept
{
    tarn::release(block);
}

void operator delete[](void* block) noexcept
{
    tarn::release(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    tarn::release(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    tarn::release(block);
}

void operator delete(void* block, std::align_val_t) noexcept
{
    tarn::release(block);
}

void operator delete[](void* block, std::align_val_t) noexcept
{
    tarn::release(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    tarn::release(block);
}

void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    tarn::release(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    tarn::release(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    tarn::release(block);
}

void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    tarn::release(block);
}

void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    tarn::release(block);
}
