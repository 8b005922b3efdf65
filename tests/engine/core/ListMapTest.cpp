#include "engine/core/tarnList.h"
#include "engine/core/tarnMap.h"
#include "engine/core/tarnString.h"

#include <gtest/gtest.h>

#include <vector>

using tarn::s32;
using tarn::u32;

namespace {

typedef tarn::core::list<int> IntList;
typedef tarn::core::map<int, int> IntMap;

std::vector<int> contents(const IntList& list)
{
    std::vector<int> values;
    for (IntList::ConstIterator it = list.begin(); it != list.end(); ++it)
        values.push_back(*it);
    return values;
}

std::vector<int> backwards(IntList& list)
{
    std::vector<int> values;
    for (IntList::Iterator it = list.getLast(); it != list.end(); --it)
        values.push_back(*it);
    return values;
}

// Checks the red-black rules below node and returns its black height; collects the
// keys in order.
int checkSubtree(const IntMap::Node* node, std::vector<int>& keys)
{
    if (!node)
        return 1;
    if (node->isRed()) {
        EXPECT_FALSE(node->getLeftChild() && node->getLeftChild()->isRed());
        EXPECT_FALSE(node->getRightChild() && node->getRightChild()->isRed());
    }
    for (const IntMap::Node* child : {node->getLeftChild(), node->getRightChild()}) {
        if (child) {
            EXPECT_EQ(child->getParent(), node);
        }
    }
    const int left = checkSubtree(node->getLeftChild(), keys);
    keys.push_back(node->getKey());
    const int right = checkSubtree(node->getRightChild(), keys);
    EXPECT_EQ(left, right) << "black heights differ below key " << node->getKey();
    return left + (node->isRed() ? 0 : 1);
}

std::vector<int> checkedKeys(const IntMap& map)
{
    std::vector<int> keys;
    if (map.getRoot()) {
        EXPECT_FALSE(map.getRoot()->isRed());
        EXPECT_EQ(map.getRoot()->getParent(), nullptr);
    }
    checkSubtree(map.getRoot(), keys);
    EXPECT_EQ(keys.size(), map.size());
    return keys;
}

} // namespace

TEST(List, PushInsertAndEraseKeepBothEnds)
{
    IntList list;
    EXPECT_TRUE(list.empty());
    list.push_back(2);
    list.push_front(1);
    list.push_back(4);
    list.insert_after(list.begin() + 1, 3);
    list.insert_after(list.getLast(), 5);
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(contents(list), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(backwards(list), (std::vector<int>{5, 4, 3, 2, 1}));

    IntList::Iterator first = list.begin();
    IntList::Iterator next = list.erase(first);
    EXPECT_EQ(*next, 2);
    IntList::Iterator last = list.getLast();
    EXPECT_EQ(list.erase(last), list.end());
    IntList::Iterator middle = list.begin() + 1;
    list.erase(middle);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(contents(list), (std::vector<int>{2, 4}));
    EXPECT_EQ(backwards(list), (std::vector<int>{4, 2}));

    IntList single;
    single.push_front(7);
    EXPECT_EQ(*single.getLast(), 7);
}

TEST(List, IteratorStepsStopAtTheEnd)
{
    IntList list;
    for (int i = 1; i <= 3; ++i)
        list.push_back(i);
    EXPECT_EQ(list.begin() + 5, list.end());
    EXPECT_EQ(*(list.begin() + 2), 3);
    EXPECT_EQ(*(list.getLast() - 2), 1);
    EXPECT_EQ(list.getLast() - 3, list.end());
    IntList::Iterator it = list.begin();
    it += 0;
    EXPECT_EQ(*it, 1);
}

TEST(List, CopyAndClear)
{
    tarn::core::list<tarn::core::stringc> names;
    names.push_back("a");
    names.push_back("b");
    tarn::core::list<tarn::core::stringc> copy(names);
    *copy.begin() = "changed";
    EXPECT_EQ(*names.begin(), "a");
    EXPECT_EQ(copy.size(), 2u);
    names.clear();
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(names.size(), 0u);
    EXPECT_EQ(names.begin(), names.end());
    names.push_back("again");
    EXPECT_EQ(*names.getLast(), "again");
}

TEST(Map, InsertKeepsTheTreeBalancedAndOrdered)
{
    IntMap map;
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(map.insert(i, i * 10));
    for (int i = 399; i >= 200; --i)
        EXPECT_TRUE(map.insert(i, i * 10));
    const std::vector<int> keys = checkedKeys(map);
    ASSERT_EQ(keys.size(), 400u);
    for (int i = 0; i < 400; ++i)
        EXPECT_EQ(keys[i], i);

    ASSERT_NE(map.find(123), nullptr);
    EXPECT_EQ(map.find(123)->getValue(), 1230);
    EXPECT_EQ(map.find(400), nullptr);
}

TEST(Map, InsertingAnExistingKeyChangesNothing)
{
    IntMap map;
    map.insert(5, 50);
    map.insert(3, 30);
    EXPECT_FALSE(map.insert(5, 99));
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.find(5)->getValue(), 50);
}

TEST(Map, RemoveKeepsTheTreeValidAndEveryPairInItsNode)
{
    IntMap map;
    std::vector<int> valueOfKey(300);
    for (int i = 0; i < 300; ++i) {
        const int key = (i * 37) % 300;
        map.insert(key, i);
        valueOfKey[key] = i;
    }
    EXPECT_FALSE(map.remove(1000));

    std::vector<bool> removed(300, false);
    for (int i = 0; i < 300; i += 3) {
        const int key = (i * 91) % 300;
        EXPECT_TRUE(map.remove(key));
        EXPECT_EQ(map.find(key), nullptr);
        removed[key] = true;
        if (i % 30 == 0)
            checkedKeys(map);
    }
    EXPECT_EQ(checkedKeys(map).size(), 200u);
    for (int key = 0; key < 300; ++key) {
        if (!removed[key]) {
            ASSERT_NE(map.find(key), nullptr) << key;
            EXPECT_EQ(map.find(key)->getValue(), valueOfKey[key]) << key;
        }
    }

    // Emptying through the root, as a driver releases its buffer links.
    while (!map.empty())
        EXPECT_TRUE(map.remove(map.getRoot()->getKey()));
    EXPECT_EQ(map.size(), 0u);
}

TEST(Map, ParentFirstIteratorVisitsNodeThenLeftThenRight)
{
    IntMap map;
    for (int key : {4, 2, 6, 1, 3, 5, 7})
        map.insert(key, 0);
    std::vector<int> visited;
    for (IntMap::ParentFirstIterator it = map.getParentFirstIterator(); !it.atEnd(); ++it)
        visited.push_back(it.getNode()->getKey());
    EXPECT_EQ(visited, (std::vector<int>{4, 2, 1, 3, 6, 5, 7}));

    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(map.getParentFirstIterator().atEnd());
}

TEST(Map, StringKeysUseTheStringOrder)
{
    tarn::core::map<tarn::core::stringc, int> map;
    map.insert("beta", 2);
    map.insert("alpha", 1);
    EXPECT_FALSE(map.insert(tarn::core::stringc("beta"), 3));
    ASSERT_NE(map.find("alpha"), nullptr);
    EXPECT_EQ(map.find("alpha")->getValue(), 1);
}
