// Where scripts do not run, the allocation functions are not replaced and no account counts.
#include "player/memory/documentAllocations.h"

namespace tarn {

std::uint32_t openAllocationAccount()
{
    return NoAllocationAccount;
}

void closeAllocationAccount(std::uint32_t)
{
}

std::int64_t allocationAccountBytes(std::uint32_t)
{
    return 0;
}

void addToAllocationAccount(std::uint32_t, std::int64_t)
{
}

std::uint32_t switchAllocationOwner(std::uint32_t owner)
{
    return owner;
}

std::atomic<bool> AllocationAccountPassing{false};

void setAllocationAccountBound(std::uint32_t, std::int64_t)
{
}

bool takeAllocationAccountPassing(std::uint32_t)
{
    return false;
}

std::int64_t takeAllocationAccountPeak(std::uint32_t)
{
    return 0;
}

CBoundRefusal::CBoundRefusal(std::uint32_t account) : PreviousAccount(account), PreviousFlag(nullptr), Refused(false)
{
}

CBoundRefusal::~CBoundRefusal()
{
}

void observeAllocations(void (*)(std::size_t))
{
}

} // namespace tarn
