// The game actor: whom it fights, approaching enemies out of sight, giving up against a
// wall, patrol along a missing path, long frames, the attack list's moment, damage with its
// hit and die lists and animations, and the editor's guessed animation names.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"
#include "player/actions/CVQActionShoot.h"
#include "player/behaviours/CQueltAnimatorGameAI.h"
#include "tests/player/actions/actionTestSupport.h"
#include "tests/player/behaviours/movementTestSupport.h"

using namespace tarn;
using namespace behaviourtest;
using Actor = scene::CQueltAnimatorGameAI;

namespace {

// Records, at each run, whether the actor said it was attacking and the attack's time so far.
class CAttackProbe : public CCountingAction
{
public:
    CAttackProbe(std::vector<scene::ISceneNode*>* runs, const Actor** actor, std::vector<bool>* executing)
        : CCountingAction(runs), WatchedActor(actor), Executing(executing)
    {
    }
    void execute(scene::ISceneNode* currentNode, scene::ISceneManager* manager) override
    {
        CCountingAction::execute(currentNode, manager);
        Executing->push_back((*WatchedActor)->isExecutingAttack());
    }

private:
    const Actor** WatchedActor;
    std::vector<bool>* Executing;
};

class GameActor : public MovementSceneTest
{
protected:
    // An actor of the mode on the node, with counting lists; it has taken its node.
    Actor* makeActor(scene::ISceneNode* node, s32 mode)
    {
        Actor* actor = give(node, new Actor(Manager));
        actor->Mode = mode;
        for (s32 which = 0; which < Actor::EAL_COUNT; ++which) {
            IVQActionHandler* list = countingList(ListRuns[which]);
            actor->setActionList(static_cast<Actor::E_ACTOR_LIST>(which), list);
            list->drop();
        }
        return actor;
    }

    void frames(u32 count, u32 elapsedMs = 16)
    {
        for (u32 i = 0; i < count; ++i)
            step(Manager->getRootSceneNode(), elapsedMs);
    }

    std::vector<scene::ISceneNode*>& runsOf(Actor::E_ACTOR_LIST which) { return ListRuns[which]; }

    scene::IAnimatedMeshSceneNode* addAnimated(const core::vector3df& position)
    {
        scene::CSkinnedMesh* mesh = skinnedMesh({"stand", "walk", "die", "attack"});
        scene::IAnimatedMeshSceneNode* node = Manager->addAnimatedMeshSceneNode(mesh, nullptr, -1, position);
        mesh->drop();
        return node;
    }

    // A wall across X at depth z, solid from both sides.
    void addWall(f32 z, f32 half = 100.f)
    {
        const core::vector3df a(-half, -half, z), b(-half, half, z), c(half, half, z), d(half, -half, z);
        addCollidable(quadMesh(a, b, c, d));
        addCollidable(quadMesh(d, c, b, a));
    }

    std::vector<scene::ISceneNode*> ListRuns[Actor::EAL_COUNT];
};

TEST_F(GameActor, ActorsFightTheNearestActorWhoseTagsHoldTheAttackedText)
{
    const struct
    {
        const char* attacks;
        const char* nearTags;
        const char* farTags;
        bool attacksNear;
    } cases[] = {
        {"anyactor", "anyactor", "anyactor", true},
        {"enemy", "anyactor", "the enemy", false},
        {"enemy", "Enemy", "enemy", false},
    };
    for (const auto& c : cases) {
        scene::ISceneNode* hunter = addSquare(core::vector3df(0.f, 0.f, 0.f));
        scene::ISceneNode* near = addSquare(core::vector3df(50.f, 0.f, 0.f));
        scene::ISceneNode* far = addSquare(core::vector3df(-150.f, 0.f, 0.f));
        Actor* actor = makeActor(hunter, scene::EAM_STAND_STILL);
        actor->AttacksActorsWithTags = c.attacks;
        makeActor(near, scene::EAM_PLAYER)->Tags = c.nearTags;
        makeActor(far, scene::EAM_PLAYER)->Tags = c.farTags;
        frames(20);
        ASSERT_EQ(1u, runsOf(Actor::EAL_ON_ACTIVATE).size()) << c.attacks;
        ASSERT_EQ(1u, runsOf(Actor::EAL_ON_ATTACK).size()) << c.attacks;
        EXPECT_EQ(hunter, runsOf(Actor::EAL_ON_ATTACK)[0]);
        scene::ISceneNode* target = c.attacksNear ? near : far;
        EXPECT_EQ(target->getTransformedBoundingBox().getCenter(), actor->getShotLine().end) << c.attacks;
        for (scene::ISceneNode* node : {hunter, near, far})
            node->remove();
        for (auto& runs : ListRuns)
            runs.clear();
    }
}

TEST_F(GameActor, TheFirstShootActionOfTheAttackListGivesTheRange)
{
    for (f32 range : {40.f, 60.f}) {
        scene::ISceneNode* hunter = addSquare(core::vector3df(0.f, 0.f, 0.f));
        Actor* actor = makeActor(hunter, scene::EAM_STAND_STILL);
        CVQActionShoot* shoot = new CVQActionShoot();
        shoot->setWeaponRange(range);
        CVQActionShoot* second = new CVQActionShoot();
        second->setWeaponRange(1000.f);
        IVQActionHandler* list = actiontest::makeActionList({shoot, second});
        actor->setActionList(Actor::EAL_ON_ATTACK, list);
        list->drop();
        scene::ISceneNode* target = addSquare(core::vector3df(0.f, 0.f, 50.f));
        makeActor(target, scene::EAM_PLAYER);
        frames(2);
        const bool attacks = range > 50.f;
        EXPECT_EQ(attacks, hunter->getPosition().Z == 0.f) << range << ": attacks rather than walks";
        hunter->remove();
        target->remove();
    }
}

TEST_F(GameActor, TwoPatrollingActorsWithinTheRadiusAttackEachOther)
{
    scene::ISceneNode* red = addSquare(core::vector3df(0.f, 0.f, 0.f));
    scene::ISceneNode* blue = addSquare(core::vector3df(0.f, 0.f, 190.f));
    scene::ISceneNode* faraway = addSquare(core::vector3df(0.f, 0.f, 500.f));
    makeActor(red, scene::EAM_RANDOM_PATROL);
    makeActor(blue, scene::EAM_RANDOM_PATROL);
    makeActor(faraway, scene::EAM_STAND_STILL);
    frames(20);
    const std::vector<scene::ISceneNode*>& attacks = runsOf(Actor::EAL_ON_ATTACK);
    EXPECT_EQ(2u, attacks.size());
    EXPECT_EQ(1, std::count(attacks.begin(), attacks.end(), red));
    EXPECT_EQ(1, std::count(attacks.begin(), attacks.end(), blue));
    EXPECT_EQ(core::vector3df(0.f, 0.f, 500.f), faraway->getPosition()) << "stands still";
}

TEST_F(GameActor, ThePlayersActorNeverMovesOrAttacksButTakesDamage)
{
    scene::ISceneNode* player = addSquare(core::vector3df(0.f, 0.f, 0.f));
    Actor* actor = makeActor(player, scene::EAM_PLAYER);
    makeActor(addSquare(core::vector3df(300.f, 0.f, 0.f)), scene::EAM_PLAYER);
    frames(100);
    EXPECT_EQ(core::vector3df(0.f, 0.f, 0.f), player->getPosition());
    EXPECT_TRUE(runsOf(Actor::EAL_ON_ATTACK).empty());
    EXPECT_TRUE(runsOf(Actor::EAL_ON_ACTIVATE).empty());
    actor->takeDamage(150, player);
    EXPECT_EQ(0, actor->getHealth());
    EXPECT_EQ(1u, runsOf(Actor::EAL_ON_DIE).size());
}

TEST_F(GameActor, HitsRunTheHitListUntilTheDieListAndAnimationEndIt)
{
    scene::IAnimatedMeshSceneNode* node = addAnimated(core::vector3df(0.f, 0.f, 0.f));
    Actor* actor = makeActor(node, scene::EAM_PLAYER);
    actor->Animations[Actor::EAA_DIE] = "die";
    frames(1);
    for (int hit = 0; hit < 4; ++hit)
        actor->takeDamage(30, node);
    EXPECT_EQ(3u, runsOf(Actor::EAL_ON_HIT).size());
    ASSERT_EQ(1u, runsOf(Actor::EAL_ON_DIE).size());
    EXPECT_EQ(node, runsOf(Actor::EAL_ON_DIE)[0]);
    EXPECT_EQ(0, actor->getHealth());
    EXPECT_FALSE(actor->isAlive());
    EXPECT_EQ(20, node->getStartFrame());
    EXPECT_EQ(29, node->getEndFrame());

    actor->takeDamage(30, node);
    actor->takeDamage(-50, node);
    actor->takeDamage(30, nullptr);
    EXPECT_EQ(3u, runsOf(Actor::EAL_ON_HIT).size());
    EXPECT_EQ(1u, runsOf(Actor::EAL_ON_DIE).size());
    EXPECT_EQ(0, actor->getHealth()) << "the dead are not healed";

    actor->setHealth(10);
    actor->takeDamage(-15, node);
    EXPECT_EQ(25, actor->getHealth()) << "negative damage heals";
    actor->takeDamage(INT_MIN, node);
    EXPECT_EQ(INT_MAX, actor->getHealth()) << "without overflow";
    actor->takeDamage(INT_MAX, node);
    EXPECT_EQ(0, actor->getHealth());
}

TEST_F(GameActor, AnEnemyBehindAWallIsApproachedNotAttacked)
{
    addWall(50.f);
    scene::ISceneNode* hunter = addSquare(core::vector3df(0.f, 0.f, 0.f));
    Actor* actor = makeActor(hunter, scene::EAM_STAND_STILL);
    actor->setWorldTriangleSelector(World);
    makeActor(addSquare(core::vector3df(0.f, 0.f, 150.f)), scene::EAM_PLAYER);
    frames(40);
    EXPECT_TRUE(runsOf(Actor::EAL_ON_ATTACK).empty());
    EXPECT_EQ(1u, runsOf(Actor::EAL_ON_ACTIVATE).size());
    EXPECT_NEAR(50.f * 40 * 16 / 1000.f, hunter->getPosition().Z, 1.f) << "walks towards the enemy";
    EXPECT_EQ(World, actor->getWorldTriangleSelector());
}

TEST_F(GameActor, AnActorStoppedByAWallGivesUp)
{
    addCollidable(floorMesh(1000.f));
    addWall(50.f);
    scene::IAnimatedMeshSceneNode* node = addAnimated(core::vector3df(0.f, 15.f, 0.f));
    Actor* actor = makeActor(node, scene::EAM_STAND_STILL);
    actor->Animations[Actor::EAA_STAND] = "stand";
    actor->Animations[Actor::EAA_WALK] = "walk";
    actor->setWorldTriangleSelector(World);
    giveCollision(node);
    makeActor(addSquare(core::vector3df(0.f, 15.f, 150.f)), scene::EAM_PLAYER);
    frames(1);
    EXPECT_EQ(10, node->getStartFrame()) << "walks";
    bool gaveUp = false;
    for (int i = 0; i < 200 && !gaveUp; ++i) {
        frames(1);
        gaveUp = node->getStartFrame() == 0;
    }
    EXPECT_TRUE(gaveUp);
    EXPECT_LT(node->getPosition().Z, 50.f);
    EXPECT_GT(node->getPosition().Z, 30.f);
}

TEST_F(GameActor, APathWalkerWithoutAPathWalksToTheOriginAndLongFramesCountHalfASecond)
{
    for (s32 path : {-1, 5}) {
        scene::ISceneNode* walker = addSquare(core::vector3df(100.f, 0.f, 0.f));
        walker->setID(5);
        Actor* actor = makeActor(walker, scene::EAM_FOLLOW_PATH);
        actor->PathToFollow = path;
        frames(1);
        frames(1, 2000);
        EXPECT_FLOAT_EQ(75.f, walker->getPosition().X) << "50 units a second for 500 ms";
        frames(100, 20);
        EXPECT_LT(walker->getPosition().getLength(), 10.f) << path;
        walker->remove();
    }
}

TEST_F(GameActor, AnActorTurnsTowardsItsGoalAndATurnOfNoTimeAtOnce)
{
    const struct
    {
        s32 turnTimeMs;
        f32 facingZ;
    } cases[] = {{0, -1.f}, {-20, -1.f}, {500, 0.9f}};
    for (const auto& c : cases) {
        scene::ISceneNode* walker = addSquare(core::vector3df(0.f, 0.f, 100.f));
        Actor* actor = makeActor(walker, scene::EAM_FOLLOW_PATH);
        actor->TurnTimeMs = c.turnTimeMs;
        frames(2);
        core::matrix4 turned;
        turned.setEulerRotationDegrees(walker->getRotation());
        core::vector3df facing(0.f, 0.f, 1.f);
        turned.rotateVector(facing);
        EXPECT_NEAR(c.facingZ, facing.Z, 0.1f) << c.turnTimeMs;
        walker->remove();
    }
}

TEST_F(GameActor, AnActorWithNowhereToLookKeepsItsFacing)
{
    scene::ISceneNode* hunter = addSquare(core::vector3df(0.f, 0.f, 0.f));
    hunter->setRotation(core::vector3df(0.f, 30.f, 0.f));
    makeActor(hunter, scene::EAM_STAND_STILL);
    makeActor(addSquare(core::vector3df(0.f, 50.f, 0.f)), scene::EAM_PLAYER);
    frames(10);
    EXPECT_EQ(1u, runsOf(Actor::EAL_ON_ACTIVATE).size()) << "attacks the actor straight above";
    EXPECT_NEAR(0.f, hunter->getRotation().getDistanceTo(core::vector3df(0.f, 30.f, 0.f)), 0.001f);
}

TEST_F(GameActor, TheAttackListRunsOnceJustPastHalfTheAttackWhileExecuting)
{
    const struct
    {
        bool animated;
        // The attack's length in 10 ms frames: 500 ms without animation, 9 frames at 25 per second.
        u32 framesToRun;
        u32 framesLong;
    } cases[] = {{false, 26, 51}, {true, 19, 37}};
    for (const auto& c : cases) {
        scene::ISceneNode* hunter =
            c.animated ? addAnimated(core::vector3df(0.f, 0.f, 0.f)) : addSquare(core::vector3df(0.f, 0.f, 0.f));
        Actor* actor = makeActor(hunter, scene::EAM_STAND_STILL);
        actor->Animations[Actor::EAA_ATTACK] = "attack";
        std::vector<scene::ISceneNode*> runs;
        std::vector<bool> executing;
        const Actor* watched = actor;
        CVQActionHandler* list = new CVQActionHandler(nullptr, nullptr);
        IVQAction* probe = new CAttackProbe(&runs, &watched, &executing);
        list->addAction(probe);
        probe->drop();
        actor->setActionList(Actor::EAL_ON_ATTACK, list);
        list->drop();
        scene::ISceneNode* target = addSquare(core::vector3df(0.f, 0.f, 50.f));
        makeActor(target, scene::EAM_PLAYER);

        frames(c.framesToRun, 10);
        EXPECT_TRUE(runs.empty());
        frames(1, 10);
        ASSERT_EQ(1u, runs.size());
        EXPECT_TRUE(executing[0]);
        EXPECT_FALSE(actor->isExecutingAttack());
        frames(c.framesLong - c.framesToRun - 1, 10);
        EXPECT_EQ(1u, runs.size()) << "once per attack";
        hunter->remove();
        target->remove();
    }
}

TEST_F(GameActor, ListsAnswerInTheirOrderAndTakeNewIdsWhileThePathKeepsItsOwn)
{
    scene::ISceneNode* node = addSquare(core::vector3df(0.f, 0.f, 0.f));
    Actor* actor = makeActor(node, scene::EAM_FOLLOW_PATH);
    actor->PathToFollow = 42;
    CVQActionShoot* onHit = new CVQActionShoot();
    onHit->ShooterNodeId = 42;
    CVQActionShoot* onDie = new CVQActionShoot();
    IVQActionHandler* list = actiontest::makeActionList({onHit});
    actor->setActionList(Actor::EAL_ON_HIT, list);
    list->drop();
    list = actiontest::makeActionList({onDie});
    actor->setActionList(Actor::EAL_ON_DIE, list);
    list->drop();
    EXPECT_EQ(onHit, actor->findActionByType(EACT_SHOOT));
    actor->replaceSceneNodeId(42, 50);
    EXPECT_EQ(50, onHit->ShooterNodeId);
    EXPECT_EQ(42, actor->PathToFollow);
}

TEST_F(GameActor, ARestartedActorTakesItsNodeAgainWithANewHome)
{
    scene::ISceneNode* node = addSquare(core::vector3df(0.f, 0.f, 0.f));
    Actor* actor = makeActor(node, scene::EAM_RANDOM_PATROL);
    actor->PatrolWaitTimeMs = 0;
    actor->PatrolRadius = 0.f;
    frames(2);
    node->setPosition(core::vector3df(1000.f, 0.f, 0.f));
    actor->restart();
    actor->PatrolRadius = 100.f;
    frames(200);
    EXPECT_NEAR(1000.f, node->getPosition().X, 60.f) << "patrols around the new home";
}

TEST_F(GameActor, InTheEditorTheActorStaysAndGuessesItsAnimationNames)
{
    Manager->getParameters()->setAttribute("TARN_Editor", true);
    scene::CSkinnedMesh* mesh = skinnedMesh({"Stand_idle", "walk", "Run", "die_1", "die_2", "shoot_up", "pistol_shot"});
    scene::IAnimatedMeshSceneNode* node = Manager->addAnimatedMeshSceneNode(mesh, nullptr, -1, core::vector3df(50, 0, 0));
    mesh->drop();
    Actor* actor = makeActor(node, scene::EAM_RANDOM_PATROL);
    actor->Animations[Actor::EAA_WALK] = "Run";
    frames(50);
    EXPECT_STREQ("Stand_idle", actor->Animations[Actor::EAA_STAND].c_str());
    EXPECT_STREQ("Run", actor->Animations[Actor::EAA_WALK].c_str()) << "a name already chosen stays";
    EXPECT_STREQ("die_2", actor->Animations[Actor::EAA_DIE].c_str());
    EXPECT_STREQ("pistol_shot", actor->Animations[Actor::EAA_ATTACK].c_str());
    EXPECT_EQ(core::vector3df(50, 0, 0), node->getPosition());
}

} // namespace
