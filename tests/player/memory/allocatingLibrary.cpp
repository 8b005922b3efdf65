#include "tests/player/memory/allocatingLibrary.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

const std::size_t Alignment = 64;
#ifndef _WIN32
// A block that starts a page, whose tag lies on the page before.
const std::size_t PageAlignment = 4096;
#endif

// A failed reallocation keeps the block it was given.
void* reallocate(std::size_t bytes)
{
    void* small = std::malloc(16);
    void* grown = std::realloc(small, bytes);
    if (!grown)
        std::free(small);
    return grown;
}

#ifdef _WIN32
void* reallocateInHeap(std::size_t bytes)
{
    const HANDLE heap = GetProcessHeap();
    void* small = HeapAlloc(heap, 0, 16);
    void* grown = HeapReAlloc(heap, 0, small, bytes);
    if (!grown)
        HeapFree(heap, 0, small);
    return grown;
}
#else
void* alignedPosix(std::size_t bytes)
{
    void* memory = nullptr;
    return posix_memalign(&memory, Alignment, bytes) == 0 ? memory : nullptr;
}
#endif

template <typename Allocate>
void* unlessThrown(Allocate allocate)
{
    try {
        return allocate();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

void* allocateThrough(int entry, std::size_t bytes, const char* text)
{
    switch (entry) {
    case EAE_MALLOC:
        return std::malloc(bytes);
    case EAE_CALLOC:
        return std::calloc(bytes, 1);
    case EAE_REALLOC:
        return reallocate(bytes);
    case EAE_STRDUP:
        return strdup(text);
#ifdef _WIN32
    case EAE_ALIGNED_MALLOC:
        return _aligned_malloc(bytes, Alignment);
    case EAE_HEAP_ALLOC:
        return HeapAlloc(GetProcessHeap(), 0, bytes);
    case EAE_HEAP_REALLOC:
        return reallocateInHeap(bytes);
#else
    case EAE_POSIX_MEMALIGN:
        return alignedPosix(bytes);
    case EAE_MEMALIGN:
        return memalign(Alignment, bytes);
    case EAE_ALIGNED_ALLOC:
        return aligned_alloc(Alignment, (bytes + Alignment - 1) / Alignment * Alignment);
    case EAE_STRNDUP:
        return strndup(text, bytes);
    case EAE_PAGE_MEMALIGN:
        return memalign(PageAlignment, bytes);
#endif
    case EAE_NEW:
        return unlessThrown([bytes] { return ::operator new(bytes); });
    case EAE_NEW_ARRAY:
        return unlessThrown([bytes] { return ::operator new[](bytes); });
    case EAE_NOTHROW_NEW:
        return ::operator new(bytes, std::nothrow);
    case EAE_ALIGNED_NEW:
        return unlessThrown([bytes] { return ::operator new(bytes, std::align_val_t(Alignment)); });
    }
    return nullptr;
}

void releaseFrom(int entry, void* memory)
{
    switch (entry) {
    case EAE_NEW:
    case EAE_NOTHROW_NEW:
        ::operator delete(memory);
        break;
    case EAE_NEW_ARRAY:
        ::operator delete[](memory);
        break;
    case EAE_ALIGNED_NEW:
        ::operator delete(memory, std::align_val_t(Alignment));
        break;
#ifdef _WIN32
    case EAE_ALIGNED_MALLOC:
        _aligned_free(memory);
        break;
    case EAE_HEAP_ALLOC:
    case EAE_HEAP_REALLOC:
        HeapFree(GetProcessHeap(), 0, memory);
        break;
#endif
    default:
        std::free(memory);
        break;
    }
}

void* allocateInNamedPart(std::size_t bytes)
{
    char* memory = static_cast<char*>(std::malloc(bytes));
    if (memory)
        *memory = 0;
    return memory;
}

void* resize(void* memory, std::size_t bytes)
{
    return std::realloc(memory, bytes);
}

#ifdef _WIN32
std::size_t usableSize(void* memory)
{
    return _msize(memory);
}
#else
std::size_t usableSize(void* memory)
{
    return malloc_usable_size(memory);
}

char* resolvedPath(const char* path)
{
    return realpath(path, nullptr);
}

char* workingFolder()
{
    return getcwd(nullptr, 0);
}
#endif
