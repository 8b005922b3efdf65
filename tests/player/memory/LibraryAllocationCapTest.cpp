// The allocation cap on a library of the tests' own, found by its file name in this program,
// which is linked without position-independent code (where a library function's address is
// the program's own entry to it), or on Windows linked in with its calls renamed: every entry refuses a request beyond the cap and serves one
// within it while the program's own entries stay free, and a budget bounds what the library's
// allocations add. In a process of its own, where no thread of the script library allocates
// meanwhile.
#include <gtest/gtest.h>

#include "engine/core/CAllocationOwner.h"
#include "player/memory/CDocumentMemory.h"
#include "player/memory/libraryAllocationCap.h"
#include "tests/player/memory/allocatingLibrary.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace tarn;

namespace {

const std::size_t Cap = 8 * 1024 * 1024;

void capTheLibrary()
{
    ASSERT_TRUE(capLibraryAllocations(ALLOCATING_LIBRARY_FILE, Cap));
}

TEST(LibraryAllocationCap, EveryEntryRefusesARequestBeyondTheCap)
{
    capTheLibrary();
    const std::string beyond(Cap + 1, 'x');
    const std::string within(1024, 'x');
    for (int entry = 0; entry < EAE_COUNT; ++entry) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(allocateThrough(entry, beyond.size(), beyond.c_str()), nullptr);
        void* memory = allocateThrough(entry, within.size(), within.c_str());
        EXPECT_NE(memory, nullptr);
        releaseFrom(entry, memory);
    }
    void* own = std::malloc(beyond.size());
    EXPECT_NE(own, nullptr);
    std::free(own);
}

TEST(LibraryAllocationCap, OnlyALoadedLibraryOfThatNameIsCapped)
{
    EXPECT_FALSE(capLibraryAllocations("libtarn_not_loaded.so", Cap));
    EXPECT_FALSE(capLibraryAllocations("libtarn_allocating", Cap)) << "a part of a name names nothing";
}

int HalfwayCalls = 0;
int PassedCalls = 0;

// Allocates blocks of that size until one is refused; how many were given.
int fill(std::vector<void*>& kept, std::size_t bytes)
{
    int given = 0;
    while (void* memory = allocateThrough(EAE_MALLOC, bytes, nullptr)) {
        kept.push_back(memory);
        ++given;
    }
    return given;
}

// Passing the 2 MB budget is told once; the budget's thread is refused megabytes only 8 MB
// past it and smaller requests 16 MB past it, other threads nothing; freeing gives room back;
// paused or closed, the budget refuses nothing. The counts allow for the allocator's rounding.
TEST(LibraryAllocationCap, BudgetBoundsWhatTheLibrarysAllocationsAdd)
{
    capTheLibrary();
    const std::size_t large = 1024 * 1024;
    const std::size_t small = 64 * 1024;
    std::vector<void*> kept;
    HalfwayCalls = 0;
    PassedCalls = 0;
    openAllocationBudget(2 * 1024 * 1024, [] { ++HalfwayCalls; }, [] { ++PassedCalls; });
    kept.push_back(allocateThrough(EAE_MALLOC, 3 * large / 2, nullptr));
    EXPECT_FALSE(allocationBudgetPassed());
    EXPECT_EQ(PassedCalls, 0);
    const int larges = fill(kept, large);
    EXPECT_GE(larges, 7);
    EXPECT_LE(larges, 8);
    EXPECT_TRUE(allocationBudgetPassed());
    EXPECT_EQ(PassedCalls, 1) << "once";
    EXPECT_EQ(HalfwayCalls, 1) << "once, until marked again";
    const int smalls = fill(kept, small);
    EXPECT_GE(smalls, 133);
    EXPECT_LE(smalls, 136);

    void* fromOtherThread = nullptr;
    std::thread([&] { fromOtherThread = allocateThrough(EAE_MALLOC, large, nullptr); }).join();
    EXPECT_NE(fromOtherThread, nullptr);
    releaseFrom(EAE_MALLOC, fromOtherThread);
    releaseFrom(EAE_MALLOC, kept.back());
    kept.pop_back();
    EXPECT_EQ(fill(kept, small), 1);

    pauseAllocationBudget();
    kept.push_back(allocateThrough(EAE_MALLOC, large, nullptr));
    resumeAllocationBudget();
    EXPECT_NE(kept.back(), nullptr);
    EXPECT_EQ(allocateThrough(EAE_MALLOC, large, nullptr), nullptr);
    closeAllocationBudget();
    kept.push_back(allocateThrough(EAE_MALLOC, large, nullptr));
    EXPECT_NE(kept.back(), nullptr);
    for (void* memory : kept)
        releaseFrom(EAE_MALLOC, memory);
    EXPECT_EQ(PassedCalls, 1);
}

// What the library keeps from a compile (its memory goes at the next collection, after the
// run may have gone on) does not count against the run; what the run allocates afterwards does.
TEST(LibraryAllocationCap, WhatACompileKeepsIsLeftOutOfTheBudget)
{
    capTheLibrary();
    const std::size_t large = 1024 * 1024;
    PassedCalls = 0;
    openAllocationBudget(2 * large, nullptr, [] { ++PassedCalls; });
    pauseAllocationBudgetToCompile();
    void* compiled = allocateThrough(EAE_MALLOC, 3 * large, nullptr);
    resumeAllocationBudgetAfterCompiling();
    void* ran = allocateThrough(EAE_MALLOC, 3 * large / 2, nullptr);
    EXPECT_FALSE(allocationBudgetPassed());
    void* more = allocateThrough(EAE_MALLOC, large, nullptr);
    EXPECT_TRUE(allocationBudgetPassed());
    closeAllocationBudget();
    for (void* memory : {compiled, ran, more})
        releaseFrom(EAE_MALLOC, memory);
    EXPECT_EQ(PassedCalls, 1);
}

const std::size_t Megabyte = 1024 * 1024;

void openTwoMegabyteBudget()
{
    openAllocationBudget(2 * Megabyte, nullptr, nullptr);
}

// Five blocks of 3 MB.
std::vector<void*> allocateFifteenMegabytes()
{
    std::vector<void*> blocks;
    for (int i = 0; i < 5; ++i)
        blocks.push_back(allocateThrough(EAE_MALLOC, 3 * Megabyte, nullptr));
    return blocks;
}

// A budget counts what the library holds of what it allocated since it opened: freeing memory
// it never counted (15 MB, given before the budget opened, counted by an earlier budget or
// given while compiling, some of it grown inside the budget first) gives no room, and the 2 MB
// budget is passed as soon as without those frees. A block grown inside the budget counts its growth,
// and freeing it gives that back.
TEST(LibraryAllocationCap, OnlyFreesOfWhatTheBudgetCountedGiveRoom)
{
    capTheLibrary();
    // What comes before the blocks are given and what after; the budget is open after.
    struct SSource
    {
        const char* Name;
        void (*Before)();
        void (*After)();
    };
    const SSource sources[] = {
        {"before the budget", [] {}, openTwoMegabyteBudget},
        {"in an earlier budget",
         [] {
             openTwoMegabyteBudget();
             pauseAllocationBudget();
         },
         [] {
             resumeAllocationBudget();
             closeAllocationBudget();
             openTwoMegabyteBudget();
         }},
        {"while compiling",
         [] {
             openTwoMegabyteBudget();
             pauseAllocationBudgetToCompile();
         },
         resumeAllocationBudgetAfterCompiling},
    };
    for (const SSource& source : sources) {
        SCOPED_TRACE(source.Name);
        source.Before();
        std::vector<void*> uncounted = allocateFifteenMegabytes();
        source.After();
        for (std::size_t i = 0; i < uncounted.size(); ++i)
            releaseFrom(EAE_MALLOC, i % 2 ? resize(uncounted[i], 3 * Megabyte + 64 * 1024) : uncounted[i]);
        releaseFrom(EAE_MALLOC, resize(allocateThrough(EAE_MALLOC, Megabyte / 2, nullptr), 3 * Megabyte / 2));
        void* ran = allocateThrough(EAE_MALLOC, 3 * Megabyte / 2, nullptr);
        EXPECT_FALSE(allocationBudgetPassed());
        void* more = allocateThrough(EAE_MALLOC, Megabyte, nullptr);
        EXPECT_TRUE(allocationBudgetPassed());
        closeAllocationBudget();
        releaseFrom(EAE_MALLOC, ran);
        releaseFrom(EAE_MALLOC, more);
    }
}

// Tens of thousands of small blocks, freed in a shuffled order, twice, on the budget's thread or
// on another, give all their room back: the budget is passed only by what follows them, to
// within a few kilobytes.
TEST(LibraryAllocationCap, EveryCountedBlockFreedGivesItsRoomBack)
{
    capTheLibrary();
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "freed on another thread" : "freed on the budget's thread");
        openTwoMegabyteBudget();
        std::mt19937 shuffling(1);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<void*> blocks;
            for (int i = 0; i < 12000; ++i)
                blocks.push_back(allocateThrough(EAE_MALLOC, 48, nullptr));
            std::shuffle(blocks.begin(), blocks.end(), shuffling);
            const auto release = [&] {
                for (void* block : blocks)
                    releaseFrom(EAE_MALLOC, block);
            };
            if (elsewhere)
                std::thread(release).join();
            else
                release();
        }
        void* ran = allocateThrough(EAE_MALLOC, 2 * Megabyte - 8 * 1024, nullptr);
        EXPECT_FALSE(allocationBudgetPassed());
        void* more = allocateThrough(EAE_MALLOC, 16 * 1024, nullptr);
        EXPECT_TRUE(allocationBudgetPassed());
        closeAllocationBudget();
        releaseFrom(EAE_MALLOC, ran);
        releaseFrom(EAE_MALLOC, more);
    }
}

// Frees on other threads of far more blocks than any queue would keep, side by side with the
// budget's thread freeing its own and allocating again at the addresses they leave, give back
// exactly what each block counted: the budget then counts exactly the blocks still held. Blocks
// of a closed budget freed elsewhere give the next budget nothing, and what the library holds
// comes back to where it was.
TEST(LibraryAllocationCap, FreesOnAnyThreadGiveBackExactlyWhatTheirBlocksCounted)
{
    capTheLibrary();
    const std::size_t bytes = 48;
    const int blocks = 60000;
    const std::int64_t held = libraryHeldBytes();
    openAllocationBudget(std::size_t(1) << 40, nullptr, nullptr);
    releaseFrom(EAE_MALLOC, allocateThrough(EAE_MALLOC, bytes, nullptr));
    ASSERT_EQ(allocationBudgetGrowth(), 0);
    void* first = allocateThrough(EAE_MALLOC, bytes, nullptr);
    const std::int64_t each = allocationBudgetGrowth();
    ASSERT_GT(each, 0);
    const auto allocate = [&](std::vector<void*>& kept, int count) {
        for (int i = 0; i < count; ++i)
            kept.push_back(allocateThrough(EAE_MALLOC, bytes, nullptr));
    };
    const auto release = [](const std::vector<void*>& freed, std::size_t from, std::size_t step) {
        for (std::size_t i = from; i < freed.size(); i += step)
            releaseFrom(EAE_MALLOC, freed[i]);
    };
    std::vector<void*> elsewhere{first};
    std::vector<void*> here;
    std::vector<void*> again;
    allocate(elsewhere, blocks - 1);
    allocate(here, blocks);
    std::shuffle(elsewhere.begin(), elsewhere.end(), std::mt19937(1));
    std::thread one(release, std::cref(elsewhere), 0, 2);
    std::thread other(release, std::cref(elsewhere), 1, 2);
    for (void* block : here) {
        releaseFrom(EAE_MALLOC, block);
        again.push_back(allocateThrough(EAE_MALLOC, bytes, nullptr));
    }
    one.join();
    other.join();
    EXPECT_EQ(allocationBudgetGrowth(), blocks * each);
    closeAllocationBudget();

    openAllocationBudget(std::size_t(1) << 40, nullptr, nullptr);
    std::thread(release, std::cref(again), 0, 1).join();
    EXPECT_EQ(allocationBudgetGrowth(), 0) << "a closed budget's blocks give nothing";
    std::vector<void*> last;
    allocate(last, blocks);
    void* moved = resize(allocateThrough(EAE_MALLOC, bytes, nullptr), 4 * bytes);
    std::thread([&] {
        releaseFrom(EAE_MALLOC, resize(moved, bytes));
        release(last, 0, 1);
    }).join();
    EXPECT_EQ(allocationBudgetGrowth(), 0);
    closeAllocationBudget();
    EXPECT_EQ(libraryHeldBytes(), held);
}

// Apart from any budget, what the library holds is counted through every entry, on every thread
// and while compiling: a block adds at least its size, and its free, or a reallocation, takes
// exactly what it added.
TEST(LibraryAllocationCap, WhatTheLibraryHoldsIsCountedThroughEveryEntry)
{
    capTheLibrary();
    const std::size_t bytes = 100 * 1024;
    const std::string text(bytes, 'x');
    const std::int64_t before = libraryHeldBytes();
    for (int entry = 0; entry < EAE_COUNT; ++entry) {
        SCOPED_TRACE(entry);
        void* block = nullptr;
        std::thread([&] { block = allocateThrough(entry, bytes, text.c_str()); }).join();
        ASSERT_NE(block, nullptr);
        EXPECT_GE(libraryHeldBytes() - before, static_cast<std::int64_t>(bytes));
        EXPECT_LT(libraryHeldBytes() - before, static_cast<std::int64_t>(2 * bytes));
        pauseAllocationBudgetToCompile();
        releaseFrom(entry, block);
        resumeAllocationBudgetAfterCompiling();
        EXPECT_EQ(libraryHeldBytes(), before);
    }
    void* block = allocateThrough(EAE_MALLOC, bytes, nullptr);
    block = resize(block, 4 * bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(libraryHeldBytes() - before, static_cast<std::int64_t>(4 * bytes));
    block = resize(block, bytes / 4);
    ASSERT_NE(block, nullptr);
    EXPECT_LT(libraryHeldBytes() - before, static_cast<std::int64_t>(bytes / 2));
    releaseFrom(EAE_MALLOC, block);
    EXPECT_EQ(libraryHeldBytes(), before);
}

// Threads past those that get a count of their own count in one they share: with 300 threads
// each holding a block at once, and after they freed them and ended, what the library holds is
// exact.
TEST(LibraryAllocationCap, ThreadsPastTheirOwnCountsCountInTheRest)
{
    capTheLibrary();
    const std::size_t bytes = 1000;
    const int threads = 300;
    const std::int64_t before = libraryHeldBytes();
    std::atomic<int> holding{0};
    std::atomic<bool> freeing{false};
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back([&] {
            void* block = allocateThrough(EAE_MALLOC, bytes, nullptr);
            ++holding;
            while (!freeing)
                std::this_thread::yield();
            releaseFrom(EAE_MALLOC, block);
        });
    while (holding < threads)
        std::this_thread::yield();
    EXPECT_EQ(libraryHeldBytes() - before, threads * static_cast<std::int64_t>(bytes));
    freeing = true;
    for (std::thread& thread : running)
        thread.join();
    EXPECT_EQ(libraryHeldBytes(), before);
}

// A block that the program allocated and handed to the library stays outside the cap: the
// library's reallocation and free of it count nothing, for what the library holds or for a budget.
TEST(LibraryAllocationCap, ABlockThatTheProgramGaveStaysOutsideTheCap)
{
    capTheLibrary();
    const std::int64_t before = libraryHeldBytes();
    openAllocationBudget(std::size_t(1) << 40, nullptr, nullptr);
    void* given = std::malloc(100);
    ASSERT_NE(given, nullptr);
    std::memset(given, 'x', 100);
    void* grown = resize(given, 100 * 1024);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(static_cast<const char*>(grown)[99], 'x');
    EXPECT_GE(usableSize(grown), 100u * 1024);
    EXPECT_EQ(libraryHeldBytes(), before);
    EXPECT_EQ(allocationBudgetGrowth(), 0);
    releaseFrom(EAE_MALLOC, grown);
    EXPECT_EQ(libraryHeldBytes(), before);
    EXPECT_EQ(allocationBudgetGrowth(), 0);
    closeAllocationBudget();
}

// The Windows C runtime makes no block that the libraries ask of it.
#ifndef _WIN32
// A block that the C library makes for the library counts as the library's: its free by the
// library gives back what its making added, and never more.
TEST(LibraryAllocationCap, BlocksTheCLibraryMakesForTheLibraryCountAsItsOwn)
{
    capTheLibrary();
    struct SMade
    {
        const char* Name;
        char* (*Make)();
    };
    const SMade made[] = {
        {"realpath", [] { return resolvedPath("."); }},
        {"getcwd", [] { return workingFolder(); }},
    };
    for (const SMade& block : made) {
        SCOPED_TRACE(block.Name);
        const std::int64_t before = libraryHeldBytes();
        char* text = block.Make();
        ASSERT_NE(text, nullptr);
        EXPECT_GT(libraryHeldBytes() - before, static_cast<std::int64_t>(std::strlen(text)));
        releaseFrom(EAE_MALLOC, text);
        EXPECT_EQ(libraryHeldBytes(), before);
    }
}
#endif

// The library's operator new gives blocks of the program's family, in every form: one that the
// program's delete frees gives back what the library and its budget counted, and one that the
// program's new gave a document and the library's delete frees gives the document's bytes back.
// The library's malloc_usable_size tells the size of either.
TEST(LibraryAllocationCap, ACppBlockIsFreedOnEitherSideOfTheLibrary)
{
    capTheLibrary();
    struct SForm
    {
        int Entry;
        void* (*New)(std::size_t);
        void (*Delete)(void*);
    };
    const SForm forms[] = {
        {EAE_NEW, [](std::size_t n) { return ::operator new(n); }, [](void* p) { ::operator delete(p); }},
        {EAE_NEW_ARRAY, [](std::size_t n) { return ::operator new[](n); }, [](void* p) { ::operator delete[](p); }},
        {EAE_NOTHROW_NEW, [](std::size_t n) { return ::operator new(n, std::nothrow); },
         [](void* p) { ::operator delete(p, std::nothrow); }},
        {EAE_ALIGNED_NEW, [](std::size_t n) { return ::operator new(n, std::align_val_t(64)); },
         [](void* p) { ::operator delete(p, std::align_val_t(64)); }},
    };
    const std::size_t bytes = 3 * Megabyte / 2;
    for (const SForm& form : forms) {
        SCOPED_TRACE(form.Entry);
        const std::int64_t held = libraryHeldBytes();
        openTwoMegabyteBudget();
        void* fromLibrary = allocateThrough(form.Entry, bytes, nullptr);
        EXPECT_GE(usableSize(fromLibrary), bytes);
        form.Delete(fromLibrary);
        EXPECT_EQ(libraryHeldBytes(), held);
        void* ran = allocateThrough(form.Entry, bytes, nullptr);
        EXPECT_FALSE(allocationBudgetPassed()) << "the program's delete gave the budget's room back";
        closeAllocationBudget();
        releaseFrom(form.Entry, ran);

        CDocumentMemory memory;
        void* block = nullptr;
        {
            const core::CAllocationOwner owner(memory.account());
            block = form.New(bytes);
        }
        const u64 counted = memory.held();
        EXPECT_GE(usableSize(block), bytes);
        releaseFrom(form.Entry, block);
        EXPECT_GE(counted, bytes);
        EXPECT_EQ(memory.accountBytes(), 0);
        EXPECT_EQ(libraryHeldBytes(), held);
    }
}

// The library's part that cannot survive a refusal is found by its functions' names in the
// library's file: a request made within it is refused only past the budget and the part's own
// reserve, and told, while others are refused as before. Where the part is not found, the whole
// library is spared so: nothing in it is refused short of those bounds.
int SparedPassedCalls = 0;

TEST(SparedLibraryPart, OnlyThePartIsSparedAndEverythingWhereItIsNotFound)
{
    capTheLibrary();
    const std::size_t reserve = 32 * Megabyte;
    const auto spare = [&](const char* prefix) {
        return spareLibraryPart(ALLOCATING_LIBRARY_FILE, prefix, 4 * Megabyte, reserve, [] { ++SparedPassedCalls; });
    };
    struct SCase
    {
        const char* Prefix;
        bool Found;
        // What allocates through the library: within the part or outside it.
        void* (*Allocate)(std::size_t);
        bool Spared;
    };
    // Only the build marks a part of a library linked in on Windows, and only the script library's.
    const SCase cases[] = {
#ifndef _WIN32
        {"allocateInNamedPart", true, allocateInNamedPart, true},
        {"allocateInNamedPart", true, [](std::size_t n) { return resize(nullptr, n); }, false},
#endif
        {"tarn_nothing_has_this_name", false, [](std::size_t n) { return resize(nullptr, n); }, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Prefix + std::string(c.Spared ? " spared" : " not spared"));
        EXPECT_EQ(spare(c.Prefix), c.Found);
        SparedPassedCalls = 0;
        openTwoMegabyteBudget();
        std::vector<void*> kept;
        while (void* memory = c.Allocate(Megabyte))
            kept.push_back(memory);
        const std::size_t bound = (c.Spared ? 10 * Megabyte + reserve : 10 * Megabyte) / Megabyte;
        EXPECT_GE(kept.size(), bound - 1);
        EXPECT_LE(kept.size(), bound);
        EXPECT_TRUE(allocationBudgetPassed());
        EXPECT_EQ(SparedPassedCalls > 0, c.Spared);
        closeAllocationBudget();
        for (void* memory : kept)
            releaseFrom(EAE_MALLOC, memory);
    }
}

} // namespace
