#include "tests/support/allocationCounting.h"

#include <cstddef>
#include <cstdlib>
#include <new>

// Every form of the plain global allocation functions is replaced, so that whatever any
// library allocates is freed by the matching form here. The over-aligned forms keep their
// own pairs; nothing the tests count uses them.
namespace tarn {
namespace test {

std::atomic<bool> CountAllocations(false);
std::atomic<int> Allocations(0);
std::atomic<long long> AllocatedBytes(0);
std::atomic<std::size_t> RefusedAllocationBytes(0);

} // namespace test
} // namespace tarn

namespace {

using tarn::test::AllocatedBytes;
using tarn::test::Allocations;
using tarn::test::CountAllocations;
using tarn::test::RefusedAllocationBytes;

void* countedAllocation(std::size_t size)
{
    const std::size_t refused = RefusedAllocationBytes.load(std::memory_order_relaxed);
    if (refused != 0 && size == refused)
        return nullptr;
    if (CountAllocations) {
        ++Allocations;
        AllocatedBytes += static_cast<long long>(size);
    }
    return std::malloc(size ? size : 1);
}

void* throwingAllocation(std::size_t size)
{
    if (void* memory = countedAllocation(size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return throwingAllocation(size); }
void* operator new[](std::size_t size) { return throwingAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation(size); }

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
