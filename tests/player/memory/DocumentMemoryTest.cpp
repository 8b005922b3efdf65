// What a document holds: every block that the C++ allocation functions give while the thread's
// allocations are for the document counts for it by what it took, until it is freed, wherever
// that is.
#include <gtest/gtest.h>

#include "engine/core/CAllocationOwner.h"
#include "player/memory/CDocumentMemory.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <thread>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

using namespace tarn;

namespace {

struct SAllocationForm
{
    const char* Name;
    std::size_t Alignment;
    std::function<void*(std::size_t)> Allocate;
    std::function<void(void*)> Release;
};

const std::size_t Bytes = 1000;

const SAllocationForm Forms[] = {
    {"new", 16, [](std::size_t n) { return ::operator new(n); }, [](void* p) { ::operator delete(p); }},
    {"new[]", 16, [](std::size_t n) { return ::operator new[](n); }, [](void* p) { ::operator delete[](p, Bytes); }},
    {"nothrow new", 16, [](std::size_t n) { return ::operator new(n, std::nothrow); },
     [](void* p) { ::operator delete(p, std::nothrow); }},
    {"aligned new", 64, [](std::size_t n) { return ::operator new(n, std::align_val_t(64)); },
     [](void* p) { ::operator delete(p, Bytes, std::align_val_t(64)); }},
    {"aligned new[]", 4096, [](std::size_t n) { return ::operator new[](n, std::align_val_t(4096)); },
     [](void* p) { ::operator delete[](p, std::align_val_t(4096)); }},
    {"aligned nothrow new", 256,
     [](std::size_t n) { return ::operator new(n, std::align_val_t(256), std::nothrow); },
     [](void* p) { ::operator delete(p, std::align_val_t(256), std::nothrow); }},
};

void deleteAll(const std::vector<void*>& blocks)
{
    for (void* block : blocks)
        ::operator delete(block);
}

} // namespace

// Each form's block counts only for the document that the thread allocates for, at least its
// size and its alignment's worth at most beside it, and is aligned as asked; freed on another
// thread it gives back exactly what it counted.
TEST(DocumentMemory, AnOwnedBlockCountsUntilItIsFreedAnywhere)
{
    for (const SAllocationForm& form : Forms) {
        SCOPED_TRACE(form.Name);
        CDocumentMemory memory;
        CDocumentMemory other;
        void* block = nullptr;
        {
            const core::CAllocationOwner owner(memory.account());
            block = form.Allocate(Bytes);
        }
        void* unowned = form.Allocate(Bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % form.Alignment, 0u);
        EXPECT_GE(memory.held(), Bytes);
        EXPECT_LE(memory.held(), Bytes + form.Alignment + 16);
        EXPECT_EQ(other.accountBytes(), 0);
        std::thread([&] { form.Release(block); }).join();
        form.Release(unowned);
        EXPECT_EQ(memory.accountBytes(), 0);
    }
}

// A thread counts its blocks for its owner on its own and adds that to the account now and then:
// thousands of blocks allocated for a document leave its account exact once they are freed, on
// the allocating thread, on another allocating for the same document or on another allocating
// for no one; and the allocating thread sees the account exact all along, another nearly.
TEST(DocumentMemory, ThousandsOfBlocksFreedOnAnyThreadLeaveTheAccountExact)
{
    const int count = 3000;
    struct SRelease
    {
        const char* Name;
        void (*Release)(const std::vector<void*>& blocks, u32 account);
    };
    const SRelease releases[] = {
        {"on the allocating thread", [](const std::vector<void*>& blocks, u32) { deleteAll(blocks); }},
        {"on a thread for the same document",
         [](const std::vector<void*>& blocks, u32 account) {
             std::thread([&] {
                 const core::CAllocationOwner owner(account);
                 deleteAll(blocks);
                 // Its count, down far past 64 KiB, was added to the account: a third thread sees
                 // the account within what this one and the allocating one did not add yet.
                 std::int64_t seen = 0;
                 std::thread([&] { seen = allocationAccountBytes(account); }).join();
                 EXPECT_LT(std::llabs(seen), 2 * 64 * 1024);
             }).join();
         }},
        {"on a thread for no one",
         [](const std::vector<void*>& blocks, u32) { std::thread([&] { deleteAll(blocks); }).join(); }},
    };
    for (const SRelease& c : releases) {
        SCOPED_TRACE(c.Name);
        CDocumentMemory memory;
        std::vector<void*> blocks;
        blocks.reserve(count);
        {
            const core::CAllocationOwner owner(memory.account());
            blocks.push_back(::operator new(Bytes));
            const std::int64_t each = memory.accountBytes();
            for (int i = 1; i < count; ++i)
                blocks.push_back(::operator new(Bytes));
            EXPECT_EQ(memory.accountBytes(), count * each);
            EXPECT_EQ(static_cast<std::int64_t>(memory.takePeak()), count * each);
            c.Release(blocks, memory.account());
            EXPECT_EQ(memory.accountBytes(), 0);
        }
        EXPECT_EQ(memory.accountBytes(), 0);
    }
}

// Owners nest, and a stretch for no one inside a document's counts for nobody. The blocks come
// from calls of the allocation functions, which an optimiser keeps (unlike the blocks of
// new-expressions), and what was held is checked after the documents' stretches, where the
// test's own texts count for no one.
TEST(DocumentMemory, OwnersNestAndStretchesForNoOneCountForNobody)
{
    CDocumentMemory outer;
    CDocumentMemory inner;
    u64 innerWithSecond = 0;
    u64 innerWithThird = 0;
    u64 outerWithFourth = 0;
    {
        const core::CAllocationOwner outerOwner(outer.account());
        void* first = ::operator new[](100);
        {
            const core::CAllocationOwner innerOwner(inner.account());
            void* second = ::operator new[](200);
            innerWithSecond = inner.held();
            ::operator delete[](second);
            const core::CAllocationOwner uncounted(NoAllocationAccount);
            void* third = ::operator new[](300);
            innerWithThird = inner.held();
            ::operator delete[](third);
        }
        void* fourth = ::operator new[](400);
        outerWithFourth = outer.held();
        ::operator delete[](first);
        ::operator delete[](fourth);
    }
    EXPECT_GE(innerWithSecond, 200u);
    EXPECT_EQ(innerWithThird, 0u);
    EXPECT_GE(outerWithFourth, 500u);
    EXPECT_LT(outerWithFourth, 600u);
    EXPECT_EQ(outer.accountBytes(), 0);
    EXPECT_EQ(inner.accountBytes(), 0);
}

namespace {

// A form of operator new, null where it throws std::bad_alloc.
struct SRefusableForm
{
    const char* Name;
    void* (*Allocate)(std::size_t);
    void (*Release)(void*);
};

template <void* (*New)(std::size_t)>
void* nullIfThrown(std::size_t bytes)
{
    try {
        return New(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* newBlock(std::size_t bytes)
{
    return ::operator new(bytes);
}

void* newArray(std::size_t bytes)
{
    return ::operator new[](bytes);
}

void deleteBlock(void* block)
{
    ::operator delete(block);
}

void deleteArray(void* block)
{
    ::operator delete[](block);
}

const SRefusableForm RefusableForms[] = {
    {"new", nullIfThrown<newBlock>, deleteBlock},
    {"new[]", nullIfThrown<newArray>, deleteArray},
    {"nothrow new", [](std::size_t n) { return ::operator new(n, std::nothrow); }, deleteBlock},
    {"nothrow new[]", [](std::size_t n) { return ::operator new[](n, std::nothrow); }, deleteArray},
};

} // namespace

// While the account refuses, each form gives a block whose bytes taken reach the bound exactly
// and refuses one byte more, and any block once the account stands at its bound; nothing refused
// counts. What a block takes beside its bytes is read from the account at a first block.
TEST(DocumentMemory, ARefusingAccountGivesBlocksUpToItsBoundToTheByte)
{
    const std::int64_t bound = 4096;
    const std::size_t first = 100;
    for (const SRefusableForm& form : RefusableForms) {
        SCOPED_TRACE(form.Name);
        CDocumentMemory memory(bound);
        void* blocks[4] = {};
        std::int64_t atBound = 0;
        bool refused = false;
        {
            const core::CAllocationOwner owner(memory.account());
            const CBoundRefusal refusing(memory.account());
            blocks[0] = form.Allocate(first);
            const std::int64_t beside = memory.accountBytes() - static_cast<std::int64_t>(first);
            const std::size_t fitting = static_cast<std::size_t>(bound - memory.accountBytes() - beside);
            blocks[1] = form.Allocate(fitting + 1);
            blocks[2] = form.Allocate(fitting);
            atBound = memory.accountBytes();
            blocks[3] = form.Allocate(1);
            refused = refusing.refusedAny();
        }
        EXPECT_NE(blocks[0], nullptr);
        EXPECT_EQ(blocks[1], nullptr) << "one byte past the bound";
        EXPECT_NE(blocks[2], nullptr) << "up to the bound";
        EXPECT_EQ(atBound, bound);
        EXPECT_EQ(blocks[3], nullptr) << "at the bound";
        EXPECT_TRUE(refused);
        for (void* block : blocks)
            if (block)
                form.Release(block);
        EXPECT_EQ(memory.accountBytes(), 0);
    }
}

// A refusal nested in another gives the outer one back as it ends: an unrefused stretch inside a
// refusing one takes the account past its bound, and after it the account refuses again.
TEST(DocumentMemory, ANestedRefusalGivesTheOuterOneBackAsItEnds)
{
    CDocumentMemory memory(4096);
    void* unrefused = nullptr;
    void* after = nullptr;
    {
        const core::CAllocationOwner owner(memory.account());
        const CBoundRefusal refusing(memory.account());
        {
            const CBoundRefusal nested(NoAllocationAccount);
            unrefused = ::operator new(8192, std::nothrow);
        }
        after = ::operator new(64, std::nothrow);
        ::operator delete(unrefused);
    }
    EXPECT_NE(unrefused, nullptr);
    EXPECT_EQ(after, nullptr);
    ::operator delete(after);
    EXPECT_EQ(memory.accountBytes(), 0);
}

// The bound: room is what is left below it, and the account passed it since a time only when
// it grew past it since then.
TEST(DocumentMemory, RoomAndPassingTheBound)
{
    CDocumentMemory memory(100);
    memory.addMeasured(60);
    EXPECT_TRUE(memory.hasRoom(40));
    EXPECT_FALSE(memory.hasRoom(41));
    EXPECT_FALSE(memory.passedSince(0));
    memory.addMeasured(50);
    EXPECT_TRUE(memory.passedSince(60));
    EXPECT_FALSE(memory.passedSince(110)) << "what did not grow did not pass";
    EXPECT_FALSE(memory.hasRoom(0));
    memory.addMeasured(-110);
    EXPECT_EQ(memory.accountBytes(), 0);
}

namespace {

// A delete that a program must not make, and what reports it.
struct SBadDelete
{
    const char* Name;
    void (*Delete)();
    const char* Report;
};

template <std::size_t Count>
void expectEachStopsTheProgram(const SBadDelete (&deletes)[Count])
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const SBadDelete& bad : deletes) {
        SCOPED_TRACE(bad.Name);
        EXPECT_DEATH(bad.Delete(), bad.Report);
    }
}

// What reports a delete of memory that operator new did not give: the sanitizer where it runs.
const char* foreignReport(const char* sanitizerReport)
{
#if defined(__SANITIZE_ADDRESS__)
    return sanitizerReport;
#else
    static_cast<void>(sanitizerReport);
    return "operator delete: \\w+ was not given by operator new";
#endif
}

// The second of two pages whose first the system has taken back, so that nothing is mapped
// right before it.
void* pageAfterAnUnmappedOne()
{
#ifdef _WIN32
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const std::size_t page = system.dwPageSize;
    char* pages = static_cast<char*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    VirtualFree(pages, page, MEM_DECOMMIT);
#else
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    char* pages = static_cast<char*>(
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    munmap(pages, page);
#endif
    return pages + page;
}

} // namespace

// Memory that operator new did not give is never trusted, whatever lies before it, and what
// lies before it is not read where nothing is mapped (a large block freed already is given
// back to the system at once; a mapping's start follows unmapped memory): its delete
// stops the program before any account changes, with a message or, under AddressSanitizer,
// with the sanitizer's own report where the sanitizer can read what lies before it. The
// pointers pass through volatile variables, so that the compiler sees no fault.
TEST(DocumentMemoryDeathTest, ADeleteOfMemoryThatNewDidNotGiveStopsTheProgram)
{
    const SBadDelete deletes[] = {
        {"a block of malloc",
         [] {
             void* volatile memory = std::malloc(64);
             ::operator delete(memory);
         },
         foreignReport("alloc-dealloc-mismatch \\(malloc vs operator delete\\)")},
        {"a pointer inside a block",
         [] {
             void* volatile inside = static_cast<char*>(::operator new(64)) + 16;
             ::operator delete(inside);
         },
         foreignReport("attempting free on address which was not malloc\\(\\)-ed")},
        {"a block freed already",
         [] {
             void* volatile block = ::operator new(64, std::align_val_t(64));
             ::operator delete(block, std::align_val_t(64));
             ::operator delete(block, std::align_val_t(64));
         },
         foreignReport("attempting free on address which was not malloc\\(\\)-ed")},
        {"a large block freed already",
         [] {
             void* volatile block = ::operator new(1 << 20);
             ::operator delete(block);
             ::operator delete(block);
         },
         foreignReport("attempting free on address which was not malloc\\(\\)-ed")},
        {"a pointer at a mapping's start",
         [] {
             void* volatile start = pageAfterAnUnmappedOne();
             ::operator delete(start);
         },
         "operator delete: \\w+ was not given by operator new"},
    };
    expectEachStopsTheProgram(deletes);
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer a block freed by the wrong form of delete, or by a sized delete of
// another size, is reported, as it is where the allocation functions are not replaced.
TEST(DocumentMemoryDeathTest, TheSanitizerStillTellsTheWrongFormOfDelete)
{
    struct S
    {
        int Value;
    };
    const SBadDelete deletes[] = {
        {"new[] then delete",
         [] {
             S* volatile array = new S[10];
             delete array;
         },
         "alloc-dealloc-mismatch \\(operator new \\[\\] vs operator delete\\)"},
        {"new then delete[]",
         [] {
             S* volatile single = new S;
             delete[] single;
         },
         "alloc-dealloc-mismatch \\(operator new vs operator delete \\[\\]\\)"},
        {"aligned new then delete",
         [] {
             void* volatile block = ::operator new(64, std::align_val_t(64));
             ::operator delete(block);
         },
         "new-delete-type-mismatch"},
        {"a derived object deleted through its base",
         [] {
             struct SBase
             {
                 int Value;
             };
             struct SDerived : SBase
             {
                 char More[60];
             };
             SBase* volatile base = new SDerived;
             delete base;
         },
         "new-delete-type-mismatch"},
    };
    expectEachStopsTheProgram(deletes);
}
#endif
