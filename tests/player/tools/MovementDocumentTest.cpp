// Published levels with the camera and movement behaviours, played headless in a copy of
// runvale under posted keys: a colliding first-person camera walks up to a wall, sees it fill
// the view, jumps and lands; a third-person camera trails a character walking on a floor.
#include "tests/player/tools/sceneDocument.h"

#include <algorithm>

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "player/behaviours/behaviourFactory.h"

using namespace tarn;
using namespace tarn::playertest;

namespace {

const video::SColor FLOOR_COLOUR(0xFF808080);
const video::SColor WALL_COLOUR(0xFFFF0000);
const f32 WALL_Z = 100.f;
const s32 HERO_ID = 20;

class MovementDocument : public SceneDocumentTest
{
protected:
    MovementDocument() : SceneDocumentTest(PLAYED_BACKGROUND)
    {
        addMesh(quad(core::vector3df(-500, 0, -500), core::vector3df(-500, 0, 500), core::vector3df(500, 0, 500),
                     core::vector3df(500, 0, -500), FLOOR_COLOUR));
    }

    // The factory's behaviour on the node, with one attribute changed.
    void addBehaviour(scene::ISceneNode* node, s32 type, const char* attribute = nullptr, const char* value = "")
    {
        scene::ISceneNodeAnimator* behaviour = createBehaviorAnimator(type, Manager, nullptr, nullptr);
        if (attribute) {
            io::IAttributes* attributes = FileSystem->createEmptyAttributes();
            behaviour->serializeAttributes(attributes);
            attributes->setAttribute(attribute, value);
            behaviour->deserializeAttributes(attributes);
            attributes->drop();
        }
        node->addAnimator(behaviour);
        behaviour->drop();
    }

    std::string writeDocument() { return SceneDocumentTest::writeDocument("Movement", "movement.qelt"); }
};

TEST_F(MovementDocument, ACollidingFirstPersonCameraStopsBeforeTheWallThenJumpsAndLands)
{
    addMesh(quad(core::vector3df(-500, 0, WALL_Z), core::vector3df(-500, 200, WALL_Z), core::vector3df(500, 200, WALL_Z),
                 core::vector3df(500, 0, WALL_Z), WALL_COLOUR));
    CQueltCameraSceneNode* eye = addCamera(1, core::vector3df(0, 15, 0), core::vector3df(0, 15, 10));
    addBehaviour(eye, 104, "LookOnlyWhenMouseDown", "true");
    addBehaviour(eye, 103);

    core::vector3df atWall;
    f32 highest = 0.f;
    play(publishDocument(writeDocument()),
         [&](CPlayer& player, video::IImage& shot) {
             EXPECT_NEAR(WALL_Z - 6.f, atWall.Z, 0.5f) << "the ellipsoid's radius before the wall";
             EXPECT_EQ(WALL_COLOUR, shot.getPixel(PLAYED_SCREEN_WIDTH / 2, PLAYED_SCREEN_HEIGHT / 2));
             EXPECT_GT(highest, 20.f) << "jumped";
             EXPECT_NEAR(15.f, player.getCurrentSceneManager()->getActiveCamera()->getPosition().Y, 0.5f) << "landed";
         },
         240, [&](CPlayer& player, u32 frame) {
             const core::vector3df position = player.getCurrentSceneManager()->getActiveCamera()->getPosition();
             if (frame == 1)
                 postKey(player, SDLK_UP, SDL_SCANCODE_UP, true);
             if (frame == 100) {
                 atWall = position;
                 postKey(player, SDLK_UP, SDL_SCANCODE_UP, false);
                 postKey(player, SDLK_SPACE, SDL_SCANCODE_SPACE, true);
             }
             if (frame == 102)
                 postKey(player, SDLK_SPACE, SDL_SCANCODE_SPACE, false);
             highest = std::max(highest, position.Y);
         });
}

TEST_F(MovementDocument, AThirdPersonCameraTrailsTheWalkingCharacter)
{
    CQueltMeshSceneNode* hero = addMesh(quad(core::vector3df(-3, 0, 0), core::vector3df(-3, 10, 0),
                                             core::vector3df(3, 10, 0), core::vector3df(3, 0, 0), WALL_COLOUR),
                                        HERO_ID);
    hero->setPosition(core::vector3df(0, 15, 0));
    hero->setCollisionEnabled(false);
    addBehaviour(hero, 115);
    addBehaviour(hero, 103);
    CQueltCameraSceneNode* follower = addCamera(2, core::vector3df(0, 30, -50), core::vector3df(0, 15, 0));
    addBehaviour(follower, 114, "Object to Follow", "20");

    f32 heroAtStart = 0.f;
    f32 cameraAtStart = 0.f;
    play(publishDocument(writeDocument()),
         [&](CPlayer& player, video::IImage&) {
             scene::ISceneManager* manager = player.getCurrentSceneManager();
             const core::vector3df walked = manager->getSceneNodeFromId(HERO_ID)->getPosition();
             const core::vector3df camera = manager->getActiveCamera()->getPosition();
             EXPECT_GT(walked.Z, 80.f) << "walked 0.1 per ms";
             EXPECT_LT(camera.Z, walked.Z) << "behind";
             // The smoothing lets the camera fall behind until sqrt(lag) * 15 matches the pace.
             EXPECT_GT(camera.Z - cameraAtStart, (walked.Z - heroAtStart) / 2.f) << "kept up";
             EXPECT_EQ(walked, manager->getActiveCamera()->getTarget() - core::vector3df(0, 5, 0));
         },
         60, [&](CPlayer& player, u32 frame) {
             if (frame == 1) {
                 scene::ISceneManager* manager = player.getCurrentSceneManager();
                 cameraAtStart = manager->getActiveCamera()->getPosition().Z;
                 heroAtStart = manager->getSceneNodeFromId(HERO_ID)->getPosition().Z;
                 postKey(player, SDLK_w, SDL_SCANCODE_W, true);
             }
         });
}

} // namespace
