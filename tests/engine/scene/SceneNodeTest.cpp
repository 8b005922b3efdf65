// The scene node base: the tree, animators, transformations and attributes.
#include <gtest/gtest.h>

#include "engine/io/CAttributes.h"
#include "engine/scene/nodes/CDummyTransformationSceneNode.h"
#include "engine/scene/nodes/CEmptySceneNode.h"
#include "tests/engine/scene/sceneGraphTestSupport.h"
#include "tests/support/testAllocationOwner.h"

#include <cstring>
#include <thread>

using namespace tarn;
using namespace scenetest;

namespace {

class SceneNodeTest : public SceneFixture
{
protected:
    std::vector<std::string> childNames(scene::ISceneNode* parent)
    {
        std::vector<std::string> names;
        for (scene::ISceneNode* child : parent->getChildren())
            names.push_back(child->getName());
        return names;
    }

    scene::ISceneNode* root() { return Manager->getRootSceneNode(); }
};

class CRecordingListener : public scene::ISceneChangeListener
{
public:
    void childListChanged(s32 kind, scene::ISceneNode*, scene::ISceneNode*, s32 index) override
    {
        Log.push_back("child " + std::to_string(kind) + " at " + std::to_string(index));
    }
    void animatorListChanged(s32 kind, scene::ISceneNode*, scene::ISceneNodeAnimator*, s32 index) override
    {
        Log.push_back("animator " + std::to_string(kind) + " at " + std::to_string(index));
    }
    void vectorChanged(scene::ISceneNode*, core::vector3df*, f32, f32, f32, f32, f32, f32) override
    {
        Log.push_back("vector");
    }
    void dimensionChanged(scene::ISceneNode*, core::dimension2df*, f32, f32, f32, f32) override
    {
        Log.push_back("dimension");
    }
    CallLog Log;
};

TEST_F(SceneNodeTest, NodeWithoutParentHasOneReferenceAndItsRelativeTransformation)
{
    scene::CEmptySceneNode* node = new scene::CEmptySceneNode(nullptr, Manager, 3);
    node->setPosition(core::vector3df(1, 2, 3));
    node->updateAbsolutePosition();
    EXPECT_EQ(node->getReferenceCount(), 1);
    EXPECT_EQ(node->getAbsoluteTransformation(), node->getRelativeTransformation());
    node->drop();
}

TEST_F(SceneNodeTest, AddChildMovesTheNodeWithoutChangingItsCount)
{
    CProbeNode* a = probe("a");
    CProbeNode* b = probe("b");
    CProbeNode* child = probe("child", scene::ERP_SOLID, a);
    const s32 count = child->getReferenceCount();

    b->addChild(child);
    EXPECT_TRUE(a->getChildren().empty());
    EXPECT_EQ(childNames(b), std::vector<std::string>({"child"}));
    EXPECT_EQ(child->getParent(), b);
    EXPECT_EQ(child->getReferenceCount(), count);

    b->addChild(b);
    b->addChild(nullptr);
    EXPECT_EQ(childNames(b), std::vector<std::string>({"child"}));
    EXPECT_FALSE(b->removeChild(a));
}

TEST_F(SceneNodeTest, InsertChildPlacesByIndex)
{
    struct Case
    {
        s32 index;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {0, {"new", "c0", "c1", "c2"}},
        {99, {"new", "c0", "c1", "c2"}},
        {3, {"c0", "c1", "c2", "new"}},
        {1, {"c0", "new", "c1", "c2"}},
    };
    for (const Case& c : cases) {
        CProbeNode* parent = probe("parent");
        for (const char* name : {"c0", "c1", "c2"})
            probe(name, scene::ERP_SOLID, parent);
        CProbeNode* inserted = probe("new");
        parent->insertChild(inserted, c.index);
        EXPECT_EQ(childNames(parent), c.order) << "index " << c.index;
        EXPECT_EQ(inserted->getParent(), parent);
        parent->remove();
    }
}

TEST_F(SceneNodeTest, RemovingOrAddingAgainAChildAtAnyPlaceKeepsTheOthersInOrder)
{
    const std::vector<std::string> names = {"c0", "c1", "c2", "c3", "c4"};
    auto family = [&](std::vector<CProbeNode*>& children) {
        CProbeNode* parent = probe("parent");
        children.clear();
        for (const std::string& name : names)
            children.push_back(probe(name, scene::ERP_SOLID, parent));
        return parent;
    };
    std::vector<CProbeNode*> children;
    for (size_t place = 0; place < names.size(); ++place) {
        std::vector<std::string> rest = names;
        rest.erase(rest.begin() + place);
        const std::string at = " at " + std::to_string(place);

        CProbeNode* parent = family(children);
        CRecordingListener listener;
        EXPECT_TRUE(parent->removeChild(children[place], &listener));
        EXPECT_EQ(childNames(parent), rest) << "removed from " << place;
        EXPECT_EQ(listener.Log, CallLog({"child 2" + at}));
        parent->remove();

        parent = family(children);
        listener.Log.clear();
        parent->addChild(children[place], &listener);
        rest.push_back(names[place]);
        EXPECT_EQ(childNames(parent), rest) << "added again from " << place;
        EXPECT_EQ(listener.Log, CallLog({"child 2" + at, "child 1 at 4"}));
        parent->remove();
    }
}

// Many changes at every place, against a plain array of the same children: the list, the
// child at every index and the place the listener hears stay those of the array.
TEST_F(SceneNodeTest, ChildrenByIndexFollowEveryAddInsertMoveAndRemoval)
{
    CProbeNode* parent = probe("parent", scene::ERP_NONE);
    CProbeNode* elsewhere = probe("elsewhere", scene::ERP_NONE);
    std::vector<scene::ISceneNode*> expected;
    u32 random = 12345;
    const auto next = [&random](u32 below) {
        random = random * 1103515245u + 12345u;
        return (random >> 16) % below;
    };
    for (int step = 0; step < 3000; ++step) {
        const u32 count = static_cast<u32>(expected.size());
        const u32 place = next(count + 1);
        const u32 kind = count < 20 ? 0 : next(5);
        if (kind == 0) {
            expected.push_back(probe("c" + std::to_string(step), scene::ERP_NONE, parent));
        } else if (kind == 1 && place < count) {
            CProbeNode* node = probe("i" + std::to_string(step), scene::ERP_NONE, elsewhere);
            parent->insertChild(node, static_cast<s32>(place));
            expected.insert(expected.begin() + place, node);
        } else if (kind == 2 && place < count) {
            scene::ISceneNode* moved = expected[place];
            expected.erase(expected.begin() + place);
            parent->addChild(moved);
            expected.push_back(moved);
        } else if (place < count) {
            CRecordingListener listener;
            EXPECT_TRUE(parent->removeChild(expected[place], &listener));
            EXPECT_EQ(listener.Log, CallLog({"child 2 at " + std::to_string(place)}));
            expected.erase(expected.begin() + place);
        }
    }
    ASSERT_GT(expected.size(), 50u);
    std::vector<scene::ISceneNode*> listed;
    for (scene::ISceneNode* child : parent->getChildren())
        listed.push_back(child);
    EXPECT_EQ(listed, expected);
    for (u32 i = 0; i < expected.size(); ++i)
        ASSERT_EQ(parent->getChild(i), expected[i]) << "index " << i;
    EXPECT_EQ(parent->getChild(static_cast<u32>(expected.size())), nullptr);
    EXPECT_FALSE(parent->removeChild(elsewhere));
    EXPECT_FALSE(elsewhere->removeChild(expected[0]));
    parent->remove();
    elsewhere->remove();
}

// Whether one child more fits asks the allocation owner only when the children's storage is
// full, and a child removed from the end gives its slot back with the empty slots before it:
// at an owner without room, as many children fit again as were removed from the end, in order.
TEST_F(SceneNodeTest, ChildrenRemovedFromTheEndGiveTheirRoomBack)
{
    CProbeNode* parent = probe("parent");
    std::vector<scene::ISceneNode*> expected;
    const auto fill = [&] {
        u32 added = 0;
        for (; parent->mayAddChild() && added < 100; ++added)
            expected.push_back(probe("c" + std::to_string(expected.size()), scene::ERP_NONE, parent));
        return added;
    };
    fill();
    ASSERT_EQ(expected.size(), 100u) << "the calling thread's owner has room";
    struct SCountingWithoutRoom
    {
        SCountingWithoutRoom()
        {
            core::CAllocationOwner::install({tarn::test::switchTestOwner, [](u32, u64) { return false; }});
        }
        ~SCountingWithoutRoom() { core::CAllocationOwner::install({nullptr, nullptr}); }
    } counting;
    {
        const core::CAllocationOwner withoutRoom(1);
        fill();
        ASSERT_FALSE(parent->mayAddChild());
        ASSERT_LT(expected.size(), 200u);

        parent->removeChild(expected.back());
        expected.pop_back();
        EXPECT_EQ(fill(), 1u) << "the last child's slot";

        // An empty slot before the last one.
        const size_t middle = expected.size() - 2;
        parent->removeChild(expected[middle]);
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(middle));
        EXPECT_EQ(fill(), 0u) << "a slot in the middle stays empty";
        parent->removeChild(expected.back());
        expected.pop_back();
        EXPECT_EQ(fill(), 2u) << "the last child's slot and the empty one before it";

        ASSERT_EQ(parent->getChildren().size(), expected.size());
        for (u32 i = 0; i < expected.size(); ++i)
            ASSERT_EQ(parent->getChild(i), expected[i]) << "index " << i;
        parent->remove();
    }
}

// A chain made through the engine's interface, dropped with its scene manager: the drop does
// not walk the chain on the stack.
TEST_F(SceneNodeTest, ChainOfAHundredThousandNestedNodesIsDestroyedWithoutRecursion)
{
    scene::ISceneManager* manager = Manager->createNewSceneManager(false);
    scene::ISceneNode* deepest = manager->getRootSceneNode();
    for (int i = 0; i < 100000; ++i)
        deepest = manager->addEmptySceneNode(deepest);
    deepest->grab();
    manager->drop();
    EXPECT_EQ(deepest->getParent(), nullptr) << "a node held elsewhere outlives its chain";
    deepest->drop();
}

TEST_F(SceneNodeTest, SetParentAndRemoveKeepTheTreeConsistent)
{
    CProbeNode* a = probe("a");
    CProbeNode* b = probe("b");
    CProbeNode* child = probe("child", scene::ERP_SOLID, a);
    child->grab();

    child->setParent(b);
    EXPECT_EQ(child->getParent(), b);
    EXPECT_EQ(childNames(b), std::vector<std::string>({"child"}));

    child->remove();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_TRUE(b->getChildren().empty());
    EXPECT_EQ(child->getReferenceCount(), 1);
    child->drop();
}

TEST_F(SceneNodeTest, ListenerHearsTreeAndAnimatorChangesButNotUnchangedVectors)
{
    CRecordingListener listener;
    CProbeNode* parent = probe("parent");
    CProbeNode* child = probe("child");
    parent->addChild(child, &listener);
    parent->removeChild(child, &listener);

    CProbeAnimator* animator = new CProbeAnimator();
    parent->addAnimator(animator, &listener);
    parent->removeAnimators(&listener);
    animator->drop();

    parent->setPosition(parent->getPosition(), &listener);
    parent->setPosition(core::vector3df(1, 0, 0), &listener);

    // The child first leaves the root, where it stood second.
    EXPECT_EQ(listener.Log, CallLog({"child 2 at 1", "child 1 at 0", "child 2 at 0", "animator 3 at 0",
                                     "animator 4 at 0", "vector"}));
}

TEST_F(SceneNodeTest, InsertAnimatorPlacesByIndex)
{
    CProbeNode* node = probe("node");
    CProbeAnimator* first = new CProbeAnimator();
    CProbeAnimator* second = new CProbeAnimator();
    CProbeAnimator* front = new CProbeAnimator();
    node->addAnimator(first);
    node->insertAnimator(second, 1);
    node->insertAnimator(front, 99);

    std::vector<scene::ISceneNodeAnimator*> order;
    for (scene::ISceneNodeAnimator* animator : node->getAnimators())
        order.push_back(animator);
    EXPECT_EQ(order, std::vector<scene::ISceneNodeAnimator*>({front, first, second}));
    for (CProbeAnimator* animator : {first, second, front})
        animator->drop();
}

TEST_F(SceneNodeTest, AnimatorRemovingItselfDoesNotDisturbTheOthers)
{
    CProbeNode* node = probe("node");
    CProbeAnimator* before = new CProbeAnimator();
    CProbeAnimator* leaving = new CProbeAnimator(
        [](CProbeAnimator* self, scene::ISceneNode* target, u32) { target->removeAnimator(self); });
    CProbeAnimator* after = new CProbeAnimator();
    for (CProbeAnimator* animator : {before, leaving, after})
        node->addAnimator(animator);
    leaving->grab();

    node->onAnimate(1000);
    node->onAnimate(1010);

    EXPECT_EQ(before->Calls, 2);
    EXPECT_EQ(leaving->Calls, 1);
    EXPECT_EQ(after->Calls, 2);
    EXPECT_EQ(node->getAnimators().size(), 2u);
    EXPECT_EQ(leaving->getReferenceCount(), 2);
    for (CProbeAnimator* animator : {before, leaving, leaving, after})
        animator->drop();
}

// While a node's first animator runs it removes the node, the node's next animator or all of
// its animators. Each takes effect at once: the node leaves the tree and a removed animator
// that has not run yet is left out; the node, its animators and its children live on until
// the pass over them ends.
TEST_F(SceneNodeTest, RemovalsWhileTheNodeAnimatesTakeEffectAtOnce)
{
    struct Case
    {
        const char* removal;
        int laterCalls;
        int childCalls;
    };
    const Case cases[] = {
        {"the node", 1, 1},
        {"the next animator", 0, 2},
        {"all animators", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removal);
        const std::string removal = c.removal;
        CProbeNode* node = probe("node", scene::ERP_NONE);
        CProbeNode* child = probe("child", scene::ERP_NONE, node);
        CProbeAnimator* childAnimator = new CProbeAnimator();
        child->addAnimator(childAnimator);
        CProbeAnimator* later = new CProbeAnimator();
        CProbeAnimator* remover = new CProbeAnimator([&](CProbeAnimator*, scene::ISceneNode* target, u32) {
            if (removal == "the node")
                target->remove();
            else if (removal == "the next animator")
                target->removeAnimator(later);
            else
                target->removeAnimators();
        });
        node->addAnimator(remover);
        node->addAnimator(later);
        remover->drop();

        root()->onAnimate(1000);
        root()->onAnimate(1010);

        EXPECT_EQ(later->Calls, c.laterCalls);
        EXPECT_EQ(childAnimator->Calls, c.childCalls);
        const bool nodeInTree = removal != "the node";
        EXPECT_EQ(Manager->getSceneNodeFromName("node") != nullptr, nodeInTree);
        if (nodeInTree)
            node->remove();
        later->drop();
        childAnimator->drop();
    }
}

TEST_F(SceneNodeTest, InvisibleNodeIsNeitherAnimatedNorRegisteredWithItsSubtree)
{
    CProbeNode* hidden = probe("hidden");
    CProbeNode* child = probe("child", scene::ERP_SOLID, hidden);
    CProbeAnimator* animator = new CProbeAnimator();
    child->addAnimator(animator);
    hidden->setVisible(false);
    hidden->setPosition(core::vector3df(5, 0, 0));

    Manager->drawAll();

    EXPECT_EQ(animator->Calls, 0);
    EXPECT_EQ(hidden->getAbsolutePosition(), core::vector3df(0, 0, 0));
    EXPECT_TRUE(renders().empty());
    animator->drop();
}

// Children a, b and c; while b animates, its animator changes b's siblings. The walk goes on
// after b as the children stand then.
TEST_F(SceneNodeTest, ChildChangingItsSiblingsWhileAnimatedLeavesTheWalkInListOrder)
{
    struct Case
    {
        const char* change;
        std::vector<std::string> animated;
    };
    const Case cases[] = {
        {"insert first", {"a", "b", "c"}},
        {"insert after b", {"a", "b", "new", "c"}},
        {"append", {"a", "b", "c", "new"}},
        {"remove a", {"a", "b", "c"}},
        {"remove c", {"a", "b"}},
        {"remove b", {"a", "b", "c"}},
        {"remove a and c", {"a", "b"}},
        {"remove a, append", {"a", "b", "c", "new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const std::string change = c.change;
        std::vector<std::string> animated;
        const auto logAnimation = [&animated](scene::ISceneNode* node) {
            CProbeAnimator* logger = new CProbeAnimator(
                [&animated](CProbeAnimator*, scene::ISceneNode* target, u32) { animated.push_back(target->getName()); });
            node->addAnimator(logger);
            logger->drop();
        };
        CProbeNode* parent = probe("parent", scene::ERP_NONE);
        CProbeNode* a = probe("a", scene::ERP_NONE, parent);
        CProbeNode* b = probe("b", scene::ERP_NONE, parent);
        CProbeNode* last = probe("c", scene::ERP_NONE, parent);
        CProbeNode* added = probe("new", scene::ERP_NONE); // waits under the root
        added->grab();
        for (CProbeNode* node : {a, b, last, added})
            logAnimation(node);
        CProbeAnimator* changer = new CProbeAnimator([&](CProbeAnimator*, scene::ISceneNode*, u32) {
            if (change == "insert first")
                parent->insertChild(added, 0);
            else if (change == "insert after b")
                parent->insertChild(added, 2);
            else if (change == "append")
                parent->addChild(added);
            else if (change == "remove a")
                parent->removeChild(a);
            else if (change == "remove c")
                parent->removeChild(last);
            else if (change == "remove b")
                parent->removeChild(b);
            else if (change == "remove a and c") {
                parent->removeChild(a);
                parent->removeChild(last);
            } else {
                parent->removeChild(a);
                parent->addChild(added);
            }
        });
        b->addAnimator(changer);
        changer->drop();

        parent->onAnimate(1000);

        EXPECT_EQ(animated, c.animated);
        parent->remove();
        added->remove();
        added->drop();
    }
}

TEST_F(SceneNodeTest, AbsoluteTransformationComposesParentAfterChild)
{
    CProbeNode* parent = probe("parent");
    parent->setPosition(core::vector3df(10, 0, 0));
    parent->setRotation(core::vector3df(0, 90, 0));
    CProbeNode* child = probe("child", scene::ERP_SOLID, parent);
    child->setPosition(core::vector3df(0, 0, 1));
    child->setScale(core::vector3df(2, 2, 2));

    root()->onAnimate(0);

    // The parent's +Z turns onto +X.
    expectVectorNear(child->getAbsolutePosition(), core::vector3df(11, 0, 0));
    core::vector3df unitZ(0, 0, 1);
    child->getAbsoluteTransformation().rotateVector(unitZ);
    expectVectorNear(unitZ, core::vector3df(2, 0, 0));
}

TEST_F(SceneNodeTest, ScaleCountsAsUnitWithinOneMillionth)
{
    CProbeNode* node = probe("node");
    node->setScale(core::vector3df(1, 1, 1.0000005f));
    EXPECT_EQ(node->getRelativeTransformation()[10], 1.0f);
    node->setScale(core::vector3df(1, 1, 1.00001f));
    EXPECT_FLOAT_EQ(node->getRelativeTransformation()[10], 1.00001f);
}

// A node whose position, rotation and scale change from frame to frame has, bit for bit, the
// relative transformation of a node made with the new values.
TEST_F(SceneNodeTest, RelativeTransformationFollowsEveryChangeBitForBit)
{
    struct SStep
    {
        core::vector3df Position, Rotation, Scale;
    };
    const SStep steps[] = {
        {{1, 2, 3}, {10, 20, 30}, {1, 1, 1}},     {{1, 2, 3}, {10, 20, 30}, {2, 1, 1}},
        {{4, 2, 3}, {10, 20, 30}, {2, 1, 1}},     {{4, 2, 3}, {10, 21, 30}, {1, 1, 1}},
        {{4, 2, 3}, {0, 90, 0}, {1, 1, 1}},       {{4, 2, 3}, {-0.0f, 90, 0}, {1, 1, 1}},
        {{-0.0f, 0, 0}, {-0.0f, 90, 0}, {1, 3, 1}}, {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    };
    CProbeNode* node = probe("changing");
    for (const SStep& step : steps) {
        node->setPosition(step.Position);
        node->setRotation(step.Rotation);
        node->setScale(step.Scale);
        root()->onAnimate(0);
        CProbeNode* fresh = probe("fresh");
        fresh->setPosition(step.Position);
        fresh->setRotation(step.Rotation);
        fresh->setScale(step.Scale);
        const core::matrix4 expected = fresh->getRelativeTransformation();
        const core::matrix4 relative = node->getRelativeTransformation();
        EXPECT_EQ(std::memcmp(relative.pointer(), expected.pointer(), 16 * sizeof(f32)), 0);
        EXPECT_EQ(relative.getIdentityFlag(), expected.getIdentityFlag());
        const core::matrix4 absolute = root()->getAbsoluteTransformation() * expected;
        EXPECT_EQ(std::memcmp(node->getAbsoluteTransformation().pointer(), absolute.pointer(), 16 * sizeof(f32)), 0);
        fresh->remove();
    }
}

TEST_F(SceneNodeTest, DummyTransformationNodeMovesChildrenOnlyThroughItsMatrix)
{
    scene::IDummyTransformationSceneNode* dummy = Manager->addDummyTransformationSceneNode(nullptr, 1);
    CProbeNode* child = probe("child", scene::ERP_SOLID, dummy);
    dummy->setPosition(core::vector3df(5, 5, 5));
    root()->onAnimate(0);
    expectVectorNear(child->getAbsolutePosition(), core::vector3df(0, 0, 0));

    dummy->getRelativeTransformationMatrix().setTranslation(core::vector3df(0, 3, 0));
    root()->onAnimate(0);
    expectVectorNear(child->getAbsolutePosition(), core::vector3df(0, 3, 0));
    EXPECT_EQ(dummy->clone(), nullptr);
}

TEST_F(SceneNodeTest, AttributesRoundTripAndAMissingIdKeepsTheId)
{
    CProbeNode* node = probe("walls");
    node->setID(7);
    node->setPosition(core::vector3df(1, 2, 3));
    node->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
    node->setIsDebugObject(true);
    io::CAttributes attributes;
    node->serializeAttributes(&attributes);
    EXPECT_STREQ(attributes.getAttributeAsEnumeration("AutomaticCulling"), "frustum_box");

    CProbeNode* copy = probe("other");
    copy->deserializeAttributes(&attributes);
    EXPECT_EQ(copy->getID(), 7);
    EXPECT_STREQ(copy->getName(), "walls");
    EXPECT_EQ(copy->getAbsolutePosition(), core::vector3df(1, 2, 3));
    EXPECT_EQ(copy->getAutomaticCulling(), static_cast<u32>(scene::EAC_FRUSTUM_BOX));
    EXPECT_TRUE(copy->isDebugObject());

    io::CAttributes withoutId;
    withoutId.addString("Name", "renamed");
    copy->deserializeAttributes(&withoutId);
    EXPECT_EQ(copy->getID(), 7);
    EXPECT_STREQ(copy->getName(), "renamed");
}

TEST_F(SceneNodeTest, CloneCopiesMembersChildrenAndAnimators)
{
    scene::ISceneNode* empty = Manager->addEmptySceneNode(nullptr, 5);
    empty->setName("group");
    empty->setRotation(core::vector3df(0, 45, 0));
    Manager->addCubeSceneNode(2.0f, empty, 6);
    CProbeAnimator* animator = new CProbeAnimator();
    empty->addAnimator(animator);
    animator->drop();

    scene::ISceneNode* copy = empty->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), root());
    EXPECT_EQ(copy->getType(), scene::ESNT_EMPTY);
    EXPECT_STREQ(copy->getName(), "group");
    EXPECT_EQ(copy->getID(), 5);
    EXPECT_EQ(copy->getRotation(), core::vector3df(0, 45, 0));
    ASSERT_EQ(copy->getChildren().size(), 1u);
    EXPECT_EQ((*copy->getChildren().begin())->getType(), scene::ESNT_CUBE);
    EXPECT_EQ(copy->getAnimators().size(), 1u);
    EXPECT_EQ(copy->getSceneManager(), Manager);
}

TEST_F(SceneNodeTest, CloneWithoutAnyParentBelongsToTheCaller)
{
    scene::CEmptySceneNode* loose = new scene::CEmptySceneNode(nullptr, Manager, 1);
    scene::ISceneNode* copy = loose->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_EQ(copy->getParent(), nullptr);
    copy->drop();
    loose->drop();
}

// Only a node that lives is found, however its address came; its place is its parent chain.
TEST_F(SceneNodeTest, LiveNodesAreFoundByAddressAndPlacedByTheirParents)
{
    scene::ISceneNode* upper = Manager->addEmptySceneNode();
    scene::ISceneNode* lower = Manager->addEmptySceneNode(upper);
    scene::ISceneNode* removed = Manager->addEmptySceneNode();
    removed->grab();
    removed->remove();
    scene::ISceneManager* other = Manager->createNewSceneManager(false);
    scene::ISceneNode* elsewhere = other->addEmptySceneNode();
    scene::ISceneNode* loose = new scene::CEmptySceneNode(nullptr, nullptr, 1);
    scene::ISceneNode* freed = Manager->addEmptySceneNode();
    const void* freedAddress = freed;
    freed->remove();
    const int notANode = 0;

    const struct SCase
    {
        const c8* Name;
        const void* Address;
        scene::ISceneNode* Found;
        bool InTree;
    } cases[] = {
        {"root", root(), root(), true},
        {"lower", lower, lower, true},
        {"removed but held", removed, removed, false},
        {"of another manager", elsewhere, elsewhere, false},
        {"made without manager", loose, loose, false},
        {"freed", freedAddress, nullptr, false},
        {"no node", &notANode, nullptr, false},
        {"null", nullptr, nullptr, false},
    };
    for (const SCase& c : cases) {
        scene::ISceneNode* found = scene::ISceneNode::findLiveNode(c.Address);
        EXPECT_EQ(found, c.Found) << c.Name;
        EXPECT_EQ(found && found->isAtOrBelow(root()), c.InTree) << c.Name;
    }
    EXPECT_TRUE(lower->isAtOrBelow(upper));
    EXPECT_FALSE(upper->isAtOrBelow(lower));
    EXPECT_TRUE(elsewhere->isAtOrBelow(other->getRootSceneNode()));
    EXPECT_FALSE(lower->isAtOrBelow(nullptr));

    EXPECT_EQ(scene::ISceneNode::findLiveNode(lower, lower->getSerial()), lower);
    EXPECT_EQ(scene::ISceneNode::findLiveNode(lower, upper->getSerial()), nullptr);

    // Visible only: the node and every node above it up to the top.
    upper->setVisible(false);
    EXPECT_FALSE(lower->isAtOrBelow(root(), true));
    EXPECT_TRUE(lower->isAtOrBelow(root()));
    EXPECT_TRUE(lower->isAtOrBelow(lower, true));
    lower->setVisible(false);
    EXPECT_FALSE(lower->isAtOrBelow(lower, true));

    loose->drop();
    other->drop();
    removed->drop();
}

// Thousands of nodes made and destroyed in mixed order, on several threads at once: every
// node that lives is found, none that was destroyed.
TEST_F(SceneNodeTest, LiveNodesStayFoundThroughManyMadeAndDestroyed)
{
    const auto churn = [](std::vector<std::string>& faults) {
        std::vector<scene::ISceneNode*> nodes;
        for (int i = 0; i < 3000; ++i)
            nodes.push_back(new scene::CEmptySceneNode(nullptr, nullptr, i));
        // Another thread may make a node where one of these was: the serial tells them apart.
        std::vector<std::pair<const void*, u64>> gone;
        for (size_t i = 0; i < nodes.size(); i += 2) {
            gone.emplace_back(nodes[i], nodes[i]->getSerial());
            nodes[i]->drop();
            nodes[i] = nullptr;
        }
        for (scene::ISceneNode* node : nodes)
            if (node && scene::ISceneNode::findLiveNode(node, node->getSerial()) != node)
                faults.push_back("a live node is not found");
        for (const auto& node : gone)
            if (scene::ISceneNode::findLiveNode(node.first, node.second))
                faults.push_back("a destroyed node is found");
        for (scene::ISceneNode* node : nodes)
            if (node)
                node->drop();
    };
    std::vector<std::vector<std::string>> faults(4);
    std::vector<std::thread> threads;
    for (std::vector<std::string>& threadFaults : faults)
        threads.emplace_back(churn, std::ref(threadFaults));
    for (std::thread& thread : threads)
        thread.join();
    for (const std::vector<std::string>& threadFaults : faults)
        EXPECT_EQ(threadFaults, std::vector<std::string>());
}

} // namespace
