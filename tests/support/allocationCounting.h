// Counts the global allocations a test makes while the counter is armed. A test program
// that links tests/support/allocationCounting.cpp has its global allocation functions
// replaced by counting ones.
#ifndef TARN_TESTS_SUPPORT_ALLOCATION_COUNTING_H
#define TARN_TESTS_SUPPORT_ALLOCATION_COUNTING_H

#include <atomic>
#include <cstddef>

namespace tarn {
namespace test {

extern std::atomic<bool> CountAllocations;
extern std::atomic<int> Allocations;
// The bytes those allocations asked for.
extern std::atomic<long long> AllocatedBytes;
// An allocation of exactly this many bytes fails while it is not 0: as if there were no memory
// (operator new throws std::bad_alloc). Only where the functions are replaced, not observed.
extern std::atomic<std::size_t> RefusedAllocationBytes;

// The allocations that run makes.
template <typename TRun>
int allocationsOf(const TRun& run)
{
    Allocations = 0;
    CountAllocations = true;
    run();
    CountAllocations = false;
    return Allocations;
}

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_SUPPORT_ALLOCATION_COUNTING_H
