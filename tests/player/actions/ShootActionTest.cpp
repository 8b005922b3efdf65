// The shoot action: its stored forms, direct hits from the active camera, along an attacking
// actor's shot line and from a chosen shooter, the nearer actor taking the damage, the range
// and the world cutting the line short, and bullets: visible copies flying the line.
#include <gtest/gtest.h>

#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "player/actions/CVQActionShoot.h"
#include "player/behaviours/CQueltAnimatorGameAI.h"
#include "player/behaviours/EBehaviorType.h"
#include "tests/player/actions/actionTestSupport.h"
#include "tests/player/behaviours/movementTestSupport.h"

using namespace tarn;
using namespace behaviourtest;
using doctest::ByteBuilder;
using doctest::Bytes;
using Actor = scene::CQueltAnimatorGameAI;

namespace {

ByteBuilder vec(f32 x, f32 y, f32 z)
{
    return ByteBuilder().f32le(x).f32le(y).f32le(z);
}

ByteBuilder impactList()
{
    return actiontest::actionListChunk({actiontest::actionChunk(14, ByteBuilder().s32le(0))});
}

// The fixed fields: bullet type, damage, speed, bullet node, range.
ByteBuilder shootFields(s32 bulletType, s32 damage, f32 speed, s32 bullet, f32 range)
{
    return ByteBuilder().s32le(bulletType).s32le(damage).f32le(speed).s32le(bullet).f32le(range);
}

class ShootAction : public MovementSceneTest
{
protected:
    ShootAction()
    {
        for (s32 id : {42, 43}) {
            scene::ISceneNode* node = addSquare(core::vector3df(500.f, 0.f, 0.f));
            node->setID(id);
            node->setName(id == 42 ? "gun" : "ball");
        }
    }

    // A square at the position carrying a passive actor of the health.
    Actor* addActor(const core::vector3df& position, s32 health = 100)
    {
        scene::ISceneNode* node = addSquare(position);
        Added.push_back(node);
        Actor* actor = give(node, new Actor(Manager));
        actor->Mode = scene::EAM_PLAYER;
        actor->setHealth(health);
        return actor;
    }

    CVQActionShoot* read(const Bytes& payload, bool& readWhole)
    {
        CVQActionShoot* action = new CVQActionShoot();
        CQueltDeserializer* reader = doctest::readerOver(payload);
        action->deserialize(reader);
        readWhole = doctest::positionOf(reader) == static_cast<s32>(payload.size());
        reader->drop();
        return action;
    }

    Bytes payloadOf(IVQAction* action)
    {
        return doctest::writtenBytes([action](CQueltSerializer& writer) { action->serialize(&writer); });
    }

    // Brings every absolute position up to date, then runs the action for the node.
    void shoot(CVQActionShoot& action, scene::ISceneNode* currentNode)
    {
        step(Manager->getRootSceneNode(), 0);
        action.execute(currentNode, Manager);
    }

    core::vector3df impact() { return Manager->getParameters()->getAttributeAsVector3d("BulletPositionImpact"); }

    void removeAdded()
    {
        for (scene::ISceneNode* node : Added)
            node->remove();
        Added.clear();
    }

    std::vector<scene::ISceneNode*> Added;
};

TEST_F(ShootAction, PayloadsAttributesAndClonesRoundTrip)
{
    const Bytes payloads[] = {
        shootFields(0, 10, 0.1f, -1, 1000).s32le(0).Data,
        shootFields(0, 30, 0.1f, -1, 400).s32le(5).s32le(42).u8s({0}).bytes(vec(0, 90, 0).Data).bytes(vec(1, 2, 3).Data).Data,
        shootFields(1, 5, 0.5f, 43, 250).s32le(3).s32le(42).u8s({1}).bytes(vec(0, 0, 0).Data).s32le(1).bytes(impactList().Data).Data,
        shootFields(1, 5, 0.5f, 43, 250).s32le(2).s32le(1).bytes(impactList().Data).Data,
    };
    for (const Bytes& payload : payloads) {
        bool readWhole = false;
        CVQActionShoot* action = read(payload, readWhole);
        EXPECT_TRUE(readWhole);
        EXPECT_EQ(payload, payloadOf(action));

        io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
        action->serializeAttributes(attributes, Manager);
        CVQActionShoot copy;
        // A node's name only keeps the node already chosen.
        copy.ShooterNodeId = action->ShooterNodeId;
        copy.BulletNodeId = action->BulletNodeId;
        copy.deserializeAttributes(attributes, Manager);
        EXPECT_EQ(payload, payloadOf(&copy)) << "from attributes";
        attributes->drop();

        IVQAction* clone = action->clone();
        EXPECT_EQ(payload, payloadOf(clone)) << "clone";
        if (action->getActionOnImpact()) {
            EXPECT_NE(action->getActionOnImpact(), static_cast<CVQActionShoot*>(clone)->getActionOnImpact());
        }
        clone->drop();
        action->drop();
    }
}

TEST_F(ShootAction, NodesAreChosenByNumberOrKeptByTheirName)
{
    const struct
    {
        s32 bulletType;
        const char* text;
        s32 keptId;
        s32 bulletId;
        s32 shooterId;
    } cases[] = {
        {1, "ball", 43, 43, 43}, {1, "gun", 43, -1, -1}, {0, "ball", 43, -1, 43}, {0, "57", -1, 57, 57},
        {1, "7", 43, -1, -1},
    };
    for (const auto& c : cases) {
        CVQActionShoot action;
        action.BulletType = CVQActionShoot::EBT_SCENE_NODE_CLONE;
        io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
        action.serializeAttributes(attributes, Manager);
        attributes->setAttribute("Bullet", c.bulletType);
        attributes->setAttribute("Which SceneNode as Bullet", c.text);
        attributes->setAttribute("Shoot from which SceneNode", c.text);
        action.BulletNodeId = c.keptId;
        action.ShooterNodeId = c.keptId;
        action.deserializeAttributes(attributes, Manager);
        EXPECT_EQ(c.bulletId, action.BulletNodeId) << c.text;
        EXPECT_EQ(c.shooterId, action.ShooterNodeId) << c.text;
        attributes->drop();
    }
}

TEST_F(ShootAction, FlagsZeroGiveNoShooterNoListAndNoDisplacementAndCutPayloadsAreHarmless)
{
    CVQActionShoot fresh;
    EXPECT_EQ(shootFields(0, 10, 0.1f, -1, 1000).s32le(0).Data, payloadOf(&fresh));
    bool readWhole = false;
    CVQActionShoot* action = read(shootFields(1, 20, 0.2f, 43, 500).s32le(0).Data, readWhole);
    EXPECT_TRUE(readWhole);
    EXPECT_EQ(-1, action->ShooterNodeId);
    EXPECT_EQ(nullptr, action->getActionOnImpact());
    EXPECT_EQ(core::vector3df(0, 0, 0), action->ShootPositionDisplacement);
    action->replaceSceneNodeId(43, 50);
    EXPECT_EQ(43, action->BulletNodeId) << "the bullet keeps its id";
    action->drop();

    const Bytes full = shootFields(1, 5, 0.5f, 43, 250).s32le(7).s32le(42).u8s({1}).bytes(vec(0, 0, 0).Data)
                           .s32le(1).bytes(impactList().Data).bytes(vec(1, 2, 3).Data).Data;
    for (size_t length = 0; length < full.size(); ++length) {
        CVQActionShoot* cut = read(Bytes(full.begin(), full.begin() + length), readWhole);
        cut->replaceSceneNodeId(42, 44);
        cut->drop();
    }
}

TEST_F(ShootAction, ADirectHitFromTheCameraDamagesTheNearerLivingActorWithinRange)
{
    const struct
    {
        f32 range;
        s32 nearHealth;
        s32 damage;
        s32 nearAfter;
        s32 farAfter;
    } cases[] = {
        {1000, 100, 10, 90, 100},
        {1000, 0, 10, 0, 90},
        {150, 100, 10, 100, 100},
        {151, 100, 25, 75, 100},
    };
    for (const auto& c : cases) {
        Actor* nearActor = addActor(core::vector3df(0.f, 0.f, 100.f), c.nearHealth);
        Actor* farActor = addActor(core::vector3df(0.f, 0.f, 200.f));
        scene::ISceneNode* clicked = addSquare(core::vector3df(300.f, 0.f, 0.f));
        Added.push_back(clicked);
        Manager->getParameters()->setAttribute("BulletPositionImpact", core::vector3df(7.f, 7.f, 7.f));
        CVQActionShoot action;
        action.setWeaponRange(c.range);
        action.setDamage(c.damage);
        shoot(action, clicked);
        EXPECT_EQ(c.nearAfter, nearActor->getHealth()) << c.range;
        EXPECT_EQ(c.farAfter, farActor->getHealth()) << c.range;
        const bool hit = c.nearAfter != c.nearHealth || c.farAfter != 100;
        const core::vector3df expected = !hit ? core::vector3df(7.f, 7.f, 7.f)
                                              : core::vector3df(0.f, 0.f, c.nearHealth > 0 ? 100.f : 200.f);
        EXPECT_EQ(expected, impact()) << "a miss keeps the impact";
        removeAdded();
    }
}

TEST_F(ShootAction, AnAttackingActorFiresAlongItsShotLineOtherwiseTheCameraFires)
{
    scene::ISceneNode* hunterNode = addSquare(core::vector3df(100.f, 0.f, 0.f));
    Actor* hunter = give(hunterNode, new Actor(Manager));
    hunter->Mode = scene::EAM_STAND_STILL;
    hunter->ActivationRadius = 60.f;
    CVQActionShoot* action = new CVQActionShoot();
    action->setDamage(30);
    IVQActionHandler* list = actiontest::makeActionList({action});
    hunter->setActionList(Actor::EAL_ON_ATTACK, list);
    Actor* target = addActor(core::vector3df(100.f, 0.f, 50.f));
    Actor* inView = addActor(core::vector3df(0.f, 0.f, 100.f));
    for (int frame = 0; frame < 30; ++frame)
        step(Manager->getRootSceneNode(), 16);
    EXPECT_EQ(70, target->getHealth());
    EXPECT_EQ(100, inView->getHealth());

    list->execute(hunterNode, Manager);
    EXPECT_EQ(70, inView->getHealth()) << "not attacking: from the camera";
    list->drop();
}

TEST_F(ShootAction, AChosenShooterFiresFromItsBoxCentreAndMuzzleAlongItsTurnedXAxis)
{
    scene::ISceneNode* gun = Manager->getSceneNodeFromId(42);
    gun->setPosition(core::vector3df(0.f, 0.f, 0.f));
    gun->setRotation(core::vector3df(0.f, -90.f, 0.f));
    Actor* ahead = addActor(core::vector3df(0.f, 0.f, 100.f));
    Actor* raised = addActor(core::vector3df(0.f, 12.f, 100.f));
    Actor* behind = addActor(core::vector3df(0.f, 0.f, -100.f));
    CVQActionShoot action;
    action.ShooterNodeId = 42;
    shoot(action, gun);
    EXPECT_EQ(90, ahead->getHealth()) << "+X turned onto +Z";
    EXPECT_EQ(100, behind->getHealth());
    EXPECT_EQ(100, raised->getHealth());

    action.ShootPositionDisplacement = core::vector3df(0.f, 12.f, 0.f);
    shoot(action, gun);
    EXPECT_EQ(90, raised->getHealth()) << "the muzzle is raised";
}

TEST_F(ShootAction, AShooterAimingAtTheCameraTargetFiresAtWhatTheCameraLineHits)
{
    scene::ISceneNode* gun = Manager->getSceneNodeFromId(42);
    gun->setPosition(core::vector3df(50.f, 0.f, 0.f));
    Actor* seen = addActor(core::vector3df(0.f, 0.f, 100.f));
    CVQActionShoot action;
    action.ShooterNodeId = 42;
    shoot(action, gun);
    EXPECT_EQ(100, seen->getHealth()) << "along the gun's own X axis";
    action.ShootToCameraTarget = true;
    shoot(action, gun);
    EXPECT_EQ(90, seen->getHealth());
    EXPECT_NEAR(0.f, impact().getDistanceTo(core::vector3df(0.f, 0.f, 100.f)), 0.001f);
}

TEST_F(ShootAction, TheWorldOfTheFirstActorCutsTheLine)
{
    const core::vector3df a(-100.f, -100.f, 50.f), b(-100.f, 100.f, 50.f), c(100.f, 100.f, 50.f),
        d(100.f, -100.f, 50.f);
    addCollidable(quadMesh(a, b, c, d));
    addCollidable(quadMesh(d, c, b, a));
    Actor* target = addActor(core::vector3df(0.f, 0.f, 100.f));
    CVQActionShoot action;
    shoot(action, Camera);
    EXPECT_EQ(90, target->getHealth()) << "no world selector";
    target->setWorldTriangleSelector(World);
    shoot(action, Camera);
    EXPECT_EQ(90, target->getHealth()) << "behind the wall";
}

TEST_F(ShootAction, ABulletIsAVisibleUnnamedCopyUnderTheRootThatHitsRunsItsImpactListAndGoes)
{
    scene::ISceneNode* ball = Manager->addCubeSceneNode(4.f, nullptr, 44, core::vector3df(500.f, 0.f, 0.f));
    ball->setVisible(false);
    Actor* target = addActor(core::vector3df(0.f, 0.f, 100.f));
    CVQActionShoot action;
    action.BulletType = CVQActionShoot::EBT_SCENE_NODE_CLONE;
    action.BulletNodeId = 44;
    action.setDamage(15);
    IVQActionHandler* impactList = countingList(Runs);
    action.setActionOnImpact(impactList);
    impactList->drop();
    const u32 children = Manager->getRootSceneNode()->getChildren().size();
    shoot(action, Camera);

    ASSERT_EQ(children + 1, Manager->getRootSceneNode()->getChildren().size());
    scene::ISceneNode* copy = *Manager->getRootSceneNode()->getChildren().getLast();
    EXPECT_TRUE(copy->isVisible());
    EXPECT_FALSE(ball->isVisible());
    EXPECT_EQ(-1, copy->getID());
    EXPECT_STREQ("", copy->getName());
    EXPECT_EQ(core::vector3df(0.f, 0.f, -50.f), copy->getPosition());
    for (int frame = 0; frame < 100 && Runs.empty(); ++frame)
        step(Manager->getRootSceneNode(), 16);
    EXPECT_EQ(85, target->getHealth());
    ASSERT_EQ(1u, Runs.size());
    EXPECT_EQ(copy, Runs[0]);
    EXPECT_NEAR(100.f, impact().Z, 6.f) << "where the bullet touched the box";
    step(Manager->getRootSceneNode(), 16);
    Manager->drawAll();
    EXPECT_EQ(children, Manager->getRootSceneNode()->getChildren().size()) << "the bullet went";
}

TEST_F(ShootAction, ABulletFliesTheLineAtItsSpeedOrOneUnitAMillisecondAndOnlyActorsBringTheWorld)
{
    const core::vector3df a(-100.f, -100.f, 50.f), b(-100.f, 100.f, 50.f), c(100.f, 100.f, 50.f),
        d(100.f, -100.f, 50.f);
    addCollidable(quadMesh(a, b, c, d));
    addCollidable(quadMesh(d, c, b, a));
    const struct
    {
        f32 speed;
        bool actorWithWorld;
        s32 flightMs;
        f32 endZ;
    } cases[] = {{0.1f, false, 5000, 450.f}, {0.f, false, 500, 450.f}, {-0.5f, false, 0, 450.f},
                 {0.1f, true, 1000, 50.f}};
    for (const auto& c : cases) {
        if (c.actorWithWorld)
            addActor(core::vector3df(300.f, 0.f, 0.f))->setWorldTriangleSelector(World);
        CVQActionShoot action;
        action.BulletType = CVQActionShoot::EBT_SCENE_NODE_CLONE;
        action.BulletNodeId = 43;
        action.BulletSpeed = c.speed;
        action.setWeaponRange(500.f);
        shoot(action, Camera);
        scene::ISceneNode* copy = *Manager->getRootSceneNode()->getChildren().getLast();
        io::IAttributes* flight = Device->getFileSystem()->createEmptyAttributes();
        copy->getAnimatorOfType(scene::EBT_FLY_STRAIGHT)->serializeAttributes(flight);
        EXPECT_EQ(c.flightMs, flight->getAttributeAsInt("TimeForWay")) << c.speed;
        EXPECT_NEAR(c.endZ, flight->getAttributeAsVector3d("End").Z, 0.01f) << c.actorWithWorld;
        flight->drop();
        copy->remove();
        removeAdded();
    }
}

} // namespace
