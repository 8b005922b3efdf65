// What the sound decoding libraries take from the C allocator counts for the account of the
// thread that allocates, block by block until the library frees it, and a large block that the
// account has no room for is refused: here the Ogg library's buffer of the stream it reads.
#include <gtest/gtest.h>

#include "engine/core/CAllocationOwner.h"
#include "player/memory/CDocumentMemory.h"
#include "player/memory/soundAllocations.h"

#include <cstdlib>
#include <ogg/ogg.h>

using namespace tarn;

namespace {

class SoundAllocations : public testing::Test
{
protected:
    SoundAllocations() { countSoundAllocations(); }

    // The library's buffer for bytes more, asked while the thread allocates for the document.
    char* bufferFor(long bytes)
    {
        const core::CAllocationOwner owner(Memory.account());
        return ogg_sync_buffer(&Sync, bytes);
    }

    void clear()
    {
        const core::CAllocationOwner owner(Memory.account());
        ogg_sync_clear(&Sync);
    }

    CDocumentMemory Memory{4 << 20};
    ogg_sync_state Sync{};
};

// A block first taken small and then grown is the library's realloc; small blocks are never
// refused (the library allocates some unchecked).
TEST_F(SoundAllocations, ADecodersBlocksCountUntilFreedAndALargeOneWithoutRoomIsRefused)
{
    const struct
    {
        const char* Block;
        long SmallFirst;
        long Bytes;
        bool Room;
        bool Refused;
    } cases[] = {
        {"1 MB with room", 0, 1 << 20, true, false},
        {"1 MB without room", 0, 1 << 20, false, true},
        {"4 KB without room", 0, 4 << 10, false, false},
        {"4 KB grown to 1 MB with room", 4 << 10, 1 << 20, true, false},
        {"4 KB grown to 1 MB without room", 4 << 10, 1 << 20, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Block);
        ogg_sync_init(&Sync);
        const std::int64_t idle = Memory.accountBytes();
        ASSERT_GE(idle, 0);
        if (c.SmallFirst) {
            ASSERT_NE(bufferFor(c.SmallFirst), nullptr);
        }
        const s64 filler = c.Room ? 0 : static_cast<s64>(Memory.bound() - Memory.held());
        Memory.addMeasured(filler);
        const std::uint64_t refusedBefore = refusedSoundBlocks();
        const char* buffer = bufferFor(c.Bytes);
        Memory.addMeasured(-filler);
        EXPECT_EQ(refusedSoundBlocks(), refusedBefore + (c.Refused ? 1 : 0));
        if (c.Refused) {
            // The library gives up its stream, its first block with it.
            EXPECT_EQ(buffer, nullptr);
            EXPECT_EQ(Memory.accountBytes(), idle);
        } else {
            EXPECT_NE(buffer, nullptr);
            EXPECT_GE(Memory.accountBytes(), idle + static_cast<std::int64_t>(c.Bytes));
        }
        clear();
        EXPECT_EQ(Memory.accountBytes(), idle);
    }
}

// A block that a decoding library frees without having allocated it (the program's or the C
// library's) is freed as any other, for no account.
TEST_F(SoundAllocations, ABlockTheLibraryDidNotAllocateIsFreedForNoAccount)
{
    ogg_sync_init(&Sync);
    Sync.data = static_cast<unsigned char*>(std::malloc(1 << 20));
    Sync.storage = 1 << 20;
    const std::int64_t idle = Memory.accountBytes();
    ASSERT_GE(idle, 0);
    clear();
    EXPECT_EQ(Memory.accountBytes(), idle);
}

} // namespace
