// What a document holds: every block that the C++ allocation functions give while the thread
// is tagged counts for the document by what it took, until it is freed, wherever that is.
#include <gtest/gtest.h>

#include "player/script/CDocumentMemory.h"

#include <cstdint>
#include <functional>
#include <new>
#include <thread>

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

} // namespace

// Each form's block counts for the tagged document only, at least its size and its alignment's
// worth at most beside it, and is aligned as asked; freed on another thread it gives back
// exactly what it counted.
TEST(DocumentMemory, ATaggedBlockCountsUntilItIsFreedAnywhere)
{
    for (const SAllocationForm& form : Forms) {
        SCOPED_TRACE(form.Name);
        CDocumentMemory memory;
        CDocumentMemory other;
        void* block = nullptr;
        {
            CDocumentMemory::CTagging tagging(memory);
            block = form.Allocate(Bytes);
        }
        void* untagged = form.Allocate(Bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % form.Alignment, 0u);
        EXPECT_GE(memory.held(), Bytes);
        EXPECT_LE(memory.held(), Bytes + form.Alignment + 16);
        EXPECT_EQ(other.held(), 0u);
        std::thread([&] { form.Release(block); }).join();
        form.Release(untagged);
        EXPECT_EQ(memory.held(), 0u);
    }
}

// Tagging nests, and an uncounted stretch inside a tagged one counts for nobody.
TEST(DocumentMemory, TaggingNestsAndUncountedStretchesCountForNobody)
{
    CDocumentMemory outer;
    CDocumentMemory inner;
    CDocumentMemory::CTagging outerTagging(outer);
    auto* first = new char[100];
    {
        CDocumentMemory::CTagging innerTagging(inner);
        auto* second = new char[200];
        EXPECT_GE(inner.held(), 200u);
        delete[] second;
        CDocumentMemory::CUncounted uncounted;
        auto* third = new char[300];
        EXPECT_EQ(inner.held(), 0u);
        delete[] third;
    }
    auto* fourth = new char[400];
    EXPECT_GE(outer.held(), 500u);
    EXPECT_LT(outer.held(), 600u);
    delete[] first;
    delete[] fourth;
    EXPECT_EQ(outer.held(), 0u);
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
    EXPECT_EQ(memory.held(), 0u);
}
