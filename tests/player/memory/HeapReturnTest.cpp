// What a document let go leaves the process: a large block freed goes back to the system, also
// after a larger one was freed, which by default would keep blocks of up to its size in the heap.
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

// Where a block is kept, so that its writes and its free are not left out.
void* volatile Kept = nullptr;

void allocateTouchedAndFree(std::size_t bytes)
{
    Kept = std::malloc(bytes);
    ASSERT_NE(Kept, nullptr);
    std::memset(Kept, 1, bytes);
    std::free(Kept);
}

} // namespace

TEST(HeapReturn, AFreedLargeBlockLeavesTheProcessAfterALargerOneWasFreed)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks in quarantine";
#endif
    tarn::returnLargeBlocksWhenFreed();
    allocateTouchedAndFree(16 << 20);
    const long before = residentAnonymousKilobytes();
    ASSERT_GT(before, 0);
    allocateTouchedAndFree(4 << 20);
    EXPECT_LT(residentAnonymousKilobytes() - before, 1024);
}
