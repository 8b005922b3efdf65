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

int cappedPosixMemalign(void** memory, std::size_t alignment, std::size_t bytes)
{
    if (!allows(bytes, bytes))
        return ENOMEM;
    const int result = posix_memalign(memory, alignment, bytes + TagBytes);
    if (result == 0)
        countedCBlock(*memory);
    return result;
}

void* cappedMemalign(std::size_t alignment, std::size_t bytes)
{
    return allows(bytes, bytes) ? countedCBlock(memalign(alignment, bytes + TagBytes)) : refuse();
}

// The size stays a multiple of the alignment, as the C standard asks.
void* cappedAlignedAlloc(std::size_t alignment, std::size_t bytes)
{
    if (!allows(bytes, bytes) || (alignment != 0 && bytes + TagBytes > SIZE_MAX - alignment))
        return refuse();
    const std::size_t total = alignment != 0 ? (bytes + TagBytes + alignment - 1) / alignment * alignment : bytes;
    return countedCBlock(aligned_alloc(alignment, total));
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
