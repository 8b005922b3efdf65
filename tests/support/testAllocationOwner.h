// A stand-in for the player's counting of allocations (core::CAllocationOwner), for tests of
// work that asks its owner for room before it allocates: the calling thread's owner, and an
// owner with room for a few kilobytes.
#ifndef TARN_TESTS_SUPPORT_TEST_ALLOCATION_OWNER_H
#define TARN_TESTS_SUPPORT_TEST_ALLOCATION_OWNER_H

#include "engine/core/CAllocationOwner.h"

namespace tarn {
namespace test {

// The owner that the test's counting lets the calling thread allocate for.
inline thread_local u32 TestOwner = 0;

inline u32 switchTestOwner(u32 owner)
{
    const u32 previous = TestOwner;
    TestOwner = owner;
    return previous;
}

// An owner with room for a few kilobytes.
inline bool hasFewKilobytes(u32, u64 bytes)
{
    return bytes <= 4096;
}

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_SUPPORT_TEST_ALLOCATION_OWNER_H
