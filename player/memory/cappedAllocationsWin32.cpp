#include "player/memory/cappedAllocations.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <windows.h>

namespace tarn {
namespace cappedAllocations {

#if defined(__x86_64__)

namespace {

// An aligned block lies in one of cappedMalloc, whose start the word before it keeps, as the C
// runtime's own aligned blocks do.
void* cappedAlignedMalloc(std::size_t bytes, std::size_t alignment)
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) {
        errno = EINVAL;
        return nullptr;
    }
    const std::size_t extra = alignment + sizeof(void*);
    if (bytes > SIZE_MAX - extra)
        return refuse();
    char* start = static_cast<char*>(cappedMalloc(bytes + extra));
    if (!start)
        return nullptr;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(start) + sizeof(void*);
    void** block = reinterpret_cast<void**>((first + alignment - 1) & ~(alignment - 1));
    block[-1] = start;
    return block;
}

void cappedAlignedFree(void* block)
{
    if (block)
        cappedFree(static_cast<void**>(block)[-1]);
}

// The Rust part of the script library allocates from a heap of the system.
void* refuseFromHeap(DWORD flags)
{
    if (flags & HEAP_GENERATE_EXCEPTIONS)
        RaiseException(STATUS_NO_MEMORY, 0, 0, nullptr);
    return nullptr;
}

LPVOID WINAPI cappedHeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes)
{
    if (!allows(bytes, bytes))
        return refuseFromHeap(flags);
    return tagged(HeapAlloc(heap, flags, bytes + TagBytes), TagBytes, bytes);
}

struct SHeapCall
{
    HANDLE Heap;
    DWORD Flags;
};

void* reallocateInHeap(void* block, std::size_t bytes, void* context)
{
    const SHeapCall& call = *static_cast<SHeapCall*>(context);
    return HeapReAlloc(call.Heap, call.Flags, block, bytes);
}

BOOL WINAPI cappedHeapFree(HANDLE heap, DWORD flags, LPVOID block)
{
    return HeapFree(heap, flags, untagged(block));
}

LPVOID WINAPI cappedHeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes)
{
    SHeapCall call = {heap, flags};
    void* moved = reallocated(block, bytes, {reallocateInHeap, &call});
    return moved || bytes == 0 ? moved : refuseFromHeap(flags);
}

// The tag is not the library's to use.
SIZE_T WINAPI cappedHeapSize(HANDLE heap, DWORD flags, LPCVOID block)
{
    STag tag;
    if (!readTag(block, tag))
        return HeapSize(heap, flags, block);
    const SIZE_T bytes = HeapSize(heap, flags, static_cast<const char*>(block) - offsetOf(tag));
    return bytes == static_cast<SIZE_T>(-1) ? bytes : bytes - offsetOf(tag);
}

using librarySlots::entry;

} // namespace

const librarySlots::SReplacement PlatformReplacements[] = {
    entry("_msize", cappedUsableSize),
    entry("_aligned_malloc", cappedAlignedMalloc),
    entry("_aligned_free", cappedAlignedFree),
    entry("HeapAlloc", cappedHeapAlloc),
    entry("HeapReAlloc", cappedHeapReAlloc),
    entry("HeapFree", cappedHeapFree),
    entry("HeapSize", cappedHeapSize),
};

const std::size_t PlatformReplacementCount = sizeof(PlatformReplacements) / sizeof(PlatformReplacements[0]);

#endif

} // namespace cappedAllocations
} // namespace tarn
