// What a document let go leaves the process: a large block freed goes back to the system, also
// after a larger one was freed, which by default would keep blocks of up to its size in the heap.
#include <gtest/gtest.h>

#include "player/memory/heapReturn.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// The process's resident anonymous memory, in kB.
long residentAnonymousKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 8, "RssAnon:") == 0)
            return std::stol(line.substr(8));
    return 0;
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
