#include "player/memory/cappedAllocations.h"

#include <cerrno>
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
    const int result = posix_memalign(memory, alignment, bytes);
    if (result == 0)
        countedCBlock(*memory);
    return result;
}

void* cappedMemalign(std::size_t alignment, std::size_t bytes)
{
    return allows(bytes, bytes) ? countedCBlock(memalign(alignment, bytes)) : refuse();
}

void* cappedAlignedAlloc(std::size_t alignment, std::size_t bytes)
{
    return allows(bytes, bytes) ? countedCBlock(aligned_alloc(alignment, bytes)) : refuse();
}

void* cappedStrndup(const char* text, std::size_t maxLength)
{
    return copyText(text, strnlen(text, maxLength));
}

// Blocks that the C library makes with its own malloc for the library are the library's from
// then on: their frees give back what they counted.
char* cappedRealpath(const char* path, char* resolved)
{
    char* result = realpath(path, resolved);
    if (!resolved)
        countedCBlock(result);
    return result;
}

char* cappedGetcwd(char* buffer, std::size_t bytes)
{
    char* result = getcwd(buffer, bytes);
    if (!buffer)
        countedCBlock(result);
    return result;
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
