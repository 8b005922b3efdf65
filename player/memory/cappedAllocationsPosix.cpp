#include "player/memory/cappedAllocations.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <unistd.h>

namespace tarn {
namespace cappedAllocations {

#if defined(__x86_64__)

namespace {

// An aligned block lies past an offset that keeps its alignment and leaves room for its tag: the
// smallest power of two that is both (memalign rounds an alignment up to a power of two); none
// for an alignment beyond what a tag can tell.
std::size_t offsetFor(std::size_t alignment)
{
    if (alignment > UINT32_MAX / 2)
        return 0;
    std::size_t offset = TagBytes;
    while (offset < alignment)
        offset *= 2;
    return offset;
}

int cappedPosixMemalign(void** memory, std::size_t alignment, std::size_t bytes)
{
    const std::size_t offset = offsetFor(alignment);
    if (offset == 0 || !allows(bytes, bytes))
        return ENOMEM;
    void* start = nullptr;
    const int result = posix_memalign(&start, alignment, bytes + offset);
    if (result == 0)
        *memory = tagged(start, offset, bytes);
    return result;
}

void* cappedMemalign(std::size_t alignment, std::size_t bytes)
{
    const std::size_t offset = offsetFor(alignment);
    return offset != 0 && allows(bytes, bytes) ? tagged(memalign(alignment, bytes + offset), offset, bytes) : refuse();
}

// The size stays a multiple of the alignment, as the C standard asks.
void* cappedAlignedAlloc(std::size_t alignment, std::size_t bytes)
{
    const std::size_t offset = offsetFor(alignment);
    if (offset == 0 || !allows(bytes, bytes))
        return refuse();
    const std::size_t total = alignment != 0 ? (bytes + offset + alignment - 1) / alignment * alignment : bytes + offset;
    return tagged(aligned_alloc(alignment, total), offset, bytes);
}

void* cappedStrndup(const char* text, std::size_t maxLength)
{
    return copyText(text, strnlen(text, maxLength));
}

// Blocks that the C library makes with its own malloc for the library are copied into blocks of
// the cap, which the library frees.
char* copiedForLibrary(char* made)
{
    if (!made)
        return nullptr;
    char* copy = static_cast<char*>(copyText(made, std::strlen(made)));
    std::free(made);
    return copy;
}

char* cappedRealpath(const char* path, char* resolved)
{
    char* result = realpath(path, resolved);
    return resolved ? result : copiedForLibrary(result);
}

char* cappedGetcwd(char* buffer, std::size_t bytes)
{
    char* result = getcwd(buffer, bytes);
    return buffer ? result : copiedForLibrary(result);
}

using librarySlots::entry;

} // namespace

const librarySlots::SReplacement PlatformReplacements[] = {
    entry("posix_memalign", cappedPosixMemalign),
    entry("memalign", cappedMemalign),
    entry("aligned_alloc", cappedAlignedAlloc),
    entry("malloc_usable_size", cappedUsableSize),
    entry("strndup", cappedStrndup),
    entry("realpath", cappedRealpath),
    entry("getcwd", cappedGetcwd),
};

const std::size_t PlatformReplacementCount = sizeof(PlatformReplacements) / sizeof(PlatformReplacements[0]);

#endif

} // namespace cappedAllocations
} // namespace tarn
