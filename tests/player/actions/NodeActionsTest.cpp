// The node property, clone and delete actions run on a scene of their own at chosen virtual
// times.
#include <gtest/gtest.h>

#include "engine/core/tarnRandom.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"
#include "engine/scene/collision/IMetaTriangleSelector.h"
#include "engine/video/ITexture.h"
#include "player/actions/CVQActionChangeSceneNodeRotation.h"
#include "player/actions/CVQActionChangeSceneNodeScale.h"
#include "player/actions/CVQActionChangeSceneNodeTexture.h"
#include "player/actions/CVQActionCloneSceneNode.h"
#include "player/actions/CVQActionDeleteSceneNode.h"
#include "player/actions/CVQActionDoInTheFuture.h"
#include "player/actions/CVQActionMakeSceneNodeInvisible.h"
#include "player/actions/CVQActionRestartBehaviors.h"
#include "player/actions/CVQActionSetSceneNodeAnimation.h"
#include "player/behaviours/CQueltAnimatorAnimateTextures.h"
#include "player/behaviours/CQueltAnimatorFlyCircle.h"
#include "player/behaviours/CQueltAnimatorRotation.h"
#include "player/behaviours/CQueltAnimatorTimer.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
#include "tests/engine/scene/skinnedMeshTestSupport.h"
#include "tests/player/actions/actionTestSupport.h"
#include "tests/player/behaviours/motionTestSupport.h"

using namespace tarn;
using namespace behaviourtest;
using actiontest::makeActionList;

namespace {

class NodeActions : public MotionSceneTest
{
protected:
    NodeActions() : Node(addSquare(core::vector3df(10.f, 0.f, 0.f))) { Node->setID(5); }

    // Runs the action once for the node as current node; the action is dropped.
    void run(IVQAction* action, scene::ISceneNode* current = nullptr)
    {
        action->execute(current ? current : Node, Manager);
        action->drop();
    }

    scene::ISceneNode* Node;
};

template <class TAction>
SVQNodeReference& referenceOf(TAction& action)
{
    return action.Node;
}

SVQNodeReference& referenceOf(CVQActionMakeSceneNodeInvisible& action)
{
    return action.Change.Node;
}

SVQNodeReference& referenceOf(CVQActionDoInTheFuture& action)
{
    return action.Change.Node;
}

// The action naming the node by id, or the current node.
template <class TAction>
TAction* aimedAt(TAction* action, s32 id, bool current = false)
{
    referenceOf(*action) = SVQNodeReference{id, current};
    return action;
}

TEST_F(NodeActions, VisibilityChangesToggleAndNameTheCurrentNodeWhateverTheId)
{
    auto* toggle = aimedAt(new CVQActionMakeSceneNodeInvisible(), 5);
    toggle->execute(Node, Manager);
    EXPECT_FALSE(Node->isVisible());
    toggle->execute(Node, Manager);
    EXPECT_TRUE(Node->isVisible());
    toggle->drop();

    auto* hide = aimedAt(new CVQActionDoInTheFuture(), 77, true);
    hide->Change.ChangeType = EVC_MAKE_INVISIBLE;
    run(hide);
    EXPECT_FALSE(Node->isVisible());
    auto* show = aimedAt(new CVQActionMakeSceneNodeInvisible(), 5);
    show->Change.ChangeType = 7;
    run(show);
    EXPECT_FALSE(Node->isVisible()) << "an unknown change type";
    auto* unnamed = aimedAt(new CVQActionMakeSceneNodeInvisible(), -1);
    unnamed->execute(Node, Manager);
    aimedAt(unnamed, -1, true)->execute(nullptr, Manager);
    unnamed->drop();
    EXPECT_FALSE(Node->isVisible()) << "no node";
}

TEST_F(NodeActions, RotationsSetOrAddAndAnUnknownTypeTurnsToZero)
{
    Node->setRotation(core::vector3df(10.f, 0.f, 0.f));
    auto* turn = aimedAt(new CVQActionChangeSceneNodeRotation(), 5);
    turn->RotationType = ERC_ROTATE_BY;
    turn->Vector.set(0.f, 90.f, 0.f);
    run(turn);
    EXPECT_EQ(core::vector3df(10.f, 90.f, 0.f), Node->getRotation());

    auto* unknown = aimedAt(new CVQActionChangeSceneNodeRotation(), 5);
    unknown->RotationType = 5;
    unknown->Vector.set(1.f, 2.f, 3.f);
    run(unknown);
    EXPECT_EQ(core::vector3df(0.f, 0.f, 0.f), Node->getRotation());
}

TEST_F(NodeActions, AnAnimatedRotationTurnsThroughATimedRotationBehaviour)
{
    setVirtualTime(2000);
    auto* turn = aimedAt(new CVQActionChangeSceneNodeRotation(), 5);
    turn->Vector.set(0.f, 90.f, 0.f);
    turn->Animated = true;
    run(turn);
    ASSERT_EQ(1u, Node->getAnimators().size());
    auto* behaviour = dynamic_cast<scene::CQueltAnimatorRotation*>(*Node->getAnimators().begin());
    ASSERT_NE(nullptr, behaviour);
    EXPECT_TRUE(behaviour->isTimed());
    EXPECT_EQ(1, behaviour->getReferenceCount());
    Node->onAnimate(2500);
    EXPECT_NEAR(45.f, Node->getRotation().Y, 0.01f);
    Node->onAnimate(3001);
    EXPECT_TRUE(Node->getAnimators().empty());
}

TEST_F(NodeActions, AnAnimatedRotationWithANegativeTimeNeverTurns)
{
    setVirtualTime(2000);
    auto* turn = aimedAt(new CVQActionChangeSceneNodeRotation(), 5);
    turn->Vector.set(0.f, 90.f, 0.f);
    turn->Animated = true;
    turn->TimeMs = -5;
    run(turn);
    for (u32 time : {2000u, 2001u, 90000u})
        Node->onAnimate(time);
    EXPECT_EQ(1u, Node->getAnimators().size());
    EXPECT_EQ(core::vector3df(0.f, 0.f, 0.f), Node->getRotation());
}

TEST_F(NodeActions, ScaleByTheVectorMultipliesEachRun)
{
    auto* grow = aimedAt(new CVQActionChangeSceneNodeScale(), 5);
    grow->ScaleType = ESC_SCALE_BY;
    grow->Vector.set(2.f, 2.f, 2.f);
    grow->execute(Node, Manager);
    grow->execute(Node, Manager);
    EXPECT_EQ(core::vector3df(4.f, 4.f, 4.f), Node->getScale());
    grow->drop();
}

TEST_F(NodeActions, TexturesGoToMaterialsByIndexOrToAnOverlaysImage)
{
    video::ITexture* texture = addTexture("skin.png");
    auto* byIndex = aimedAt(new CVQActionChangeSceneNodeTexture(), 5);
    byIndex->ChangeType = ETC_MATERIAL_WITH_INDEX;
    byIndex->MaterialIndex = 1;
    byIndex->setTexture(texture);
    byIndex->execute(Node, Manager);
    EXPECT_EQ(nullptr, Node->getMaterial(0).getTexture(0)) << "the square has one material";
    byIndex->MaterialIndex = 0;
    byIndex->execute(Node, Manager);
    EXPECT_EQ(texture, Node->getMaterial(0).getTexture(0));
    byIndex->setTexture(nullptr);
    byIndex->execute(Node, Manager);
    EXPECT_EQ(nullptr, Node->getMaterial(0).getTexture(0));
    byIndex->drop();

    auto* overlay = new CQuelt2DOverlayNode(Manager->getRootSceneNode(), Manager, 6, nullptr, nullptr,
                                           core::vector3df(0.f, 0.f, 0.f));
    overlay->drop();
    auto* all = aimedAt(new CVQActionChangeSceneNodeTexture(), 6);
    all->setTexture(texture);
    run(all);
    EXPECT_EQ(texture, overlay->getImage());
}

TEST_F(NodeActions, AnimationsAreChosenByNameAllOrNoneWithTheLoopMode)
{
    scene::CSkinnedMesh* mesh = scenetest::walkingMesh();
    scene::IAnimatedMeshSceneNode* walker = Manager->addAnimatedMeshSceneNode(mesh, nullptr, 9);
    mesh->drop();

    auto* play = aimedAt(new CVQActionSetSceneNodeAnimation(), 9);
    play->AnimationName = "wALK";
    play->Loop = true;
    play->execute(Node, Manager);
    EXPECT_EQ(5, walker->getStartFrame());
    EXPECT_EQ(12, walker->getEndFrame());
    EXPECT_EQ(30.f, walker->getAnimationSpeed());
    play->AnimationName = "none";
    play->Loop = false;
    play->execute(Node, Manager);
    EXPECT_EQ(0, walker->getStartFrame());
    EXPECT_EQ(0, walker->getEndFrame());
    play->AnimationName = "run";
    play->execute(Node, Manager);
    EXPECT_EQ(0, walker->getEndFrame()) << "an unknown name changes nothing";
    play->drop();
}

TEST_F(NodeActions, RestartBehavioursRestartsEachBehaviourOfTheNode)
{
    auto* textures = attachMotion<scene::CQueltAnimatorAnimateTextures>(Node, scene::EBT_ANIMATE_TEXTURES);
    video::ITexture* first = addTexture("a.png");
    textures->addTexture(first);
    textures->addTexture(addTexture("b.png"));
    at(1000);
    at(1200);
    EXPECT_NE(first, Node->getMaterial(0).getTexture(0));
    run(aimedAt(new CVQActionRestartBehaviors(), 5));
    at(1216);
    EXPECT_EQ(first, Node->getMaterial(0).getTexture(0));
}

// Reports every id as taken.
class CCrowdedSceneManager : public scene::CSceneManager
{
public:
    using CSceneManager::CSceneManager;
    scene::ISceneNode* getSceneNodeFromId(s32 id, scene::ISceneNode* start) override
    {
        return id >= 10 ? getRootSceneNode() : CSceneManager::getSceneNodeFromId(id, start);
    }
};

class CloneAction : public NodeActions
{
protected:
    CloneAction() : Parent(addSquare(core::vector3df(0.f, 0.f, 0.f)))
    {
        setRandomSeed(RANDOM_START_SEED);
        Parent->addChild(Node);
        Node->setVisible(false);
    }

    // A timer on the template whose list hides the node named by id 5 and shows it again.
    scene::CQueltAnimatorTimer* addTemplateTimer()
    {
        auto* timer = new scene::CQueltAnimatorTimer(Manager);
        IVQActionHandler* list = makeActionList({aimedAt(new CVQActionMakeSceneNodeInvisible(), 5),
                                                 aimedAt(new CVQActionDoInTheFuture(), 5)});
        timer->setAction(list);
        list->drop();
        Node->addAnimator(timer);
        timer->drop();
        return timer;
    }

    // The ids the copy's timer names, in list order.
    static std::vector<s32> namedIds(scene::ISceneNode* copy)
    {
        IVQActionHandler* list = static_cast<scene::CQueltAnimatorTimer*>(*copy->getAnimators().begin())->getAction();
        return {static_cast<CVQActionMakeSceneNodeInvisible*>(list->getAction(0))->Change.Node.Id,
                static_cast<CVQActionDoInTheFuture*>(list->getAction(1))->Change.Node.Id};
    }

    scene::ISceneNode* cloneOf(scene::ISceneManager* manager, IVQActionHandler* nested = nullptr)
    {
        auto* clone = aimedAt(new CVQActionCloneSceneNode(), 5);
        clone->setActionList(nested);
        clone->execute(Node, manager);
        clone->drop();
        return *Parent->getChildren().getLast();
    }

    scene::ISceneNode* Parent;
};

TEST_F(CloneAction, TheCopyIsShownUnderTheParentWithAFreeRandomIdThatItsActionsName)
{
    addTemplateTimer();
    scene::ISceneNode* copy = cloneOf(Manager);
    ASSERT_NE(Node, copy);
    EXPECT_EQ(2407, copy->getID());
    EXPECT_TRUE(copy->isVisible());
    EXPECT_FALSE(Node->isVisible());
    EXPECT_EQ((std::vector<s32>{2407, 5}), namedIds(copy));
    EXPECT_EQ((std::vector<s32>{5, 5}), namedIds(Node)) << "the template's own list";

    setRandomSeed(RANDOM_START_SEED);
    EXPECT_EQ(1634, cloneOf(Manager)->getID()) << "2407 is taken";
}

TEST_F(CloneAction, WithEveryIdTakenTheCopyKeepsTheSourceIdAndItsReferencesBecomeNone)
{
    auto* crowded = new CCrowdedSceneManager(Driver, Device->getFileSystem(), nullptr);
    scene::ISceneNode* parent = addSquare(core::vector3df(0.f, 0.f, 0.f));
    crowded->getRootSceneNode()->addChild(parent);
    parent->addChild(Node);
    Parent = parent;
    addTemplateTimer();
    scene::ISceneNode* copy = cloneOf(crowded);
    EXPECT_EQ(5, copy->getID());
    EXPECT_EQ((std::vector<s32>{-1, 5}), namedIds(copy));
    crowded->drop();
}

TEST_F(CloneAction, TheNestedListRunsForTheCopyAndTheCopysBehavioursMoveIt)
{
    setVirtualTime(1000);
    attachMotion<scene::CQueltAnimatorFlyCircle>(Node, scene::EBT_FLY_CIRCLE);
    auto* scale = aimedAt(new CVQActionChangeSceneNodeScale(), -1, true);
    scale->Vector.set(3.f, 3.f, 3.f);
    IVQActionHandler* nested = makeActionList({scale});
    scene::ISceneNode* copy = cloneOf(Manager, nested);
    nested->drop();
    EXPECT_EQ(core::vector3df(3.f, 3.f, 3.f), copy->getScale());
    EXPECT_EQ(core::vector3df(1.f, 1.f, 1.f), Node->getScale());
    copy->onAnimate(1000 + 1571);
    EXPECT_NEAR(10.f, copy->getPosition().Z, 0.01f);
}

TEST_F(NodeActions, DeletionWaitsForItsDelayAndLeavesNoSelectorOnTheNodeOrItsChildren)
{
    scene::ISceneNode* child = addSquare(core::vector3df(0.f, 0.f, 1.f));
    Node->addChild(child);
    scene::IMetaTriangleSelector* world = Manager->createMetaTriangleSelector();
    for (scene::ISceneNode* collidable : {Node, child}) {
        scene::ITriangleSelector* selector = Manager->createTriangleSelectorFromBoundingBox(collidable);
        collidable->setTriangleSelector(selector);
        world->addTriangleSelector(selector);
        selector->drop();
    }

    at(1000);
    auto* remove = aimedAt(new CVQActionDeleteSceneNode(), -1, true);
    remove->TimeUntilDeletion = 500;
    run(remove);
    at(1500);
    EXPECT_EQ(Node, Manager->getSceneNodeFromId(5));
    at(1501);
    EXPECT_EQ(nullptr, Manager->getSceneNodeFromId(5));

    scene::ISceneNode* other = addSquare(core::vector3df(0.f, 0.f, 0.f));
    other->setID(6);
    auto* removeAtOnce = aimedAt(new CVQActionDeleteSceneNode(), -1, true);
    removeAtOnce->TimeUntilDeletion = -2147483647 - 1;
    run(removeAtOnce, other);
    at(1502);
    EXPECT_EQ(nullptr, Manager->getSceneNodeFromId(6)) << "a negative delay counts as 0";

    core::triangle3df triangles[32];
    s32 count = -1;
    world->getTriangles(triangles, 32, count);
    EXPECT_EQ(0, count);
    world->drop();
}

} // namespace
