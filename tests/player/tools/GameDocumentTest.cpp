// A published fight, played headless in a copy of runvale on the stepped clock: a red and a
// blue actor walk their paths, meet, turn to each other and fire, red with flying bullets
// and blue with direct hits; blue dies, its die list hides it and counts the deaths, and its
// colour leaves the picture. A key pressed under the first-person camera shoots the nearer of
// two actors in its view.
#include "tests/player/tools/sceneDocument.h"

#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "player/actions/CVQActionMakeSceneNodeInvisible.h"
#include "player/actions/CVQActionSetOrChangeAVariable.h"
#include "player/actions/CVQActionShoot.h"
#include "player/behaviours/CQueltAnimatorGameAI.h"
#include "player/behaviours/CQueltAnimatorOnKeyPress.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourFactory.h"
#include "player/document/IVQVariable.h"
#include "player/nodes/CQueltPathSceneNode.h"
#include "tests/player/actions/actionTestSupport.h"

using namespace tarn;
using namespace tarn::playertest;
using Actor = scene::CQueltAnimatorGameAI;

namespace {

const video::SColor GREEN(0xFF00FF00);
const video::SColor YELLOW(0xFFFFFF00);
const s32 BULLET_ID = 30;
const u32 GAME_FRAMES = 600;

// An unlit box of one colour around the origin.
scene::SMesh* box(f32 half, video::SColor colour)
{
    scene::SMesh* mesh = new scene::SMesh();
    const core::vector3df corners[8] = {{-half, -half, -half}, {half, -half, -half}, {half, half, -half},
                                        {-half, half, -half},  {-half, -half, half}, {half, -half, half},
                                        {half, half, half},    {-half, half, half}};
    const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    for (const auto& face : faces) {
        scene::SMesh* side = quad(corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]], colour);
        mesh->addMeshBuffer(side->getMeshBuffer(0));
        side->drop();
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

u32 countPixels(video::IImage& shot, video::SColor colour)
{
    u32 count = 0;
    for (s32 y = 0; y < PLAYED_SCREEN_HEIGHT; ++y)
        for (s32 x = 0; x < PLAYED_SCREEN_WIDTH; ++x)
            count += shot.getPixel(static_cast<u32>(x), static_cast<u32>(y)) == colour ? 1 : 0;
    return count;
}

// Hides the dying actor and adds one to "deaths".
IVQActionHandler* dieList()
{
    CVQActionMakeSceneNodeInvisible* hide = new CVQActionMakeSceneNodeInvisible();
    hide->Change.ChangeType = EVC_MAKE_INVISIBLE;
    hide->Change.Node.CurrentNode = true;
    CVQActionSetOrChangeAVariable* count = new CVQActionSetOrChangeAVariable();
    count->Terms.VariableName = "deaths";
    count->Terms.Choice = EVO_ADD;
    count->Terms.Value = "1";
    return actiontest::makeActionList({hide, count});
}

CVQActionShoot* shot(s32 bulletType, s32 damage)
{
    CVQActionShoot* shoot = new CVQActionShoot();
    shoot->BulletType = bulletType;
    shoot->setDamage(damage);
    shoot->BulletNodeId = BULLET_ID;
    shoot->BulletSpeed = 0.5f;
    return shoot;
}

class GameDocument : public SceneDocumentTest
{
protected:
    GameDocument() : SceneDocumentTest(PLAYED_BACKGROUND) {}

    // A box of the colour at the position, not part of the world, named.
    CQueltMeshSceneNode* addBox(const char* name, const core::vector3df& position, f32 half, video::SColor colour,
                                s32 id = -1)
    {
        CQueltMeshSceneNode* node = addMesh(box(half, colour), id);
        node->setName(name);
        node->setPosition(position);
        node->setCollisionEnabled(false);
        return node;
    }

    // A path of two points, named.
    void addPath(const char* name, s32 id, const core::vector3df& from, const core::vector3df& to)
    {
        CQueltPathSceneNode* path = new CQueltPathSceneNode(Manager->getRootSceneNode(), Manager, id, core::vector3df());
        path->setName(name);
        path->getPoints().clear();
        path->getPoints().push_back(from);
        path->getPoints().push_back(to);
        path->drop();
    }

    // An actor walking the path, attacking the other team with the shot, dying by the die list.
    Actor* addFighter(scene::ISceneNode* node, const char* team, const char* enemy, s32 path, CVQActionShoot* shoot)
    {
        Actor* actor = new Actor(Manager);
        actor->Mode = scene::EAM_FOLLOW_PATH;
        actor->PathToFollow = path;
        actor->Tags = team;
        actor->AttacksActorsWithTags = enemy;
        actor->PatrolWaitTimeMs = 0;
        IVQActionHandler* list = actiontest::makeActionList({shoot});
        actor->setActionList(Actor::EAL_ON_ATTACK, list);
        list->drop();
        list = dieList();
        actor->setActionList(Actor::EAL_ON_DIE, list);
        list->drop();
        node->addAnimator(actor);
        actor->drop();
        return actor;
    }

    // A passive actor, the player's own kind.
    void addTarget(scene::ISceneNode* node)
    {
        Actor* actor = new Actor(Manager);
        actor->Mode = scene::EAM_PLAYER;
        node->addAnimator(actor);
        actor->drop();
    }
};

TEST_F(GameDocument, RedAndBlueMeetFightAndTheLoserIsHiddenWhileAKeyShootsTheNearerActor)
{
    CQueltCameraSceneNode* eye = addCamera(1, core::vector3df(0, 20, -150), core::vector3df(0, 20, 0));
    scene::ISceneNodeAnimator* look = createBehaviorAnimator(104, Manager, nullptr, nullptr);
    eye->addAnimator(look);
    look->drop();
    auto* trigger = static_cast<scene::CQueltAnimatorOnKeyPress*>(createBehaviorAnimator(112, Manager, nullptr, nullptr));
    trigger->setKey('F');
    IVQActionHandler* fire = actiontest::makeActionList({shot(CVQActionShoot::EBT_DIRECT_HIT, 10)});
    trigger->setAction(fire);
    fire->drop();
    eye->addAnimator(trigger);
    trigger->drop();

    addPath("redPath", 11, core::vector3df(-60, 60, 100), core::vector3df(-40, 60, 100));
    addPath("bluePath", 12, core::vector3df(60, 60, 100), core::vector3df(40, 60, 100));
    addFighter(addBox("red", core::vector3df(-150, 60, 100), 15, PLAYED_RED), "red", "blue", 11,
               shot(CVQActionShoot::EBT_SCENE_NODE_CLONE, 40));
    addFighter(addBox("blue", core::vector3df(150, 60, 100), 15, PLAYED_BLUE), "blue", "red", 12,
               shot(CVQActionShoot::EBT_DIRECT_HIT, 10));
    addBox("bullet", core::vector3df(0, -500, 0), 2, YELLOW, BULLET_ID)->setVisible(false);
    addTarget(addBox("near", core::vector3df(0, 20, -50), 3, GREEN));
    addTarget(addBox("far", core::vector3df(0, 20, 50), 10, GREEN));

    bool bulletFlew = false;
    play(publishDocument(writeDocument("Fight", "fight.qelt")),
         [&](CPlayer& player, video::IImage& shot) {
             scene::ISceneManager* manager = player.getCurrentSceneManager();
             EXPECT_FALSE(manager->getSceneNodeFromName("blue")->isVisible());
             EXPECT_TRUE(manager->getSceneNodeFromName("red")->isVisible());
             EXPECT_EQ(0u, countPixels(shot, PLAYED_BLUE));
             EXPECT_GT(countPixels(shot, PLAYED_RED), 10u);
             IVQVariable* deaths = player.getVariable("deaths", false);
             ASSERT_NE(nullptr, deaths);
             EXPECT_EQ(1, deaths->getInt());
             EXPECT_TRUE(bulletFlew);
             deaths->drop();
             IVQVariable* red = player.getVariable("#red.health", false);
             EXPECT_LT(red->getInt(), 100) << "blue hit back";
             EXPECT_GT(red->getInt(), 0);
             red->drop();
             for (const char* name : {"#near.health", "#far.health"}) {
                 IVQVariable* health = player.getVariable(name, false);
                 EXPECT_EQ(name[1] == 'n' ? 90 : 100, health->getInt()) << name;
                 health->drop();
             }
             for (const char* name : {"red", "blue"}) {
                 const core::vector3df facing = manager->getSceneNodeFromName(name)->getRotation();
                 EXPECT_NEAR(90.f, std::fabs(facing.Y), 1.f) << name << " turned to face the other";
             }
         },
         GAME_FRAMES, [&](CPlayer& player, u32 frame) {
             if (frame == 20)
                 postKey(player, SDLK_f, SDL_SCANCODE_F, true);
             if (frame == 22)
                 postKey(player, SDLK_f, SDL_SCANCODE_F, false);
             for (scene::ISceneNode* node : player.getCurrentSceneManager()->getRootSceneNode()->getChildren())
                 bulletFlew = bulletFlew || node->getAnimatorOfType(scene::EBT_FLY_STRAIGHT) != nullptr;
         });
}

} // namespace
