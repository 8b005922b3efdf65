// What a document let go leaves the process when the player gives the heap's free memory back,
// also where it lies below blocks still held, once it passes what the heap keeps for reuse.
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

const int MostFreed = 3;

// Where blocks are kept, so that their writes and their frees are not left out.
void* volatile Freed[MostFreed] = {};
void* volatile Held = nullptr;

} // namespace

TEST(HeapReturn, WhatADocumentLetGoLeavesTheProcessOncePastAFewMegabytes)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks in quarantine";
#endif
    tarn::keepFrameGarbageInTheHeap();
    // Below the size from which the player maps a block apart.
    const std::size_t bytes = 2 << 20;
    const long blockKilobytes = static_cast<long>(bytes >> 10);
    const struct
    {
        int Blocks;
        bool Returned;
    } cases[] = {{MostFreed, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Blocks);
        for (int i = 0; i < c.Blocks; ++i)
            Freed[i] = std::malloc(bytes);
        // As large, so that it comes from above the others: no free block of the heap holds it.
        Held = std::malloc(bytes);
        ASSERT_NE(Held, nullptr);
        for (int i = 0; i < c.Blocks; ++i) {
            ASSERT_NE(Freed[i], nullptr);
            std::memset(Freed[i], 1, bytes);
        }
        const long filled = residentAnonymousKilobytes();
        ASSERT_GT(filled, 0);
        const std::size_t freeBefore = tarn::freeHeapBytes();
        for (int i = 0; i < c.Blocks; ++i)
            std::free(Freed[i]);
        ASSERT_GT(residentAnonymousKilobytes(), filled - 1024) << "the freed blocks left before the heap was returned";
        tarn::returnFreedHeapMemory(freeBefore);
        if (c.Returned)
            EXPECT_LT(residentAnonymousKilobytes(), filled - (c.Blocks * blockKilobytes - 512));
        else
            EXPECT_GT(residentAnonymousKilobytes(), filled - 1024) << "what the heap keeps for reuse left it";
        std::free(Held);
    }
}
