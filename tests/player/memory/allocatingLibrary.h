// A library of the tests' own that allocates through each C, C++ and system entry a library may
// import, for the tests of the allocation cap, which finds it by its file name (a shared library;
// on Windows a static one, whose calls the build leads through the cap).
#ifndef TARN_TESTS_PLAYER_MEMORY_ALLOCATING_LIBRARY_H
#define TARN_TESTS_PLAYER_MEMORY_ALLOCATING_LIBRARY_H

#include <cstddef>

enum E_ALLOCATION_ENTRY
{
    EAE_MALLOC,
    EAE_CALLOC,
    EAE_REALLOC,
    EAE_STRDUP,
#ifdef _WIN32
    EAE_ALIGNED_MALLOC,
    EAE_HEAP_ALLOC,
    EAE_HEAP_REALLOC,
#else
    EAE_POSIX_MEMALIGN,
    EAE_MEMALIGN,
    EAE_ALIGNED_ALLOC,
    EAE_STRNDUP,
    EAE_PAGE_MEMALIGN,
#endif
    EAE_NEW,
    EAE_NEW_ARRAY,
    EAE_NOTHROW_NEW,
    EAE_ALIGNED_NEW,
    EAE_COUNT
};

extern "C" {

// bytes through the entry, null when refused; the text entries copy bytes characters of text.
void* allocateThrough(int entry, std::size_t bytes, const char* text);

// Frees what the entry gave through its own counterpart.
void releaseFrom(int entry, void* memory);

// Reallocates what malloc gave; null when refused, and the block is kept.
void* resize(void* memory, std::size_t bytes);

// bytes through malloc, from a function of its own that the tests find by its name; the block's
// first byte is written, so that malloc returns into it.
void* allocateInNamedPart(std::size_t bytes);

// What malloc_usable_size (_msize) tells of the memory.
std::size_t usableSize(void* memory);

#ifndef _WIN32
// Blocks that the C library makes with its own malloc: realpath's of the path, and getcwd's.
char* resolvedPath(const char* path);
char* workingFolder();
#endif
}

#endif // TARN_TESTS_PLAYER_MEMORY_ALLOCATING_LIBRARY_H
