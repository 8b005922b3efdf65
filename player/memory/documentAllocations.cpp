// The process's replacement of the C++ allocation functions, which keeps the accounts.
#include "player/memory/documentAllocations.h"

#include "player/memory/libraryAllocationCap.h"
#include "player/memory/processHeap.h"
#include "player/memory/systemRandomWord.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <sanitizer/asan_interface.h>
#endif

namespace tarn {

namespace {

const std::uint32_t AccountCount = 256;

// Blocks are counted for what they took, header and alignment included. The first word holds
// those bytes, the block's account and whether a capped library was given it, whose cap counts
// it; the second the block's offset from the start of what the system allocator gave, and in
// its high half the check, which covers every field.
struct SBlockHeader
{
    std::uint64_t Fields;
    std::uint64_t Place;
};

const std::uint64_t MaxBlockBytes = (std::uint64_t(1) << 48) - 1;
const int AccountShift = 48;
const int LibraryShift = 56;
const std::uint64_t LibraryField = std::uint64_t(1) << LibraryShift;
const int CheckShift = 32;
static_assert(AccountCount == 1u << (LibraryShift - AccountShift), "the account's bits name every account");

std::uint64_t fieldsOf(std::uint64_t bytes, std::uint32_t account, bool library)
{
    return bytes | std::uint64_t(account % AccountCount) << AccountShift | (library ? LibraryField : 0);
}

std::uint64_t bytesOf(const SBlockHeader& header)
{
    return header.Fields & MaxBlockBytes;
}

// Whatever the header holds, it names one of the accounts.
std::uint32_t accountOf(const SBlockHeader& header)
{
    return static_cast<std::uint32_t>(header.Fields >> AccountShift) % AccountCount;
}

bool isLibrarys(const SBlockHeader& header)
{
    return (header.Fields & LibraryField) != 0;
}

std::uint32_t offsetOf(const SBlockHeader& header)
{
    return static_cast<std::uint32_t>(header.Place);
}

std::uint32_t checkWordOf(const SBlockHeader& header)
{
    return static_cast<std::uint32_t>(header.Place >> CheckShift);
}

const std::size_t HeaderBytes = sizeof(SBlockHeader);
static_assert(HeaderBytes == __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the header keeps the default alignment");
static_assert(alignof(std::max_align_t) >= HeaderBytes, "the system allocator aligns as the header needs");

const std::size_t MaxAlignment = std::size_t(1) << 31;

// From this size on the system allocator may map a block of its own and unmap it as it is
// freed. Such blocks start a page, so that their header lies on the page before, which is
// looked up before it is read (headerIsMapped): a second delete of one reads nothing unmapped.
const std::size_t LargeBlockBytes = 128 * 1024;
const std::size_t PageBytes = 4096;

// The alignment at which a block is placed, and what it takes beside its bytes.
std::size_t placementOf(std::size_t bytes, std::size_t alignment)
{
    return bytes >= LargeBlockBytes ? std::max(alignment, PageBytes) : alignment;
}

std::size_t extraFor(std::size_t bytes, std::size_t alignment)
{
    return std::max(placementOf(bytes, alignment), HeaderBytes);
}

// The size that a delete names when it names none.
const std::size_t UnsizedDelete = ~std::size_t(0);

[[noreturn]] void stopForForeign(void* memory)
{
    std::fprintf(stderr,
                 "operator delete: %p was not given by operator new (another allocator's memory, a pointer inside "
                 "a block or a block freed already); the program stops\n",
                 memory);
    std::abort();
}

enum E_BLOCK_FORM
{
    EBF_SINGLE,
    EBF_ARRAY
};

#if defined(__SANITIZE_ADDRESS__)

// The sanitizer's operator new and delete are the next definitions after the program's own.
// It tells a block freed by the wrong form of delete, also one whose alignment differs.
using SanitizerNew = void*(std::size_t, const std::nothrow_t&) noexcept;
using SanitizerAlignedNew = void*(std::size_t, std::align_val_t, const std::nothrow_t&) noexcept;
using SanitizerDelete = void(void*) noexcept;
using SanitizerAlignedDelete = void(void*, std::align_val_t) noexcept;
using SanitizerSizedDelete = void(void*, std::size_t) noexcept;
using SanitizerSizedAlignedDelete = void(void*, std::size_t, std::align_val_t) noexcept;

template <typename Function>
Function* sanitizerFunction(const char* name)
{
    void* function = dlsym(RTLD_NEXT, name);
    if (!function) {
        std::fprintf(stderr, "The sanitizer's %s was not found\n", name);
        std::abort();
    }
    return reinterpret_cast<Function*>(function);
}

struct SSanitizerForm
{
    SanitizerNew* New;
    SanitizerAlignedNew* AlignedNew;
    SanitizerDelete* Delete;
    SanitizerAlignedDelete* AlignedDelete;
    SanitizerSizedDelete* SizedDelete;
    SanitizerSizedAlignedDelete* SizedAlignedDelete;
};

const SSanitizerForm& sanitizerForm(E_BLOCK_FORM form)
{
    static const SSanitizerForm forms[] = {
        {sanitizerFunction<SanitizerNew>("_ZnwmRKSt9nothrow_t"),
         sanitizerFunction<SanitizerAlignedNew>("_ZnwmSt11align_val_tRKSt9nothrow_t"),
         sanitizerFunction<SanitizerDelete>("_ZdlPv"),
         sanitizerFunction<SanitizerAlignedDelete>("_ZdlPvSt11align_val_t"),
         sanitizerFunction<SanitizerSizedDelete>("_ZdlPvm"),
         sanitizerFunction<SanitizerSizedAlignedDelete>("_ZdlPvmSt11align_val_t")},
        {sanitizerFunction<SanitizerNew>("_ZnamRKSt9nothrow_t"),
         sanitizerFunction<SanitizerAlignedNew>("_ZnamSt11align_val_tRKSt9nothrow_t"),
         sanitizerFunction<SanitizerDelete>("_ZdaPv"),
         sanitizerFunction<SanitizerAlignedDelete>("_ZdaPvSt11align_val_t"),
         sanitizerFunction<SanitizerSizedDelete>("_ZdaPvm"),
         sanitizerFunction<SanitizerSizedAlignedDelete>("_ZdaPvmSt11align_val_t")},
    };
    return forms[form];
}

// Its operator new aligns to the default alignment at least, as every operator new does.
void* systemAllocate(std::size_t bytes, std::size_t alignment, E_BLOCK_FORM form)
{
    const SSanitizerForm& sanitizer = sanitizerForm(form);
    if (alignment > HeaderBytes)
        return sanitizer.AlignedNew(bytes, std::align_val_t(alignment), std::nothrow);
    return sanitizer.New(bytes, std::nothrow);
}

// The alignment and the size are the ones that the delete names: a size is told as what a
// block of that size took, which differs from what the block took where the size is wrong.
void systemFree(void* memory, std::size_t alignment, E_BLOCK_FORM form, std::size_t bytes)
{
    const SSanitizerForm& sanitizer = sanitizerForm(form);
    const bool aligned = alignment > HeaderBytes;
    if (bytes == UnsizedDelete) {
        if (aligned)
            sanitizer.AlignedDelete(memory, std::align_val_t(alignment));
        else
            sanitizer.Delete(memory);
        return;
    }
    const std::size_t taken = bytes + extraFor(bytes, alignment);
    if (aligned)
        sanitizer.SizedAlignedDelete(memory, taken, std::align_val_t(alignment));
    else
        sanitizer.SizedDelete(memory, taken);
}

// The sanitizer reports what it did not give, or gave in another form, where what lies before
// the memory is mapped (it reads that too).
void releaseForeign(void* memory, std::size_t alignment, E_BLOCK_FORM form)
{
    systemFree(memory, alignment, form, UnsizedDelete);
}

// The header and alignment's room are out of bounds for the program, as the sanitizer's own
// room around its blocks is.
void fence(char* start, char* block, std::size_t bytes, std::size_t total)
{
    ASAN_POISON_MEMORY_REGION(start, block - start);
    ASAN_POISON_MEMORY_REGION(block + bytes, start + total - (block + bytes));
}

#else

void* systemAllocate(std::size_t bytes, std::size_t, E_BLOCK_FORM)
{
    return std::malloc(bytes);
}

void systemFree(void* memory, std::size_t, E_BLOCK_FORM, std::size_t)
{
    std::free(memory);
}

void fence(char*, char*, std::size_t, std::size_t)
{
}

[[noreturn]] void releaseForeign(void* memory, std::size_t, E_BLOCK_FORM)
{
    stopForForeign(memory);
}

#endif

// Zero before any constructor runs: the allocation functions are called before main. Each on a
// cache line of its own, found with a shift.
struct alignas(64) SAccount
{
    std::atomic<std::int64_t> Bytes;
    std::atomic<bool> Open;
    std::atomic<std::int64_t> Bound;
    std::atomic<std::int64_t> Mark;
    std::atomic<bool> Passing;
    // The most it counted since its peak was last taken.
    std::atomic<std::int64_t> Peak;
};
SAccount Accounts[AccountCount];

// Never has room: the short path of operator new takes it for a refusing account other than the
// owner's, which it leaves to the full path.
const SAccount NeverRoom = {{0}, {false}, {INT64_MIN / 2}, {0}, {false}, {0}};

// What each thread keeps of the accounts, in one place: its owner, also as a header's fields name
// it and as the mask that keeps the bytes of a header's fields where the owner counts them, the
// account that refuses for it, also as the short path of operator new looks at it (null for none),
// the innermost refusal's mark and the count that tells operator new a refusal, and its own count
// for its owner: its blocks of the owner's account, allocated and freed, that the account
// does not show yet. That is added to the account (folded) once it passes FoldBytes either way
// and as the thread's owner changes (an owner's stretch ends before its thread), so that most
// blocks count without a write that other threads share; the account's peak and mark are looked
// at once the count rises to where it would reach either, as the thread saw them last.
struct SThreadAccounts
{
    std::uint32_t Owner;
    std::uint64_t OwnerFields;
    std::uint64_t CountedBytesMask;
    std::uint32_t Refusing;
    const SAccount* QuickRefusing;
    bool* RefusedFlag;
    std::uint64_t Refusals;
    std::int64_t Unfolded;
    std::int64_t LookAt;
};
thread_local SThreadAccounts ThisThread = {NoAllocationAccount, 0, 0, NoAllocationAccount, nullptr, nullptr, 0, 0, 0};

// As the owner or the refusing account changes.
void setQuickRefusing(SThreadAccounts& thread)
{
    if (thread.Refusing == NoAllocationAccount)
        thread.QuickRefusing = nullptr;
    else
        thread.QuickRefusing = thread.Refusing == thread.Owner ? &Accounts[thread.Owner] : &NeverRoom;
}

const std::int64_t FoldBytes = 64 * 1024;

void fold(SThreadAccounts& thread)
{
    if (thread.Unfolded != 0)
        Accounts[thread.Owner].Bytes.fetch_add(thread.Unfolded, std::memory_order_relaxed);
    thread.Unfolded = 0;
    thread.LookAt = 0;
}

// What the account counts as the calling thread sees it: its own count included.
std::int64_t bytesNow(const SThreadAccounts& thread, std::uint32_t account)
{
    return Accounts[account].Bytes.load(std::memory_order_relaxed) + (account == thread.Owner ? thread.Unfolded : 0);
}

// The account, standing at now, counted bytes more (less, negative): its peak is raised to now,
// and it is marked as passing its mark where it rose past it.
void raiseMarks(SAccount& counted, std::int64_t bytes, std::int64_t now)
{
    std::int64_t peak = counted.Peak.load(std::memory_order_relaxed);
    while (now > peak && !counted.Peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    if (bytes > 0 && now > counted.Mark.load(std::memory_order_relaxed) &&
        !counted.Passing.load(std::memory_order_relaxed)) {
        counted.Passing.store(true, std::memory_order_relaxed);
        AllocationAccountPassing.store(true, std::memory_order_relaxed);
    }
}

// The calling thread looks at the marks at its next block: they were set anew.
void lookSoon(SThreadAccounts& thread)
{
    thread.LookAt = std::min(thread.LookAt, thread.Unfolded);
}

void add(std::uint32_t account, std::int64_t bytes)
{
    SThreadAccounts& thread = ThisThread;
    SAccount& counted = Accounts[account];
    const std::int64_t now = counted.Bytes.fetch_add(bytes, std::memory_order_relaxed) + bytes +
                             (account == thread.Owner ? thread.Unfolded : 0);
    raiseMarks(counted, bytes, now);
    lookSoon(thread);
}

// The thread's count passed where it looks again: the marks are looked at, the count is folded
// past FoldBytes, and where to look again is set from the account as it stands.
__attribute__((noinline)) void lookAgain(SThreadAccounts& thread, std::int64_t bytes)
{
    SAccount& counted = Accounts[thread.Owner];
    raiseMarks(counted, bytes, bytesNow(thread, thread.Owner));
    if (thread.Unfolded > FoldBytes || thread.Unfolded < -FoldBytes)
        fold(thread);
    const std::int64_t folded = counted.Bytes.load(std::memory_order_relaxed);
    std::int64_t nearest = counted.Peak.load(std::memory_order_relaxed);
    if (!counted.Passing.load(std::memory_order_relaxed))
        nearest = std::min(nearest, counted.Mark.load(std::memory_order_relaxed));
    thread.LookAt = std::max(std::min(FoldBytes, nearest - folded), thread.Unfolded);
}

// A block of the thread's owner, allocated or freed (negative bytes), on the thread's own count.
inline void addUnfolded(SThreadAccounts& thread, std::int64_t bytes)
{
    thread.Unfolded += bytes;
    if (thread.Unfolded > thread.LookAt || thread.Unfolded < -FoldBytes)
        lookAgain(thread, bytes);
}

// Whether the account's bound leaves room for a block of total bytes (at most MaxBlockBytes), as
// the calling thread sees the account.
inline bool fitsBound(const SThreadAccounts& thread, std::uint32_t account, std::size_t total)
{
    return static_cast<std::int64_t>(total) <=
           Accounts[account].Bound.load(std::memory_order_relaxed) - bytesNow(thread, account);
}

// Whether the calling thread's block of total bytes is refused for its account's bound.
bool refusedForBound(SThreadAccounts& thread, std::uint32_t account, std::size_t total)
{
    if (account != thread.Refusing || account == NoAllocationAccount)
        return false;
    // What cleans up after a refusal, on the way to the refusing call's end, may allocate (a
    // destructor's scratch): it is not refused.
    if (fitsBound(thread, account, total) || std::uncaught_exceptions() > 0)
        return false;
    if (thread.RefusedFlag)
        *thread.RefusedFlag = true;
    ++thread.Refusals;
    return true;
}

std::atomic<void (*)(std::size_t)> Observer{nullptr};

// Chosen at the first allocation, by whichever thread comes first; never zero. The quick key is
// the secret but while an observer is set, and zero till then: allocations take the short path
// only where it is set.
std::atomic<std::uint64_t> Secret{0};
std::atomic<std::uint64_t> QuickKey{0};

// Apart, so that the allocation functions stay small.
__attribute__((noinline)) std::uint64_t chooseSecret()
{
    std::uint64_t chosen = 0;
    if (!systemRandomWord(chosen))
        chosen = reinterpret_cast<std::uintptr_t>(&chosen) ^
                 static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    chosen |= 1;
    std::uint64_t before = 0;
    if (!Secret.compare_exchange_strong(before, chosen))
        return before;
    // An observer set meanwhile finds the key set and takes it back.
    QuickKey.store(chosen);
    if (Observer.load())
        QuickKey.store(0);
    return chosen;
}

std::uint64_t secret()
{
    const std::uint64_t value = Secret.load(std::memory_order_relaxed);
    return value != 0 ? value : chooseSecret();
}

// The high half of a product, which every bit of the factor changes, keyed by the secret.
std::uint32_t checkWith(std::uint64_t key, const void* block, std::uint64_t fields, std::uint32_t offset)
{
    const std::uint64_t mixed =
        reinterpret_cast<std::uintptr_t>(block) ^ key ^ fields ^ std::uint64_t(offset) << CheckShift;
    return static_cast<std::uint32_t>((mixed * 0x9E3779B97F4A7C15ull) >> 32);
}

std::uint32_t checkOf(const void* block, std::uint64_t fields, std::uint32_t offset)
{
    return checkWith(secret(), block, fields, offset);
}

// The secret as it stands, zero until the first allocation chooses it.
std::uint64_t secretChosen()
{
    return Secret.load(std::memory_order_relaxed);
}

std::uint64_t placeOf(std::uint32_t offset, std::uint32_t check)
{
    return offset | std::uint64_t(check) << CheckShift;
}

// Turns every bit of the check of a place.
const std::uint64_t TurnedCheck = std::uint64_t(UINT32_MAX) << CheckShift;

SBlockHeader* headerOf(void* block)
{
    return static_cast<SBlockHeader*>(block) - 1;
}

// Headers are read and written past the sanitizer: it sees what lies around a block as out of
// bounds, and what lies before foreign memory is read before the sanitizer judges the memory.
// Elsewhere the attribute would only keep the functions from being inlined.
#if defined(__SANITIZE_ADDRESS__)
#define TARN_PAST_THE_SANITIZER __attribute__((no_sanitize("address")))
#else
#define TARN_PAST_THE_SANITIZER
#endif

TARN_PAST_THE_SANITIZER void writeHeader(void* block, const SBlockHeader& header)
{
    *headerOf(block) = header;
}

// One store of the word that the C allocator's free may read back at once.
TARN_PAST_THE_SANITIZER void writePlace(void* block, std::uint64_t place)
{
    headerOf(block)->Place = place;
}

// A header on the page before its block's is read only where the system has that page mapped.
bool headerIsMapped(void* block)
{
    return reinterpret_cast<std::uintptr_t>(block) % PageBytes != 0 || pageIsMapped(headerOf(block));
}

TARN_PAST_THE_SANITIZER SBlockHeader headerAt(void* block)
{
    return *headerOf(block);
}

// Whether operator new gave the block and it is not freed yet; its header if so.
bool readGivenHeader(void* block, SBlockHeader& header)
{
    if (reinterpret_cast<std::uintptr_t>(block) % HeaderBytes != 0 || !headerIsMapped(block))
        return false;
    header = headerAt(block);
    return checkWordOf(header) == checkOf(block, header.Fields, offsetOf(header));
}

// The block, at offset in the total bytes from start that the system allocator gave for a request
// of bytes, gets its header, and the thread's count takes what it counts for the owner: the
// total, or nothing for a block of no one's (whose count stays at nothing, short of where to look
// again).
inline __attribute__((always_inline)) void given(SThreadAccounts& thread, std::uint64_t key, char* start,
                                                 std::uint32_t offset, std::size_t bytes, std::size_t total,
                                                 std::uint64_t fields, std::size_t counted)
{
    char* block = start + offset;
    writeHeader(block, {fields, placeOf(offset, checkWith(key, block, fields, offset))});
    fence(start, block, bytes, total);
    // Only a free takes the thread's count down past FoldBytes.
    thread.Unfolded += static_cast<std::int64_t>(counted);
    if (thread.Unfolded > thread.LookAt)
        lookAgain(thread, static_cast<std::int64_t>(counted));
}

// The block follows its header, aligned: the system allocator's alignment serves the default
// one; a larger placement is reached within that many bytes past the header's start.
inline __attribute__((always_inline)) SGivenBlock place(std::size_t bytes, std::size_t alignment, E_BLOCK_FORM form,
                                                       std::uint32_t account, bool library)
{
    const std::size_t extra = extraFor(bytes, alignment);
    if (alignment > MaxAlignment || bytes > MaxBlockBytes - extra)
        return {nullptr, 0, 0};
    const std::size_t total = bytes + extra;
    SThreadAccounts& thread = ThisThread;
    if (refusedForBound(thread, account, total))
        return {nullptr, 0, 0};
    char* start = static_cast<char*>(systemAllocate(total, alignment, form));
    if (!start)
        return {nullptr, 0, 0};
    // Alignments are powers of two.
    const std::uintptr_t afterHeader = reinterpret_cast<std::uintptr_t>(start) + HeaderBytes;
    char* block = start + HeaderBytes + ((0 - afterHeader) & (placementOf(bytes, alignment) - 1));
    const std::uint32_t offset = static_cast<std::uint32_t>(block - start);
    // A capped library's block ends in the cap's tag, at the end of all that is usable.
    given(thread, secret(), start, offset, library ? total - offset : bytes, total, fieldsOf(total, account, library),
          account != NoAllocationAccount ? total : 0);
    return {block, total, total - offset};
}

void* allocate(std::size_t bytes, std::size_t alignment, E_BLOCK_FORM form) noexcept
{
    if (void (*observer)(std::size_t) = Observer.load(std::memory_order_relaxed))
        observer(bytes);
    return place(bytes, alignment, form, ThisThread.Owner, false).Memory;
}

// A freed block's check is turned, so that a second delete of it is caught. The alignment and
// the size are the ones that the delete names.
__attribute__((noinline)) void releaseSlowly(void* block, std::size_t alignment, E_BLOCK_FORM form,
                                             std::size_t named) noexcept
{
    if (!block)
        return;
    if (!headerIsMapped(block))
        stopForForeign(block);
    SBlockHeader header;
    if (!readGivenHeader(block, header)) {
        releaseForeign(block, alignment, form);
        return;
    }
    writePlace(block, header.Place ^ TurnedCheck);
    const std::int64_t bytes = static_cast<std::int64_t>(bytesOf(header));
    if (isLibrarys(header))
        forgetLibraryBlock(block, bytesOf(header) - offsetOf(header));
    else if (accountOf(header) == ThisThread.Owner && accountOf(header) != NoAllocationAccount)
        addUnfolded(ThisThread, -bytes);
    else if (accountOf(header) != NoAllocationAccount)
        Accounts[accountOf(header)].Bytes.fetch_sub(bytes, std::memory_order_relaxed);
    systemFree(static_cast<char*>(block) - offsetOf(header), alignment, form, named);
}

// The most common free on the shortest path: a block just past its header, not at the start of a
// page, counted for the thread's owner (or for no one) while the thread's count stays within
// FoldBytes. Its start is known before its header is read, and the header's account and mark of a
// library's block are compared with the owner at once. Anything else takes releaseSlowly.
inline __attribute__((always_inline)) void release(void* block, std::size_t alignment, E_BLOCK_FORM form,
                                                   std::size_t named = UnsizedDelete) noexcept
{
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
    if (address % HeaderBytes == 0 && address % PageBytes != 0) {
        SThreadAccounts& thread = ThisThread;
        const SBlockHeader header = headerAt(block);
        const std::int64_t counted = static_cast<std::int64_t>(header.Fields & thread.CountedBytesMask);
        const std::int64_t unfolded = thread.Unfolded - counted;
        if (offsetOf(header) == HeaderBytes && header.Fields >> AccountShift == thread.Owner &&
            checkWordOf(header) == checkWith(secretChosen(), block, header.Fields, HeaderBytes) &&
            unfolded >= -FoldBytes) {
            writePlace(block, header.Place ^ TurnedCheck);
            thread.Unfolded = unfolded;
            systemFree(headerOf(block), alignment, form, named);
            return;
        }
    }
    releaseSlowly(block, alignment, form, named);
}

// As the standard's operator new: the new handler is called until it gives up; a block refused
// for its account's bound is not asked again.
void* allocateOrThrow(std::size_t bytes, std::size_t alignment, E_BLOCK_FORM form)
{
    for (;;) {
        const std::uint64_t refusedBefore = ThisThread.Refusals;
        if (void* block = allocate(bytes, alignment, form))
            return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler || ThisThread.Refusals != refusedBefore)
            throw std::bad_alloc();
        handler();
    }
}

void* allocateOrNull(std::size_t bytes, std::size_t alignment, E_BLOCK_FORM form) noexcept
{
    try {
        return allocateOrThrow(bytes, alignment, form);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The most common request, on the shortest path: a block of the default alignment, below the
// large ones, while no observer is set and the thread refuses nothing or its own account refuses
// and has room (as it mostly has). Anything else, and a request that the system allocator fails,
// takes the full path (allocateOrThrow or allocateOrNull).
using FullAllocation = void*(std::size_t bytes, std::size_t alignment, E_BLOCK_FORM form);

// The full path for a request of total bytes with its header: apart, so that the short path keeps
// nothing but the total across the system allocator's call.
template <FullAllocation* Full>
__attribute__((noinline)) void* allocateFully(std::size_t total, E_BLOCK_FORM form)
{
    return Full(total - HeaderBytes, HeaderBytes, form);
}

template <FullAllocation* Full>
inline __attribute__((always_inline)) void* allocateDefault(std::size_t bytes, E_BLOCK_FORM form)
{
    SThreadAccounts& thread = ThisThread;
    const std::size_t total = bytes + HeaderBytes;
    const SAccount* refusing = thread.QuickRefusing;
    if (bytes >= LargeBlockBytes || QuickKey.load(std::memory_order_relaxed) == 0 ||
        (refusing && static_cast<std::int64_t>(total) > refusing->Bound.load(std::memory_order_relaxed) -
                                                            refusing->Bytes.load(std::memory_order_relaxed) -
                                                            thread.Unfolded))
        return allocateFully<Full>(total, form);
    char* start = static_cast<char*>(systemAllocate(total, HeaderBytes, form));
    if (!start)
        return allocateFully<Full>(total, form);
    given(thread, secretChosen(), start, HeaderBytes, total - HeaderBytes, total, total | thread.OwnerFields,
          total & thread.CountedBytesMask);
    return start + HeaderBytes;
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

std::int64_t allocationAccountBytes(std::uint32_t account)
{
    return bytesNow(ThisThread, account);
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
    lookSoon(ThisThread);
}

bool takeAllocationAccountPassing(std::uint32_t account)
{
    SAccount& counted = Accounts[account];
    if (account == NoAllocationAccount || !counted.Passing.exchange(false))
        return false;
    const std::int64_t now = bytesNow(ThisThread, account);
    const std::int64_t mark = counted.Mark.load();
    counted.Mark.store(std::max(now, counted.Bound.load()));
    lookSoon(ThisThread);
    return now > mark;
}

std::int64_t takeAllocationAccountPeak(std::uint32_t account)
{
    const std::int64_t peak = Accounts[account].Peak.exchange(bytesNow(ThisThread, account));
    lookSoon(ThisThread);
    return peak;
}

std::uint32_t switchAllocationOwner(std::uint32_t owner)
{
    SThreadAccounts& thread = ThisThread;
    fold(thread);
    const std::uint32_t previous = thread.Owner;
    thread.Owner = owner;
    thread.OwnerFields = fieldsOf(0, owner, false);
    thread.CountedBytesMask = owner != NoAllocationAccount ? MaxBlockBytes : 0;
    setQuickRefusing(thread);
    return previous;
}

CBoundRefusal::CBoundRefusal(std::uint32_t account)
    : PreviousAccount(ThisThread.Refusing), PreviousFlag(ThisThread.RefusedFlag), Refused(false)
{
    ThisThread.Refusing = account;
    ThisThread.RefusedFlag = &Refused;
    setQuickRefusing(ThisThread);
}

CBoundRefusal::~CBoundRefusal()
{
    ThisThread.Refusing = PreviousAccount;
    ThisThread.RefusedFlag = PreviousFlag;
    setQuickRefusing(ThisThread);
}

void observeAllocations(void (*observer)(std::size_t bytes))
{
    Observer.store(observer);
    QuickKey.store(observer ? 0 : secret());
}

SGivenBlock allocateLibraryBlock(std::size_t bytes, std::size_t alignment, bool array) noexcept
{
    return place(bytes, alignment, array ? EBF_ARRAY : EBF_SINGLE, NoAllocationAccount, true);
}

bool usableBlockBytes(void* block, std::size_t& bytes, bool& library)
{
    SBlockHeader header;
    if (!block || !readGivenHeader(block, header))
        return false;
    bytes = bytesOf(header) - offsetOf(header);
    library = isLibrarys(header);
    return true;
}

} // namespace tarn

void* operator new(std::size_t bytes)
{
    return tarn::allocateDefault<tarn::allocateOrThrow>(bytes, tarn::EBF_SINGLE);
}

void* operator new[](std::size_t bytes)
{
    return tarn::allocateDefault<tarn::allocateOrThrow>(bytes, tarn::EBF_ARRAY);
}

void* operator new(std::size_t bytes, std::align_val_t alignment)
{
    return tarn::allocateOrThrow(bytes, tarn::alignmentOf(alignment), tarn::EBF_SINGLE);
}

void* operator new[](std::size_t bytes, std::align_val_t alignment)
{
    return tarn::allocateOrThrow(bytes, tarn::alignmentOf(alignment), tarn::EBF_ARRAY);
}

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    return tarn::allocateDefault<tarn::allocateOrNull>(bytes, tarn::EBF_SINGLE);
}

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    return tarn::allocateDefault<tarn::allocateOrNull>(bytes, tarn::EBF_ARRAY);
}

void* operator new(std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return tarn::allocateOrNull(bytes, tarn::alignmentOf(alignment), tarn::EBF_SINGLE);
}

void* operator new[](std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return tarn::allocateOrNull(bytes, tarn::alignmentOf(alignment), tarn::EBF_ARRAY);
}

void operator delete(void* block) noexcept
{
    tarn::release(block, tarn::HeaderBytes, tarn::EBF_SINGLE);
}

void operator delete[](void* block) noexcept
{
    tarn::release(block, tarn::HeaderBytes, tarn::EBF_ARRAY);
}

void operator delete(void* block, std::size_t bytes) noexcept
{
    tarn::release(block, tarn::HeaderBytes, tarn::EBF_SINGLE, bytes);
}

void operator delete[](void* block, std::size_t bytes) noexcept
{
    tarn::release(block, tarn::HeaderBytes, tarn::EBF_ARRAY, bytes);
}

void operator delete(void* block, std::align_val_t alignment) noexcept
{
    tarn::release(block, tarn::alignmentOf(alignment), tarn::EBF_SINGLE);
}

void operator delete[](void* block, std::align_val_t alignment) noexcept
{
    tarn::release(block, tarn::alignmentOf(alignment), tarn::EBF_ARRAY);
}

void operator delete(void* block, std::size_t bytes, std::align_val_t alignment) noexcept
{
    tarn::release(block, tarn::alignmentOf(alignment), tarn::EBF_SINGLE, bytes);
}

void operator delete[](void* block, std::size_t bytes, std::align_val_t alignment) noexcept
{
    tarn::release(block, tarn::alignmentOf(alignment), tarn::EBF_ARRAY, bytes);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    tarn::release(block, tarn::HeaderBytes, tarn::EBF_SINGLE);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    tarn::release(block, tarn::HeaderBytes, tarn::EBF_ARRAY);
}

void operator delete(void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    tarn::release(block, tarn::alignmentOf(alignment), tarn::EBF_SINGLE);
}

void operator delete[](void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    tarn::release(block, tarn::alignmentOf(alignment), tarn::EBF_ARRAY);
}
