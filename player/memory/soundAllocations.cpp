#include "player/memory/soundAllocations.h"

#include "engine/core/CAllocationOwner.h"
#include "player/memory/CDocumentMemory.h"
#include "player/memory/documentAllocations.h"
#include "player/memory/librarySlots.h"
#include "player/memory/processHeap.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>

namespace tarn {

namespace {

thread_local std::uint64_t RefusedBlocks = 0;

// Whether the account has room for bytes more; a no counts as a refused block.
bool accountHasRoomFor(std::uint32_t account, std::uint64_t bytes)
{
    if (account == NoAllocationAccount || CDocumentMemory::accountHasRoom(account, bytes))
        return true;
    ++RefusedBlocks;
    return false;
}

struct SCountedBlock
{
    std::uint32_t Account;
    std::int64_t Bytes;
};

// The C blocks counted for an account, by address. A block is counted by the size the
// allocator gives it and for the account it was first counted for, also when it moves.
class CDecoderBlocks
{
public:
    // False when there is no memory for its record: the block is then not counted.
    bool remember(void* block, const SCountedBlock& counted)
    {
        // The record counts for no one.
        const core::CAllocationOwner uncounted(NoAllocationAccount);
        try {
            std::lock_guard<std::mutex> lock(Lock);
            Blocks[block] = counted;
            Count.store(Blocks.size(), std::memory_order_relaxed);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    // What the block was counted for, which it is no more; no account for one never counted.
    SCountedBlock forget(void* block)
    {
        if (Count.load(std::memory_order_relaxed) == 0)
            return {NoAllocationAccount, 0};
        std::lock_guard<std::mutex> lock(Lock);
        const auto found = Blocks.find(block);
        if (found == Blocks.end())
            return {NoAllocationAccount, 0};
        const SCountedBlock counted = found->second;
        Blocks.erase(found);
        Count.store(Blocks.size(), std::memory_order_relaxed);
        return counted;
    }

private:
    std::mutex Lock;
    std::unordered_map<void*, SCountedBlock> Blocks;
    std::atomic<std::size_t> Count{0};
};

// Never destroyed: the decoders may free blocks while the process ends.
CDecoderBlocks& decoderBlocks()
{
    static CDecoderBlocks* blocks = new CDecoderBlocks();
    return *blocks;
}

void countBlock(void* block, std::uint32_t account)
{
    if (!block || account == NoAllocationAccount)
        return;
    const SCountedBlock counted = {account, static_cast<std::int64_t>(cBlockBytes(block))};
    if (decoderBlocks().remember(block, counted))
        addToAllocationAccount(account, counted.Bytes);
}

void giveBack(const SCountedBlock& counted)
{
    if (counted.Account != NoAllocationAccount)
        addToAllocationAccount(counted.Account, -counted.Bytes);
}

// The libraries check what they allocate in large blocks (the module library's samples, the
// Ogg Vorbis setup) but not every small one (the module library's resampler is used
// unchecked), so only large blocks are ever refused; the module and Ogg streams ask for the
// room of their library's small blocks before the library reads a file.
const std::size_t RefusableBlockBytes = 64 << 10;

// A large block the account has no room for is refused before it is allocated, as the C
// allocator refuses one it has no memory for.
bool roomFor(std::uint32_t account, std::size_t bytes)
{
    return bytes < RefusableBlockBytes || accountHasRoomFor(account, bytes);
}

void* countedMalloc(std::size_t bytes)
{
    const std::uint32_t account = core::CAllocationOwner::current();
    if (!roomFor(account, bytes))
        return nullptr;
    void* block = std::malloc(bytes);
    countBlock(block, account);
    return block;
}

void* countedCalloc(std::size_t items, std::size_t size)
{
    const std::uint32_t account = core::CAllocationOwner::current();
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(items, size, &bytes) || !roomFor(account, bytes))
        return nullptr;
    void* block = std::calloc(items, size);
    countBlock(block, account);
    return block;
}

// Forgotten before it moves: its old place may be given to another block at once. Growth is
// refused as a new block is.
void* countedRealloc(void* block, std::size_t bytes)
{
    const std::size_t had = block ? cBlockBytes(block) : 0;
    if (bytes > had && !roomFor(core::CAllocationOwner::current(), bytes - had))
        return nullptr;
    const SCountedBlock before = block ? decoderBlocks().forget(block) : SCountedBlock{NoAllocationAccount, 0};
    void* moved = std::realloc(block, bytes);
    // A failure keeps the block as it was; zero bytes free it.
    if (!moved && bytes != 0) {
        if (before.Account != NoAllocationAccount && !decoderBlocks().remember(block, before))
            giveBack(before);
        return moved;
    }
    giveBack(before);
    countBlock(moved, before.Account != NoAllocationAccount ? before.Account : core::CAllocationOwner::current());
    return moved;
}

void countedFree(void* block)
{
    if (block)
        giveBack(decoderBlocks().forget(block));
    std::free(block);
}

using librarySlots::entry;

const librarySlots::SReplacement DecoderReplacements[] = {
    entry("malloc", countedMalloc),
    entry("calloc", countedCalloc),
    entry("realloc", countedRealloc),
    entry("free", countedFree),
};

// The libraries that decode what the sound library streams, by the file names that the build
// linked them from.
const char* const DecodingLibraries[] = {TARN_DECODING_LIBRARY_FILES};

} // namespace

std::uint64_t refusedSoundBlocks()
{
    return RefusedBlocks + core::CAllocationOwner::refusals();
}

void countSoundAllocations()
{
    static std::once_flag once;
    std::call_once(once, [] {
        decoderBlocks();
        for (const char* library : DecodingLibraries)
            librarySlots::redirect(library, DecoderReplacements,
                                   sizeof(DecoderReplacements) / sizeof(DecoderReplacements[0]));
    });
}

} // namespace tarn
