#include "engine/core/heapsort.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"

#include <gtest/gtest.h>

using tarn::s32;
using tarn::u32;
using tarn::core::array;
using tarn::core::stringc;

namespace {

// Sorts by Key only, so the order of equal keys shows the algorithm's swaps.
struct SRecord
{
    int Key;
    char Tag;
    bool operator<(const SRecord& other) const { return Key < other.Key; }
};

} // namespace

TEST(Array, PushBackGrowsToTwiceUsedPlusOne)
{
    array<int> a;
    EXPECT_EQ(a.allocated_size(), 0u);
    const u32 expected[] = {1, 3, 3, 7, 7, 7, 7, 15};
    for (u32 i = 0; i < 8; ++i) {
        a.push_back(static_cast<int>(i));
        EXPECT_EQ(a.allocated_size(), expected[i]) << "after push " << i + 1;
    }
    EXPECT_EQ(a.size(), 8u);
    EXPECT_EQ(a.getLast(), 7);
}

TEST(Array, PushingOwnElementDuringReallocationCopiesIt)
{
    array<stringc> a;
    a.push_back("first");
    a.push_back("second");
    a.push_back("third");
    ASSERT_EQ(a.allocated_size(), 3u);
    a.push_back(a[0]);
    a.insert(a[1], 0);
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[0], "second");
    EXPECT_EQ(a[4], "first");
}

TEST(Array, InsertAndErase)
{
    array<stringc> a;
    for (const char* text : {"a", "b", "c", "d", "e"})
        a.push_back(text);
    a.insert("x", 2);
    a.push_front("y");
    a.erase(1);
    a.erase(2, 2);
    const char* expected[] = {"y", "b", "d", "e"};
    ASSERT_EQ(a.size(), 4u);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(a[i], expected[i]);

    array<int> numbers;
    for (int i = 0; i < 6; ++i)
        numbers.push_back(i);
    numbers.insert(9, 1);
    numbers.erase(3, 2);
    const int expectedNumbers[] = {0, 9, 1, 4, 5};
    ASSERT_EQ(numbers.size(), 5u);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(numbers[i], expectedNumbers[i]);
    EXPECT_EQ(numbers.allocated_size(), 7u);
}

TEST(Array, ReallocateAndClear)
{
    array<stringc> a;
    for (const char* text : {"a", "b", "c"})
        a.push_back(text);
    a.reallocate(2);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a.allocated_size(), 2u);
    EXPECT_EQ(a[1], "b");
    a.clear();
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.allocated_size(), 0u);
    EXPECT_EQ(a.pointer(), nullptr);
}

TEST(Array, SetUsedConstructsAndDestroysNonTrivialElements)
{
    array<stringc> a;
    a.push_back("keep");
    a.set_used(5);
    EXPECT_EQ(a.allocated_size(), 5u);
    EXPECT_EQ(a[0], "keep");
    EXPECT_EQ(a[4], "");
    a[4] = "assigned";
    a.set_used(2);
    a.set_used(3);
    EXPECT_EQ(a[2], "") << "a regrown element starts out empty";

    array<int> plain;
    plain.push_back(4);
    plain.set_used(3);
    EXPECT_EQ(plain.allocated_size(), 3u);
    EXPECT_EQ(plain[0], 4);
}

TEST(Array, CopyIsDeepAndKeepsCapacity)
{
    array<stringc> a;
    a.push_back("one");
    a.push_back("two");
    array<stringc> b(a);
    b[0] = "changed";
    EXPECT_EQ(a[0], "one");
    EXPECT_EQ(b.allocated_size(), a.allocated_size());
    b = b;
    EXPECT_EQ(b[1], "two");
    array<stringc> empty;
    b = empty;
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(b.pointer(), nullptr);
}

TEST(Array, BinarySearchSortsFirst)
{
    array<int> a;
    EXPECT_EQ(a.binary_search(3), -1);
    for (int value : {9, 3, 7, 1, 5, 8, 2})
        a.push_back(value);
    EXPECT_EQ(a.binary_search(7), 4);
    for (u32 i = 1; i < a.size(); ++i)
        EXPECT_LT(a[i - 1], a[i]);
    EXPECT_EQ(a.binary_search(4), -1);
    EXPECT_EQ(a.binary_search(1), 0);
    EXPECT_EQ(a.binary_search(9), 6);
    EXPECT_EQ(a.linear_search(8), 5);
    EXPECT_EQ(a.linear_search(42), -1);

    array<stringc> names;
    for (const char* text : {"mesh", "Alpha", "\xE9t\xE9", "beta"})
        names.push_back(text);
    EXPECT_EQ(names.binary_search(stringc("\xE9t\xE9")), 0) << "signed order puts 0xE9 first";
    EXPECT_EQ(names[1], "Alpha");
}

TEST(Heapsort, SortsAndOrdersEqualElementsByItsSwaps)
{
    SRecord equal[] = {{1, 'a'}, {1, 'b'}, {1, 'c'}};
    tarn::core::heapsort(equal, 3);
    EXPECT_EQ(equal[0].Tag, 'b');
    EXPECT_EQ(equal[1].Tag, 'c');
    EXPECT_EQ(equal[2].Tag, 'a');

    SRecord mixed[] = {{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}, {0, 'e'}};
    tarn::core::heapsort(mixed, 5);
    const char expectedTags[] = {'e', 'b', 'd', 'c', 'a'};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(mixed[i].Tag, expectedTags[i]) << "position " << i;

    int many[257];
    unsigned seed = 12345;
    for (int& value : many) {
        seed = seed * 1103515245u + 12345u;
        value = static_cast<int>(seed >> 16) % 100;
    }
    tarn::core::heapsort(many, 257);
    for (int i = 1; i < 257; ++i)
        EXPECT_LE(many[i - 1], many[i]);

    int single = 5;
    tarn::core::heapsort(&single, 1);
    tarn::core::heapsort(&single, 0);
    EXPECT_EQ(single, 5);
}
