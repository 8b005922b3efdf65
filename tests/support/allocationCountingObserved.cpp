#include "tests/support/allocationCounting.h"

#include "player/memory/documentAllocations.h"

#include <cstddef>

// For programs that link the script library, whose allocation functions are the process's:
// they are observed instead of replaced.
namespace tarn {
namespace test {

std::atomic<bool> CountAllocations(false);
std::atomic<int> Allocations(0);
std::atomic<long long> AllocatedBytes(0);

namespace {

void countAllocation(std::size_t size)
{
    if (CountAllocations) {
        ++Allocations;
        AllocatedBytes += static_cast<long long>(size);
    }
}

const bool Observing = (observeAllocations(countAllocation), true);

} // namespace

} // namespace test
} // namespace tarn
