// What a document let go leaves the process when the player gives the heap's free memory back,
// also where it lies below blocks still held.
#include <gtest/gtest.h>

#include "player/memory/heapReturn.h"
#include "tests/support/peakResident.h"

#include <cstdlib>
#include <cstring>

namespace {

// The process's resident anonymous memory, in kB.
long residentAnonymousKilobytes()
{
    return tarn::test::processStatusKilobytes("RssAnon:");
}

// Where blocks are kept, so that their writes and their frees are not left out.
void* volatile Freed = nullptr;
void* volatile Held = nullptr;

} // namespace

TEST(HeapReturn, AFreedBlockBelowAHeldOneLeavesTheProcessWhenTheHeapIsReturned)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks in quarantine";
#endif
    tarn::keepFrameGarbageInTheHeap();
    // Below the size from which the player maps a block apart.
    const std::size_t bytes = 2 << 20;
    Freed = std::malloc(bytes);
    ASSERT_NE(Freed, nullptr);
    std::memset(Freed, 1, bytes);
    // As large, so that it comes from above the first: no free block of the heap holds it.
    Held = std::malloc(bytes);
    ASSERT_NE(Held, nullptr);
    const long filled = residentAnonymousKilobytes();
    ASSERT_GT(filled, 0);
    std::free(Freed);
    ASSERT_GT(residentAnonymousKilobytes(), filled - 1024) << "the freed block left before the heap was returned";
    tarn::returnFreedHeapMemory();
    EXPECT_LT(residentAnonymousKilobytes(), filled - 1536);
    std::free(Held);
}
