// The keyboard-controlled character: walking, running and turning speeds, acceleration and
// coasting, the animations it plays on engine and authored animated meshes, guessed animation
// names, and moving only under a following camera.
#include <gtest/gtest.h>

#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/nodes/CAnimatedMeshSceneNode.h"
#include "player/behaviours/CQueltAnimator3rdPersonCamera.h"
#include "player/behaviours/CQueltAnimatorCollisionResponse.h"
#include "player/behaviours/CQueltAnimatorKeyboardControlled.h"
#include "player/nodes/CQueltAnimatedMeshSceneNode.h"
#include "tests/player/behaviours/movementTestSupport.h"

using namespace tarn;
using namespace behaviourtest;
using Character = scene::CQueltAnimatorKeyboardControlled;

namespace {

SEvent shiftedKey(s32 key, bool pressed, bool shift)
{
    SEvent event = keyEvent(key, pressed);
    event.KeyInput.Shift = shift;
    return event;
}

class KeyboardCharacter : public MovementSceneTest
{
protected:
    KeyboardCharacter() : Walker(Manager->addEmptySceneNode()), Steering(steer(Walker)) {}

    Character* steer(scene::ISceneNode* node)
    {
        Character* character = give(node, new Character(Manager, Cursor, 300.f, 0.1f, 4.f));
        step(node, 0);
        return character;
    }

    // An engine animated mesh node of the animations, steered.
    scene::IAnimatedMeshSceneNode* addAnimated(std::initializer_list<const c8*> names)
    {
        scene::CSkinnedMesh* mesh = skinnedMesh(names);
        scene::IAnimatedMeshSceneNode* node = Manager->addAnimatedMeshSceneNode(mesh);
        mesh->drop();
        return node;
    }

    void press(Character* character, s32 key, bool shift = false)
    {
        EXPECT_FALSE(character->OnEvent(shiftedKey(key, true, shift))) << "never consumed";
    }
    void release(Character* character, s32 key) { character->OnEvent(keyEvent(key, false)); }

    scene::ISceneNode* Walker;
    Character* Steering;
};

TEST_F(KeyboardCharacter, WalksRunsAndTurnsAtItsSpeeds)
{
    press(Steering, KEY_W);
    step(Walker, 1000);
    EXPECT_NEAR(100.f, Walker->getPosition().Z, 1e-3f);
    press(Steering, KEY_W, true);
    step(Walker, 1000);
    EXPECT_NEAR(300.f, Walker->getPosition().Z, 1e-3f) << "Shift runs at twice the speed";
    release(Steering, KEY_W);

    press(Steering, KEY_D);
    step(Walker, 100);
    EXPECT_NEAR(30.f, Walker->getRotation().Y, 1e-3f) << "300 degrees per second";
}

TEST_F(KeyboardCharacter, AccelerationReachesFullSpeedAfterTenSecondsThenCoasts)
{
    Steering->setAcceleration(true, 0.1f, 0.1f);
    press(Steering, KEY_W);
    f32 last = 0.f;
    for (u32 i = 0; i < 100; ++i) {
        const f32 before = Walker->getPosition().Z;
        step(Walker, 100);
        last = Walker->getPosition().Z - before;
    }
    EXPECT_NEAR(10.f, last, 1e-3f) << "0.1 per ms after 10 s";
    release(Steering, KEY_W);
    for (u32 i = 0; i < 95; ++i)
        step(Walker, 100);
    const f32 coasting = Walker->getPosition().Z;
    step(Walker, 100);
    EXPECT_GT(Walker->getPosition().Z, coasting) << "still coasting";
    for (u32 i = 0; i < 5; ++i)
        step(Walker, 100);
    const f32 stopped = Walker->getPosition().Z;
    step(Walker, 100);
    EXPECT_EQ(stopped, Walker->getPosition().Z) << "at rest after 10 s";
}

TEST_F(KeyboardCharacter, WithoutDecelerationReversingKeepsTheMomentum)
{
    Steering->setAcceleration(true, 0.1f, 0.f);
    press(Steering, KEY_W);
    for (u32 i = 0; i < 100; ++i)
        step(Walker, 100);
    release(Steering, KEY_W);
    press(Steering, KEY_S);
    const f32 before = Walker->getPosition().Z;
    step(Walker, 100);
    EXPECT_GT(Walker->getPosition().Z, before) << "still going forward";

    Steering->setAcceleration(true, 0.1f, 0.1f);
    release(Steering, KEY_S);
    press(Steering, KEY_W);
    step(Walker, 100);
    release(Steering, KEY_W);
    press(Steering, KEY_S);
    const f32 turning = Walker->getPosition().Z;
    step(Walker, 100);
    EXPECT_LT(Walker->getPosition().Z, turning) << "restarts from rest the other way";
}

TEST_F(KeyboardCharacter, AnimationsFollowTheMovement)
{
    scene::IAnimatedMeshSceneNode* walker = addAnimated({"stand", "walk", "jump", "run"});
    Character* character = steer(walker);
    character->setAnimationName(Character::EAK_STAND, "stand");
    character->setAnimationName(Character::EAK_WALK, "WALK");
    character->setAnimationName(Character::EAK_RUN, "run");
    character->setAnimationName(Character::EAK_JUMP, "jump");

    press(character, KEY_S);
    step(walker);
    EXPECT_EQ(10, walker->getStartFrame());
    EXPECT_EQ(19, walker->getEndFrame());
    EXPECT_NEAR(-25.f, walker->getAnimationSpeed(), 1e-3f) << "walking backwards";

    release(character, KEY_S);
    press(character, KEY_W, true);
    step(walker);
    EXPECT_EQ(30, walker->getStartFrame());
    EXPECT_NEAR(25.f, walker->getAnimationSpeed(), 1e-3f);

    release(character, KEY_W);
    step(walker);
    EXPECT_EQ(0, walker->getStartFrame()) << "standing";

    character->setAnimationName(Character::EAK_WALK, "missing");
    press(character, KEY_W);
    step(walker);
    EXPECT_EQ(0, walker->getStartFrame());
    EXPECT_EQ(0, walker->getEndFrame()) << "a missing name stops the loop";
}

TEST_F(KeyboardCharacter, AnAuthoredAnimatedMeshPlaysAndNamesItsAnimations)
{
    scene::CSkinnedMesh* mesh = skinnedMesh({"stand", "walk"});
    auto* node = new scene::CQueltAnimatedMeshSceneNode(nullptr, mesh, Manager->getRootSceneNode(), Manager, 7);
    node->drop();
    mesh->drop();
    Character* character = steer(node);
    character->setAnimationName(Character::EAK_WALK, "walk");
    press(character, KEY_W);
    step(node);
    EXPECT_EQ(10, node->getStartFrame());

    io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
    character->serializeAttributes(attributes);
    EXPECT_STREQ("walk", attributes->getAttributeAsEnumeration("WalkAnimation"));
    core::array<core::stringc> literals;
    attributes->getAttributeEnumerationLiterals("StandAnimation", literals);
    ASSERT_EQ(4u, literals.size()) << "the mesh's ranges, then All and None";
    EXPECT_STREQ("stand", literals[0].c_str());
    EXPECT_STREQ("None", literals[3].c_str());
    attributes->drop();

    node->grab();
    node->remove();
    attributes = Device->getFileSystem()->createEmptyAttributes();
    character->serializeAttributes(attributes);
    literals.clear();
    attributes->getAttributeEnumerationLiterals("StandAnimation", literals);
    EXPECT_EQ(2u, literals.size()) << "a node out of the scene names nothing";
    attributes->drop();
    node->drop();
}

TEST_F(KeyboardCharacter, ReleasingInTheAirKeepsWalkingAndAJumpDoesNotLoop)
{
    scene::IAnimatedMeshSceneNode* walker = addAnimated({"stand", "walk", "jump"});
    Character* character = steer(walker);
    character->setAnimationName(Character::EAK_STAND, "stand");
    character->setAnimationName(Character::EAK_WALK, "walk");
    character->setAnimationName(Character::EAK_JUMP, "jump");
    scene::CQueltAnimatorCollisionResponse* collision = giveCollision(walker);
    addCollidable(floorMesh(1000.f));
    walker->setPosition(core::vector3df(0.f, 15.f, 0.f));
    step(walker, 0);
    step(walker);
    ASSERT_FALSE(collision->isFalling());

    press(character, KEY_SPACE);
    step(walker);
    EXPECT_EQ(20, walker->getStartFrame()) << "jumping";
    release(character, KEY_SPACE);
    step(walker, 1000);
    EXPECT_EQ(29.f, walker->getFrameNr()) << "the jump stops at its end";

    walker->setPosition(core::vector3df(0.f, 100.f, 0.f));
    press(character, KEY_W);
    step(walker);
    step(walker);
    ASSERT_TRUE(collision->isFalling());
    release(character, KEY_W);
    step(walker);
    EXPECT_EQ(10, walker->getStartFrame()) << "still walking in the air";
}

TEST_F(KeyboardCharacter, TheEditorGuessesEveryMissingName)
{
    scene::IAnimatedMeshSceneNode* walker = addAnimated({"Stand_Idle", "walking", "Run", "attack_walk"});
    Manager->getParameters()->setAttribute("TARN_Editor", true);
    Character* character = steer(walker);
    EXPECT_STREQ("Stand_Idle", character->getAnimationName(Character::EAK_STAND).c_str());
    EXPECT_STREQ("walking", character->getAnimationName(Character::EAK_WALK).c_str());
    EXPECT_STREQ("Run", character->getAnimationName(Character::EAK_RUN).c_str());
    EXPECT_STREQ("attack_walk", character->getAnimationName(Character::EAK_JUMP).c_str());
}

TEST_F(KeyboardCharacter, UnderAFollowingCameraOnlyTheFollowedNodeMoves)
{
    scene::ISceneNode* other = Manager->addEmptySceneNode();
    Character* otherSteering = steer(other);
    CQueltCameraSceneNode* view = addCamera(core::vector3df(0.f, 0.f, -50.f), core::vector3df(0.f, 0.f, 0.f), true);
    scene::CQueltAnimator3rdPersonCamera* follower =
        give(view, new scene::CQueltAnimator3rdPersonCamera(Manager, Cursor));
    Walker->setID(42);
    follower->setFollowedNodeId(42);
    step(view, 0);
    for (Character* character : {Steering, otherSteering}) {
        character->setDisableWithoutActiveCamera(true);
        press(character, KEY_W);
    }
    step(Walker, 100);
    step(other, 100);
    EXPECT_NEAR(10.f, Walker->getPosition().Z, 1e-3f);
    EXPECT_EQ(0.f, other->getPosition().Z);
}

TEST_F(KeyboardCharacter, AKeyAlsoReachesOtherReceivers)
{
    // The character registered itself for events on its first frame.
    EXPECT_FALSE(post(keyEvent(KEY_W, true)));
    step(Walker, 100);
    EXPECT_NEAR(10.f, Walker->getPosition().Z, 1e-3f);
}

} // namespace
