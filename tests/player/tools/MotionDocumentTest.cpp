// A published document whose timer clones a hidden template, played headless in a copy of
// runvale: the template shows two texture frames in turn and follows a path; each copy is
// shown and deleted again soon after, so the middle of the view shows the frames and the
// background by turns.
#include "tests/player/tools/sceneDocument.h"

#include <set>

#include "engine/scene/ISceneManager.h"
#include "player/actions/CVQActionCloneSceneNode.h"
#include "player/actions/CVQActionDeleteSceneNode.h"
#include "player/actions/CVQActionHandler.h"
#include "player/behaviours/CQueltAnimatorAnimateTextures.h"
#include "player/behaviours/CQueltAnimatorFollowPath.h"
#include "player/behaviours/CQueltAnimatorTimer.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourFactory.h"
#include "player/nodes/CQueltPathSceneNode.h"

using namespace tarn;
using namespace tarn::playertest;

namespace {

const s32 TEMPLATE_ID = 30;
const u32 MOTION_FRAMES = 120;

// A binary PPM of one colour, 2 x 2.
std::vector<u8> plainImage(video::SColor colour)
{
    const std::string header = "P6\n2 2\n255\n";
    std::vector<u8> bytes(header.begin(), header.end());
    for (u32 i = 0; i < 4; ++i)
        for (u32 channel : {colour.getRed(), colour.getGreen(), colour.getBlue()})
            bytes.push_back(static_cast<u8>(channel));
    return bytes;
}

class MotionDocument : public SceneDocumentTest
{
protected:
    MotionDocument() : SceneDocumentTest(PLAYED_BACKGROUND)
    {
        Files["#red.ppm"] = plainImage(PLAYED_RED);
        Files["#blue.ppm"] = plainImage(PLAYED_BLUE);
    }

    // A camera 100 units before the origin; a path along x from -2 to 2; the hidden
    // template, a 40 x 40 square at the origin showing red and blue for 50 ms each and
    // following the path in a second.
    void buildScene()
    {
        scene::ISceneNode* root = Manager->getRootSceneNode();
        addTimer(addCamera(1, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0)));

        auto* path = new CQueltPathSceneNode(root, Manager, 2, core::vector3df(0, 0, 0));
        path->setName("track");
        path->getPoints()[0].set(-2, 0, 0);
        path->getPoints()[1].set(0, 0, 0);
        path->getPoints()[2].set(2, 0, 0);
        path->drop();

        CQueltMeshSceneNode* square = addMesh(quad(core::vector3df(-20, -20, 0), core::vector3df(-20, 20, 0),
                                                   core::vector3df(20, 20, 0), core::vector3df(20, -20, 0), 0xFFFFFFFF),
                                              TEMPLATE_ID);
        square->setName("template");
        square->setVisible(false);
        auto* textures = static_cast<scene::CQueltAnimatorAnimateTextures*>(
            attach(square, createBehaviorAnimator(scene::EBT_ANIMATE_TEXTURES, Manager, nullptr, nullptr)));
        textures->ChangeWhichMaterial = scene::ETCT_ALL_MATERIALS;
        textures->TimePerFrame = 50;
        textures->addTexture(Driver->addTexture(core::dimension2d<s32>(2, 2), "#red.ppm"));
        textures->addTexture(Driver->addTexture(core::dimension2d<s32>(2, 2), "#blue.ppm"));
        auto* follow = static_cast<scene::CQueltAnimatorFollowPath*>(
            attach(square, createBehaviorAnimator(scene::EBT_FOLLOW_PATH, Manager, nullptr, nullptr)));
        follow->PathToFollow = "track";
        follow->TimeNeeded = 1000;
    }

    // Every 200 ms the template is cloned, and each copy is deleted 100 ms later.
    void addTimer(scene::ISceneNode* node)
    {
        auto* deletion = new CVQActionDeleteSceneNode();
        deletion->Node.CurrentNode = true;
        deletion->TimeUntilDeletion = 100;
        CVQActionHandler* nested = listOf(deletion);
        auto* clone = new CVQActionCloneSceneNode();
        clone->Node.Id = TEMPLATE_ID;
        clone->setActionList(nested);
        nested->drop();
        CVQActionHandler* list = listOf(clone);
        auto* timer = static_cast<scene::CQueltAnimatorTimer*>(
            attach(node, createBehaviorAnimator(scene::EBT_TIMER, Manager, nullptr, nullptr)));
        timer->setInterval(200);
        timer->setAction(list);
        list->drop();
    }

    static CVQActionHandler* listOf(IVQAction* action)
    {
        CVQActionHandler* list = new CVQActionHandler(nullptr, nullptr);
        list->addAction(action);
        action->drop();
        return list;
    }

    static scene::ISceneNodeAnimator* attach(scene::ISceneNode* node, scene::ISceneNodeAnimator* behaviour)
    {
        node->addAnimator(behaviour);
        behaviour->drop();
        return behaviour;
    }

    std::string writeDocument()
    {
        buildScene();
        return SceneDocumentTest::writeDocument("Motion", "motion.qelt");
    }
};

// The shown copies of the template (the template itself stays hidden).
std::vector<scene::ISceneNode*> shownCopies(scene::ISceneManager* manager)
{
    std::vector<scene::ISceneNode*> copies;
    for (scene::ISceneNode* node : manager->getRootSceneNode()->getChildren())
        if (node->isVisible() && std::string(node->getName()) == "template")
            copies.push_back(node);
    return copies;
}

TEST_F(MotionDocument, ClonedCopiesComeAndGoShowingTheFramesAlongThePath)
{
    std::set<u32> centreColours;
    std::set<s32> copyIds;
    std::set<f32> copyXs;
    u32 framesWithCopies = 0;
    play(publishDocument(writeDocument()),
         [&](CPlayer& player, video::IImage&) {
             EXPECT_FALSE(player.getCurrentSceneManager()->getSceneNodeFromId(TEMPLATE_ID)->isVisible());
             EXPECT_GE(copyIds.size(), 5u) << "a copy every 200 ms";
             EXPECT_GT(framesWithCopies, 20u);
             EXPECT_LT(framesWithCopies, MOTION_FRAMES - 20) << "each copy goes after 100 ms";
             EXPECT_GE(copyXs.size(), 3u) << "the copies follow the path";
             EXPECT_EQ((std::set<u32>{PLAYED_BACKGROUND.color, PLAYED_RED.color, PLAYED_BLUE.color}), centreColours);
         },
         MOTION_FRAMES, [&](CPlayer& player, u32) {
             const std::vector<scene::ISceneNode*> copies = shownCopies(player.getCurrentSceneManager());
             framesWithCopies += copies.empty() ? 0 : 1;
             for (scene::ISceneNode* copy : copies) {
                 copyIds.insert(copy->getID());
                 copyXs.insert(copy->getPosition().X);
                 EXPECT_NEAR(0.f, copy->getPosition().Y, 2.f);
             }
             // The last frame shown, whatever the state of this one.
             video::IImage* shot = player.getDevice()->getVideoDriver()->createScreenShot();
             centreColours.insert(shot->getPixel(PLAYED_SCREEN_WIDTH / 2, PLAYED_SCREEN_HEIGHT / 2).color);
             shot->drop();
         });
}

} // namespace
