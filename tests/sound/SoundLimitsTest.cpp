// What sounds may take: a sound belongs to the owner its starting thread allocates for, is
// decoded for that owner on the mixer's thread, and does not start for an owner without room;
// the sounds hold a bounded number of files open, a quarter of the process's descriptors.
#include "sound/CStdioFileReader.h"
#include "sound/wavrel.h"
#include "sound/wavrelAllocationOwners.h"
#include "tests/sound/EndlessStream.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/allocationCounting.h"

#include <algorithm>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

using namespace wavrel;
using namespace wavrel_test;

namespace {

thread_local u32 AllocatingFor = 0;
const u32 OwnerWithoutRoom = 9;

u32 currentOwner()
{
    return AllocatingFor;
}

u32 allocateFor(u32 owner)
{
    return std::exchange(AllocatingFor, owner);
}

bool hasRoom(u32 owner)
{
    return owner != OwnerWithoutRoom;
}

const SAllocationOwnerHooks TestHooks = {currentOwner, allocateFor, hasRoom, nullptr};

class SoundLimits : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        setAllocationOwnerHooks(&TestHooks);
        Engine = new TestSoftwareEngine();
        Loader = new EndlessLoader();
        Engine->addStreamLoader(Loader);
    }
    void TearDown() override
    {
        Engine->drop();
        Loader->drop();
        setAllocationOwnerHooks(nullptr);
        SoundTest::TearDown();
    }

    // Played by the owner on this thread; null when it did not start.
    ISound* playFor(u32 owner, const c8* name)
    {
        const u32 previous = allocateFor(owner);
        ISound* sound = Engine->playFile(name, true, false, true, ESM_AUTOMATIC, false);
        allocateFor(previous);
        return sound;
    }

    TestSoftwareEngine* Engine = nullptr;
    EndlessLoader* Loader = nullptr;
};

TEST_F(SoundLimits, SoundsDecodeForTheOwnerThatStartedThemAlsoOnTheMixersThread)
{
    const c8 anyBytes[] = "x";
    for (const c8* name : {"owned.endless", "unowned.endless"})
        Engine->addMemorySource(anyBytes, 1, name, true);
    ISound* owned = playFor(7, "owned.endless");
    ISound* unowned = playFor(0, "unowned.endless");
    ASSERT_NE(owned, nullptr);
    ASSERT_NE(unowned, nullptr);
    ASSERT_EQ(Loader->Streams.size(), 2u);

    std::thread::id mixer;
    std::thread([&] {
        mixer = std::this_thread::get_id();
        std::vector<s16> out(2 * CSoundEngineSoftware::MIX_BLOCK_FRAMES * 3);
        Engine->mixFrames(out.data(), static_cast<s32>(out.size() / 2));
        EXPECT_EQ(AllocatingFor, 0u) << "the mixer's thread is its own again";
    }).join();
    const struct
    {
        EndlessStream* Stream;
        u32 Owner;
    } cases[] = {{Loader->Streams[0], 7}, {Loader->Streams[1], 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Owner);
        bool mixedThere = false;
        for (const auto& read : c.Stream->reads()) {
            EXPECT_EQ(read.second, c.Owner);
            mixedThere = mixedThere || read.first == mixer;
        }
        EXPECT_TRUE(mixedThere);
    }
    owned->drop();
    unowned->drop();
}

TEST_F(SoundLimits, NoSoundStartsForAnOwnerWithoutRoomAndNoSourceIsAdded)
{
    const c8 anyBytes[] = "x";
    ISoundSource* known = Engine->addMemorySource(anyBytes, 1, "known.endless", true);
    const u32 previous = allocateFor(OwnerWithoutRoom);
    EXPECT_EQ(Engine->playSource(known, false, false, true, false), nullptr);
    EXPECT_EQ(Engine->playFile("new.endless", false, false, true, ESM_AUTOMATIC, false), nullptr);
    allocateFor(previous);
    EXPECT_EQ(Engine->findSource("new.endless", false), nullptr);
    EXPECT_FALSE(maySoundStart(OwnerWithoutRoom));
    EXPECT_TRUE(maySoundStart(7));
    EXPECT_TRUE(Loader->Streams.empty()) << "nothing was opened for it";
}

// Streamed sounds hold their files while they play: past the bound a sound does not start,
// and a stopped one makes room.
TEST_F(SoundLimits, StreamedSoundsHoldNoMoreFilesThanTheBound)
{
    ScratchFolder folder;
    // Decoded, larger than what the automatic mode keeps in memory: streamed.
    folder.writeFile("long.wav", wavFile(2, 44100, 16, std::string(600000, '\0')));
    const std::string file = (folder.Path / "long.wav").string();
    CStdioFileReader::setOpenFileBound(2);
    ISound* first = playFor(0, file.c_str());
    ISound* second = playFor(0, file.c_str());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(hasRoomForSoundFile());
    EXPECT_FALSE(maySoundStart(0));
    EXPECT_EQ(playFor(0, file.c_str()), nullptr);
    EXPECT_TRUE(Log->contains("Could not open sound file: " + file));

    second->stop();
    EXPECT_TRUE(hasRoomForSoundFile());
    ISound* third = playFor(0, file.c_str());
    EXPECT_NE(third, nullptr);
    // Stopped, the sounds let their file go, so that the folder can be removed.
    Engine->stopAll();
    for (ISound* sound : {first, second, third})
        if (sound)
            sound->drop();
    CStdioFileReader::setOpenFileBound(256);
}

// A reader that cannot allocate its buffer keeps neither its file nor its place in the bound.
TEST(SoundFileBound, AReaderWithoutMemoryForItsBufferKeepsNoPlace)
{
    ScratchFolder folder;
    folder.writeFile("short.wav", wavFile(1, 8000, 8, std::string(100, '\x80')));
    const std::string file = (folder.Path / "short.wav").string();
    CStdioFileReader::setOpenFileBound(1);
    tarn::test::RefusedAllocationBytes = 8192;
    EXPECT_THROW(CStdioFileReader reader(file.c_str()), std::bad_alloc);
    tarn::test::RefusedAllocationBytes = 0;
    EXPECT_TRUE(CStdioFileReader::hasRoomForAnotherFile());
    EXPECT_TRUE(CStdioFileReader(file.c_str()).isOpen());
    CStdioFileReader::setOpenFileBound(256);
}

#ifndef _WIN32
// The bound is taken as an engine is made, from the limit as it stands: a child process lowers
// its own limit first (a limit above the hard one stays at the hard one).
TEST(SoundFileBound, IsAQuarterOfTheDescriptorLimitAndAtMost256)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScratchFolder folder;
    folder.writeFile("any.bin", "x");
    const std::string file = (folder.Path / "any.bin").string();
    for (const rlim_t wanted : {40, 1100}) {
        SCOPED_TRACE(wanted);
        EXPECT_EXIT(
            {
                rlimit limit;
                getrlimit(RLIMIT_NOFILE, &limit);
                limit.rlim_cur = std::min(wanted, limit.rlim_max);
                setrlimit(RLIMIT_NOFILE, &limit);
                const s32 bound = std::min(std::max(static_cast<s32>(limit.rlim_cur / 4), 1), 256);
                CStdioFileReader::setOpenFileBound(0);
                ISoundEngine* engine = createSoundDriverEngine(EOD_NULL, 0, nullptr, nullptr);
                std::vector<CStdioFileReader*> readers;
                while (hasRoomForSoundFile() && static_cast<s32>(readers.size()) <= bound) {
                    readers.push_back(new CStdioFileReader(file.c_str()));
                    if (!readers.back()->isOpen())
                        std::exit(2);
                }
                const s32 opened = static_cast<s32>(readers.size());
                for (CStdioFileReader* reader : readers)
                    reader->drop();
                engine->drop();
                std::exit(opened == bound ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
#endif

} // namespace
