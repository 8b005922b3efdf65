#include "player/memory/CDocumentMemory.h"

#include "engine/core/CAllocationOwner.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace tarn {

namespace {

// The documents' memories, for those who learn only an account. Never destroyed: a memory
// may outlive the statics.
struct SOpenMemories
{
    std::mutex Lock;
    std::vector<const CDocumentMemory*> Memories;
};

SOpenMemories& openMemories()
{
    static SOpenMemories* open = new SOpenMemories();
    return *open;
}

} // namespace

CDocumentMemory::CDocumentMemory(u64 nativesBound)
    : Bound(nativesBound), Account(openAllocationAccount())
{
    setAllocationAccountBound(Account, static_cast<s64>(Bound));
    takeAllocationAccountPeak(Account);
    core::CAllocationOwner::install({&switchAllocationOwner, &CDocumentMemory::accountHasRoom});
    const core::CAllocationOwner uncounted(NoAllocationAccount);
    SOpenMemories& open = openMemories();
    const std::lock_guard<std::mutex> lock(open.Lock);
    open.Memories.push_back(this);
}

CDocumentMemory::~CDocumentMemory()
{
    {
        SOpenMemories& open = openMemories();
        const std::lock_guard<std::mutex> lock(open.Lock);
        open.Memories.erase(std::find(open.Memories.begin(), open.Memories.end(), this));
    }
    closeAllocationAccount(Account);
}

// Whoever asks clears the process's word; the document's own mark tells.
bool CDocumentMemory::takePassing()
{
    AllocationAccountPassing.store(false, std::memory_order_relaxed);
    return takeAllocationAccountPassing(Account);
}

u64 CDocumentMemory::takePeak()
{
    const std::int64_t peak = takeAllocationAccountPeak(Account);
    return peak > 0 ? static_cast<u64>(peak) : 0;
}

void CDocumentMemory::addMeasured(s64 bytes)
{
    addToAllocationAccount(Account, bytes);
}

bool CDocumentMemory::accountHasRoom(std::uint32_t account, u64 bytes)
{
    SOpenMemories& open = openMemories();
    const std::lock_guard<std::mutex> lock(open.Lock);
    const auto found = std::find_if(open.Memories.begin(), open.Memories.end(),
                                    [account](const CDocumentMemory* memory) { return memory->Account == account; });
    return found == open.Memories.end() || (*found)->hasRoom(bytes);
}

} // namespace tarn
