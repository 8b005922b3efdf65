// The natives through which scripts steer the player: drawing only from the per-frame
// handler, scene switches within the running script, cameras, positions, collisions,
// clones, variables and printing.
#include "tests/player/shell/playerTestSupport.h"

#include "engine/core/CAllocationOwner.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/io/CAttributes.h"
#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/meshes/CGeometryCreator.h"
#include "engine/scene/ITriangleSelector.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"
#include "player/actions/CVQActionCloneSceneNode.h"
#include "player/actions/CVQActionSetOrChangeAVariable.h"
#include "player/actions/CVQActionSetOverlayText.h"
#include "player/actions/CVQActionShoot.h"
#include "player/behaviours/CQueltAnimatorOnClick.h"
#include "player/behaviours/CQueltAnimatorOnKeyPress.h"
#include "player/document/CQueltDocument.h"
#include "player/document/CQueltScene.h"
#include "player/document/IVQVariable.h"
#include "player/memory/CDocumentMemory.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
#include "player/nodes/CQueltBillboardSceneNode.h"
#include "player/nodes/CQueltLightSceneNode.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/nodes/CQueltParticleSystemSceneNode.h"
#include "player/nodes/CQueltPathSceneNode.h"
#include "player/nodes/CQueltSkyBoxSceneNode.h"
#include "player/script/CNativeArguments.h"
#include "player/script/CScriptContext.h"
#include "player/script/CSpidermonkeyScriptEngine.h"
#include "player/script/IScriptEngine.h"
#include "tests/engine/scene/skinnedMeshTestSupport.h"
#include "tests/player/document/sceneDocumentBytes.h"
#include "tests/player/document/sceneTestNodes.h"

#include <js/GCAPI.h>

#include <filesystem>
#include <functional>
#include <malloc.h>
#include <memory>
#include <set>
#include <sstream>

using namespace tarn;
using namespace tarn::playertest;
using doctest::ByteBuilder;
using doctest::cameraNode;
using doctest::wallNode;

namespace {

// "room" (a wall and an active camera) starts; "hall" has neither.
doctest::Bytes twoScenes()
{
    ByteBuilder content;
    ByteBuilder roomNodes;
    roomNodes.bytes(wallNode("wall").Data).bytes(cameraNode("cam", true).Data);
    content.bytes(doctest::scene3D("room", 0xFF000011, doctest::rootNode(roomNodes)).Data);
    content.bytes(doctest::scene3D("hall", 0xFF000022, doctest::rootNode(wallNode("pillar"))).Data);
    content.chunk(EDC_START_SCENE, ByteBuilder().s32le(0));
    return doctest::documentBytes(content);
}

class PlayerNatives : public PlayerTest
{
protected:
    // With sound, on the player's own sound engine.
    void start(bool debug = false, bool withSound = false)
    {
        const doctest::Bytes document = twoScenes();
        useProgram(publish(makeDefaultPublishSettings(), std::string(document.begin(), document.end())));
        SPlayerFactories factories = Factory.factories();
        factories.CreationTable = &doctest::TEST_CREATION_TABLE;
        factories.CreateScriptEngine = SPlayerFactories().CreateScriptEngine;
        if (withSound)
            factories.CreateSoundEngine = SPlayerFactories().CreateSoundEngine;
        // One player at a time, as one opens the sound output.
        Player.reset();
        Player.reset(new CPlayer(debug, false, nullptr, factories));
    }

    bool run(const std::string& code) { return Player->getScriptEngine()->executeCode(code.c_str()); }
    bool holds(const std::string& expression)
    {
        return run("if (!(" + expression + ")) throw new Error('does not hold');");
    }
    std::vector<SRectangle>& rectangles() { return Factory.Created->Driver->Rectangles; }
    // An overlay named "overlay" in the current scene that draws its text.
    CQuelt2DOverlayNode* addTextOverlay()
    {
        scene::ISceneManager* room = Player->getCurrentSceneManager();
        CQuelt2DOverlayNode* overlay = new CQuelt2DOverlayNode(
            room->getRootSceneNode(), room, -1, Player->getDevice()->getGUIEnvironment(), nullptr, core::vector3df());
        overlay->setName("overlay");
        overlay->drop();
        io::CAttributes attributes;
        overlay->serializeAttributes(&attributes);
        attributes.setAttribute("Draw Text", true);
        overlay->deserializeAttributes(&attributes);
        return overlay;
    }
    void runFrames(u32 count)
    {
        Factory.Created->TurnsLeft = count;
        Player->run();
    }

    std::unique_ptr<CPlayer> Player;
};

TEST_F(PlayerNatives, OnlyThePerFrameHandlerDraws)
{
    start();
    ASSERT_TRUE(run("function frame() { vqbDrawColoredRectangle(-16711936, 1, 2, 30, 40); }"
                    "function key(k) { vqbDrawColoredRectangle(-16711936, 0, 0, 9, 9); }"
                    "vqbRegisterOnFrameEvent('frame'); vqbRegisterKeyDownEvent('key');"
                    "vqbDrawColoredRectangle(-16711936, 0, 0, 9, 9);"));
    Player->OnEvent(keyEvent(KEY_KEY_A, true));
    EXPECT_TRUE(rectangles().empty()) << "neither the script's top level nor a key handler draws";

    Factory.Created->Driver->Frames.clear();
    runFrames(3);
    ASSERT_FALSE(rectangles().empty());
    EXPECT_EQ(rectangles().size(), Factory.Created->Driver->Frames.size()) << "one rectangle a frame";
    EXPECT_EQ(rectangles()[0].Color.color, 0xFF00FF00u);
    EXPECT_EQ(rectangles()[0].Area, core::rect<s32>(1, 2, 30, 40));

    ASSERT_TRUE(run("vqbRegisterOnFrameEvent('');"));
    const size_t drawn = rectangles().size();
    runFrames(3);
    EXPECT_EQ(rectangles().size(), drawn) << "the empty name stops the per-frame calls";
}

TEST_F(PlayerNatives, SwitchingActsWithinTheRunningScript)
{
    start(true);
    EXPECT_TRUE(holds("vqbGetSceneNodeFromName('wall') !== undefined"));
    EXPECT_TRUE(holds("(function() { vqbSwitchToScene('hall'); return vqbGetSceneNodeFromName('pillar'); })()"
                      " !== undefined"));
    EXPECT_EQ(Player->getCurrentSceneManager(), Player->getDocument()->getScene(1)->getSceneManager());
    ASSERT_TRUE(run("vqbSwitchToScene('nowhere');"));
    gui::IGUIListBox* console = Player->getDebugConsole();
    EXPECT_STREQ(console->getListItem(console->getItemCount() - 1), L"The scene does not exist: nowhere");
    ASSERT_TRUE(run("print('hello'); print();"));
    EXPECT_STREQ(console->getListItem(console->getItemCount() - 2), L"hello");
    EXPECT_STREQ(console->getListItem(console->getItemCount() - 1), L"");
}

TEST_F(PlayerNatives, VariablesTakeTheKindOfTheScriptValue)
{
    start();
    ASSERT_TRUE(run("vqbSetVelquardVariable('count', 3); vqbSetVelquardVariable('flag', true);"));
    IVQVariable* count = Player->getVariable("count", false);
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isFloat());
    count->drop();
    EXPECT_TRUE(holds("vqbGetVelquardVariable('count') === 3"));
    EXPECT_TRUE(holds("vqbGetVelquardVariable('flag') === 'true'"));
    EXPECT_TRUE(holds("vqbGetVelquardVariable('missing') === 0"));
    EXPECT_EQ(Player->getVariable("missing", false), nullptr) << "reading creates nothing";
}

// Variables that scripts make count with their names and values towards what natives hold:
// of 840,000 of 4 KB, those past the bound are refused as a script error, logged once (all
// but the last 4 MB of the bound are taken here, to keep the test short); a value overwritten
// gives its room back. Copies of nodes count until they are removed.
TEST_F(PlayerNatives, WhatScriptsMakeThroughNativesStaysWithinTheBound)
{
    start(true);
    gui::IGUIListBox* console = Player->getDebugConsole();
    CDocumentMemory& holdings = Player->getScriptEngine()->getDocumentMemory();
    holdings.addMeasured(static_cast<s64>(holdings.bound() - holdings.held() - (4u << 20)));
    ASSERT_TRUE(run("var text = new Array(4097).join('x'), made = 0;"
                    "function fill() { for (; made < 840000; ++made) vqbSetVelquardVariable('v' + made, text); }"));
    const u32 lines = console->getItemCount();
    EXPECT_FALSE(run("fill();"));
    const u32 linesAfterRefusal = console->getItemCount();
    EXPECT_FALSE(run("fill();"));
    EXPECT_EQ(console->getItemCount(), linesAfterRefusal) << "the same refusal is logged once";
    EXPECT_TRUE(holds("made > 950 && made < 1024")) << "a variable counts its name, its value and about 128 bytes";
    EXPECT_LE(holdings.held(), holdings.bound());
    ASSERT_GT(linesAfterRefusal, lines);
    EXPECT_TRUE(consoleShows(
        *Player, "script:1:Error: vqbSetVelquardVariable: what natives hold for the scripts would pass 64 MB"));
    EXPECT_TRUE(holds("vqbGetVelquardVariable('v' + made) === 0"));

    EXPECT_TRUE(run("vqbSetVelquardVariable('v0', 1); vqbSetVelquardVariable('v1', 'short');"
                    "vqbSetVelquardVariable('new', text);"))
        << "overwritten values give their room back";
    EXPECT_TRUE(holds("vqbGetVelquardVariable('new') === text"));

    ASSERT_TRUE(run("var copies = [], wall = vqbGetSceneNodeFromName('wall');"
                    "function copy() { try { for (;;) copies.push(vqbCloneSceneNode(wall)); } catch (e) {}"
                    "    return copies.length; }"));
    EXPECT_TRUE(holds("copy() > 0"));
    EXPECT_TRUE(holds("copies.length < 16"));
    EXPECT_TRUE(holds("(function() { var n = copies.length;"
                      "    copies.forEach(function(c) { vqbRemoveSceneNode(c); }); copies = [];"
                      "    return copy() === n; })()"))
        << "removed copies give their room back";
}

// Copies of a node with a click behaviour, made and removed 20 a frame, give everything back:
// the account stands where it stood after the first frames.
TEST_F(PlayerNatives, CopiesMadeAndRemovedEveryFrameLeaveTheAccountWhereItWas)
{
    start();
    scene::ISceneManager* room = Player->getCurrentSceneManager();
    scene::ISceneNode* wall = room->getSceneNodeFromName("wall");
    scene::ISceneNodeAnimator* click = new scene::CQueltAnimatorOnClick(room, wall);
    wall->addAnimator(click);
    click->drop();
    ASSERT_TRUE(run("var wall = vqbGetSceneNodeFromName('wall'), made = 0;"
                    "function churn() {"
                    "    for (var i = 0; i < 20; ++i, ++made) vqbRemoveSceneNode(vqbCloneSceneNode(wall)); }"
                    "vqbRegisterOnFrameEvent('churn');"));
    const CDocumentMemory& memory = Player->getScriptEngine()->getDocumentMemory();
    Factory.Created->OnTurn = [] { testClock() += 20; };
    runFrames(5);
    const u64 settled = memory.held();
    runFrames(100);
    EXPECT_EQ(memory.held(), settled) << "2,000 copies later";
    EXPECT_TRUE(holds("made == 2100"));
    EXPECT_EQ(room->getRootSceneNode()->getChildren().size(), 2u);
}

// A copy refused at the bound, a script's or one that a copy's behaviour makes (also a bullet it
// shoots), changes nothing, also 50 in a row: neither the account nor the parent's children,
// whose storage a copy joining them would grow, whether it is full or has room. A copy's
// behaviour that receives events takes an entry in the scene's list of receivers, whose growth
// counts for the document too: once the frame has let the refused copies' behaviours go, the
// account stands where it stood. With room, a copy joins its parent at the end and its behaviour
// receives events.
TEST_F(PlayerNatives, CopiesRefusedAtTheBoundLeaveTheAccountAndTheScenesListsAsTheyWere)
{
    start();
    scene::ISceneManager* room = Player->getCurrentSceneManager();
    scene::ISceneNode* root = room->getRootSceneNode();
    scene::ISceneNode* wall = room->getSceneNodeFromName("wall");
    ASSERT_TRUE(run("var wall = vqbGetSceneNodeFromName('wall'), refused = 0;"
                    "function tryCopies(n) { refused = 0;"
                    "    for (var i = 0; i < n; ++i) try { vqbCloneSceneNode(wall); } catch (e) { ++refused; } }"));
    const auto children = [root] {
        std::vector<scene::ISceneNode*> listed;
        for (scene::ISceneNode* child : root->getChildren())
            listed.push_back(child);
        return listed;
    };
    CDocumentMemory& memory = Player->getScriptEngine()->getDocumentMemory();
    const s64 filler = static_cast<s64>(memory.bound() - memory.held());
    memory.addMeasured(filler);
    const u64 atBound = memory.held();
    CVQActionCloneSceneNode* cloning = new CVQActionCloneSceneNode();
    cloning->Node.CurrentNode = true;
    // A copy's behaviour that shoots the wall's copies as bullets.
    wall->setID(7);
    CVQActionShoot* shooting = new CVQActionShoot();
    shooting->BulletType = CVQActionShoot::EBT_SCENE_NODE_CLONE;
    shooting->BulletNodeId = 7;
    shooting->ShooterNodeId = 7;
    // Two to five children: their storage is full at some of these and has room at others.
    for (u32 extra = 0; extra < 4; ++extra) {
        if (extra > 0)
            room->addEmptySceneNode();
        const std::vector<scene::ISceneNode*> before = children();
        ASSERT_TRUE(run("tryCopies(50);"));
        EXPECT_TRUE(holds("refused == 50")) << before.size() << " children";
        {
            const core::CAllocationOwner owner(memory.account());
            for (u32 i = 0; i < 50; ++i) {
                cloning->execute(wall, room);
                shooting->execute(wall, room);
            }
        }
        EXPECT_EQ(memory.held(), atBound) << before.size() << " children";
        EXPECT_EQ(children(), before);
    }
    cloning->drop();
    shooting->drop();

    scene::ISceneNodeAnimator* key = new scene::CQueltAnimatorOnKeyPress(room, wall);
    wall->addAnimator(key);
    key->drop();
    room->addEmptySceneNode();
    ASSERT_TRUE(run("tryCopies(50);"));
    EXPECT_TRUE(holds("refused == 50"));
    runFrames(1);
    EXPECT_EQ(memory.held(), atBound) << "the copies' behaviours were let go";

    memory.addMeasured(-filler);
    const std::vector<scene::ISceneNode*> before = children();
    ASSERT_TRUE(run("vqbCloneSceneNode(wall);"));
    std::vector<scene::ISceneNode*> after = children();
    ASSERT_EQ(after.size(), before.size() + 1);
    scene::ISceneNode* copy = after.back();
    after.pop_back();
    EXPECT_EQ(after, before);
    EXPECT_STREQ(copy->getName(), "wall");
    EXPECT_EQ((*copy->getAnimators().begin())->getReferenceCount(), 2) << "the scene holds it to send it events";
}

// The table of the nodes that live is the process's: copies (or bullets) whose making grows it
// leave nothing of it in the account once they are gone, also before a later node shrinks it.
TEST_F(PlayerNatives, CopiesThatGrowTheTableOfLiveNodesLeaveNothingOfItBehind)
{
    start();
    scene::ISceneManager* room = Player->getCurrentSceneManager();
    scene::ISceneNode* holder = room->addEmptySceneNode();
    room->addEmptySceneNode(holder)->setName("piece");
    const CDocumentMemory& memory = Player->getScriptEngine()->getDocumentMemory();
    ASSERT_TRUE(run("var piece = vqbGetSceneNodeFromName('piece');"));
    const u64 before = memory.held();
    ASSERT_TRUE(run("for (var i = 0; i < 3000; ++i) vqbCloneSceneNode(piece);"));
    EXPECT_GT(memory.held(), before + 3000 * 100);
    holder->remove();
    EXPECT_EQ(memory.held(), before);
}

// The scene's pass lists are its own, kept from frame to frame: a frame that registers more
// copies than they held before leaves the account where it stood, also at the bound.
TEST_F(PlayerNatives, AFrameThatGrowsThePassListsLeavesTheAccountWhereItStood)
{
    start();
    ASSERT_TRUE(run("var wall = vqbGetSceneNodeFromName('wall');"
                    "for (var i = 0; i < 3000; ++i) vqbCloneSceneNode(wall);"));
    CDocumentMemory& memory = Player->getScriptEngine()->getDocumentMemory();
    memory.addMeasured(static_cast<s64>(memory.bound() - memory.held()));
    const u64 atBound = memory.held();
    memory.takePeak();
    runFrames(2);
    EXPECT_EQ(memory.takePeak(), atBound);
    EXPECT_EQ(memory.held(), atBound);
}

// A copy of a particle system makes its particles in the frames after the call: they count
// for the document, and a copy whose document has no room for them makes none, while the
// document's own node goes on.
TEST_F(PlayerNatives, ParticlesOfACopyCountAndStopAtTheBound)
{
    start();
    scene::ISceneManager* room = Player->getCurrentSceneManager();
    CQueltParticleSystemSceneNode* fountain =
        new CQueltParticleSystemSceneNode(nullptr, room->getRootSceneNode(), room, -1, core::vector3df(0, 0, 5));
    fountain->setName("fountain");
    fountain->drop();
    Factory.Created->OnTurn = [] { testClock() += 50; };
    ASSERT_TRUE(run("function spray() { var copy = vqbCloneSceneNode(vqbGetSceneNodeFromName('fountain'));"
                    "    vqbSetSceneNodeProperty(copy, 'MaxParticles', 16250);"
                    "    vqbSetSceneNodeProperty(copy, 'MinParticlesPerSecond', 1000);"
                    "    vqbSetSceneNodeProperty(copy, 'MaxParticlesPerSecond', 1000); }"));
    const auto copies = [room, fountain] {
        std::vector<CQueltParticleSystemSceneNode*> found;
        for (scene::ISceneNode* node : room->getRootSceneNode()->getChildren())
            if (node != fountain)
                if (auto* particles = dynamic_cast<CQueltParticleSystemSceneNode*>(node))
                    found.push_back(particles);
        return found;
    };
    CDocumentMemory& memory = Player->getScriptEngine()->getDocumentMemory();
    const u64 before = memory.held();
    ASSERT_TRUE(run("spray();"));
    const u64 made = memory.held();
    runFrames(4);
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_FALSE(copies()[0]->getParticles().empty());
    EXPECT_GT(memory.held() - made, 16250u * sizeof(scene::SParticle)) << "their storage counts";
    EXPECT_LT(made - before, 64u << 10) << "the call itself keeps little";

    memory.addMeasured(static_cast<s64>(memory.bound() - memory.held() - (1u << 20)));
    ASSERT_TRUE(run("spray();"));
    const size_t ownParticles = fountain->getParticles().size();
    runFrames(4);
    ASSERT_EQ(copies().size(), 2u);
    EXPECT_TRUE(copies()[1]->getParticles().empty());
    EXPECT_FALSE(copies()[0]->getParticles().empty());
    EXPECT_LE(memory.held(), memory.bound());
    EXPECT_TRUE(ownParticles > 0 || !fountain->getParticles().empty()) << "the document's node goes on";
}

// What a copy's behaviours make after the copy was made (the click test's triangle selector,
// the triangles a pick lists and the steps of its walk, what their actions make) is made only
// while the document has room for it: at the bound the behaviour does without (no hit, no new
// copy, the overlay keeps its text, no variable), and once there is room it is made.
TEST_F(PlayerNatives, ACopysBehavioursMakeTheirWorkOnlyWithRoomForIt)
{
    start();
    scene::ISceneManager* room = Player->getCurrentSceneManager();
    CQuelt2DOverlayNode* overlay = new CQuelt2DOverlayNode(
        room->getRootSceneNode(), room, 77, Player->getDevice()->getGUIEnvironment(), nullptr, core::vector3df());
    overlay->drop();
    scene::IMesh* triangle = static_cast<scene::IMeshSceneNode*>(room->getSceneNodeFromName("wall"))->getMesh();
    CQueltMeshSceneNode* block = new CQueltMeshSceneNode(nullptr, triangle, room->getRootSceneNode(), room, -1);
    block->setName("block");
    block->drop();
    ASSERT_TRUE(run("vqbCloneSceneNode(vqbGetSceneNodeFromName('block'));"));
    scene::ISceneNode* copy = *room->getRootSceneNode()->getChildren().getLast();
    ASSERT_NE(copy, block);
    ASSERT_EQ(copy->getTriangleSelector(), nullptr);

    core::line3df ray(core::vector3df(0.2f, 0.2f, 10.f), core::vector3df(0.2f, 0.2f, -10.f));
    copy->getAbsoluteTransformation().transformVector(ray.start);
    copy->getAbsoluteTransformation().transformVector(ray.end);
    CVQActionCloneSceneNode* cloning = new CVQActionCloneSceneNode();
    cloning->Node.CurrentNode = true;
    CVQActionSetOverlayText* texting = new CVQActionSetOverlayText();
    texting->Overlay.Id = 77;
    texting->Text = "shown";
    CVQActionSetOrChangeAVariable* naming = new CVQActionSetOrChangeAVariable();
    naming->Terms.VariableName = "made";
    naming->Terms.Value = "shown";
    const auto nodes = [room] { return room->getRootSceneNode()->getChildren().size(); };
    // A pick among more triangles than the scene's collision scratch holds yet.
    scene::SMesh* ball = scene::createSphereMesh(5.f, 8, 8);
    scene::ITriangleSelector* ballSelector = room->createTriangleSelector(ball, block);
    // A walk through a tree of boxes queues its steps in the scene's scratch too.
    scene::ITriangleSelector* ballTree = room->createOctTreeTriangleSelector(ball, block);
    ball->drop();
    const core::line3df throughBall(core::vector3df(0.7f, 0.3f, 10.f), core::vector3df(0.7f, 0.3f, -10.f));
    const struct
    {
        const char* What;
        std::function<bool()> Done;
    } works[] = {
        {"the steps of a pick's walk",
         [&] {
             core::vector3df point;
             core::triangle3df hit;
             return room->getSceneCollisionManager()->getCollisionPoint(throughBall, ballTree, point, hit, false);
         }},
        {"the click test's selector",
         [&] {
             return scene::CQueltAnimatorOnClick::isNodeHitByRay(room, copy, ray, false, false, nullptr)
                 && copy->getTriangleSelector();
         }},
        {"the pick's triangles",
         [&] {
             core::vector3df point;
             core::triangle3df hit;
             return room->getSceneCollisionManager()->getCollisionPoint(throughBall, ballSelector, point, hit, false);
         }},
        {"a copy its action makes",
         [&] {
             const size_t before = nodes();
             cloning->execute(copy, room);
             return nodes() == before + 1;
         }},
        {"a text its action sets",
         [&] {
             texting->execute(copy, room);
             return overlay->getText() == "shown";
         }},
        {"a variable its action sets",
         [&] {
             naming->execute(copy, room);
             IVQVariable* made = Player->getVariable("made", false);
             const bool set = made && std::string(made->getString()) == "shown";
             if (made)
                 made->drop();
             return set;
         }},
    };

    CDocumentMemory& memory = Player->getScriptEngine()->getDocumentMemory();
    const s64 filler = static_cast<s64>(memory.bound() - memory.held());
    memory.addMeasured(filler);
    for (const auto& work : works) {
        // The frame's passes count what a copy's behaviours do for the copy's owner.
        const core::CAllocationOwner owner(copy->getAllocationOwner());
        EXPECT_FALSE(work.Done()) << work.What << " at the bound";
        EXPECT_LE(memory.held(), memory.bound()) << work.What;
    }
    memory.addMeasured(-filler);
    for (const auto& work : works) {
        const core::CAllocationOwner owner(copy->getAllocationOwner());
        EXPECT_TRUE(work.Done()) << work.What << " with room";
    }
    cloning->drop();
    texting->drop();
    naming->drop();
    ballSelector->drop();
    ballTree->drop();
}

// A line the console would keep past the bound is refused and not shown.
TEST_F(PlayerNatives, PrintPastTheBoundShowsNothing)
{
    start(true);
    gui::IGUIListBox* console = Player->getDebugConsole();
    CDocumentMemory& memory = Player->getScriptEngine()->getDocumentMemory();
    memory.addMeasured(static_cast<s64>(memory.bound() - memory.held() - (2u << 20)));
    ASSERT_TRUE(run("var line = new Array(1 << 20).join('x');"));
    const u32 lines = console->getItemCount();
    EXPECT_FALSE(run("print(line);"));
    ASSERT_GT(console->getItemCount(), lines);
    EXPECT_TRUE(consoleShows(*Player, "script:1:Error: print: what natives hold for the scripts would pass 64 MB"));
    size_t shown = 0;
    for (u32 i = lines; i < console->getItemCount(); ++i)
        shown += std::wcslen(console->getListItem(i));
    EXPECT_LT(shown, 1000u) << "the line is not shown, whole or wrapped";
    EXPECT_TRUE(run("print('short');"));
    EXPECT_TRUE(consoleShows(*Player, "short"));
}

// The text of the argument of the last call of capture.
std::string Captured;

s32 capture(IScriptEngine* engine)
{
    Captured = CNativeArguments(engine).text(0).c_str();
    return 0;
}

// The most the account held during a call, between the calls of these natives.
u64 PeakDuringCall = 0;

s32 startPeak(IScriptEngine* engine)
{
    engine->getDocumentMemory().takePeak();
    return 0;
}

s32 endPeak(IScriptEngine* engine)
{
    PeakDuringCall = engine->getDocumentMemory().takePeak();
    return 0;
}

// Every native call that makes copies (of texts on their way to a variable, a property, the
// console or a file; of nodes with their children, behaviours, text or particles) is refused an
// allocation that would take the account past the bound before it is made, and so are the
// copies and bullets that a copy's behaviours make in the scene's passes: the account never
// stands past the bound, whatever room is left, from none to 12 MB. A refused call fails with
// the bound's error and leaves the account, the scene, the variables and the file as they were:
// no copy, whole or half made. A copy made and removed again leaves the account as it was.
TEST_F(PlayerNatives, NothingTakesTheAccountPastTheBoundWhileItRuns)
{
    start(true);
    CQuelt2DOverlayNode* overlay = addTextOverlay();
    scene::ISceneManager* room = Player->getCurrentSceneManager();
    scene::ISceneNode* root = room->getRootSceneNode();
    scene::ISceneNode* wall = room->getSceneNodeFromName("wall");
    scene::ISceneNodeAnimator* click = new scene::CQueltAnimatorOnClick(room, wall);
    wall->addAnimator(click);
    click->drop();
    CQueltParticleSystemSceneNode* fountain =
        new CQueltParticleSystemSceneNode(nullptr, root, room, -1, core::vector3df(0, 0, 5));
    fountain->setName("fountain");
    fountain->drop();
    // Children of kinds that the other copies leave out.
    scene::ISceneNode* holder = room->addEmptySceneNode();
    holder->setName("holder");
    wall->clone(holder, room);
    room->getSceneNodeFromName("cam")->clone(holder, room);
    (new CQueltSkyBoxSceneNode(nullptr, holder, room, -1))->drop();
    (new CQueltBillboardSceneNode(nullptr, holder, room, -1, core::vector3df(), core::dimension2d<f32>(1, 1)))->drop();
    (new CQueltLightSceneNode(holder, room, -1, core::vector3df(), video::SColorf(1, 1, 1), 10))->drop();
    (new CQueltPathSceneNode(holder, room, -1, core::vector3df()))->drop();
    const u64 length = 1u << 20;
    const std::string written = Folder.file("written.txt");
    // The overlay's font is made with its first text.
    ASSERT_TRUE(run("var text = new Array(" + std::to_string(length + 1) + ").join('x'), error;"
                    "var wall = vqbGetSceneNodeFromName('wall'), overlay = vqbGetSceneNodeFromName('overlay');"
                    "var fountain = vqbGetSceneNodeFromName('fountain'), holder = vqbGetSceneNodeFromName('holder');"
                    "vqbSetSceneNodeProperty(overlay, 'Text', 'first');"));
    CDocumentMemory& memory = Player->getScriptEngine()->getDocumentMemory();
    Player->getScriptEngine()->registerFunction(startPeak, "startPeak");
    Player->getScriptEngine()->registerFunction(endPeak, "endPeak");
    Player->getScriptEngine()->registerFunction(capture, "capture");
    const auto call = [this](const std::string& code) {
        return [this, code] {
            EXPECT_TRUE(run("error = ''; startPeak(); try { " + code + "; } catch (e) { error = String(e); } endPeak();"));
        };
    };
    // A copy's behaviours: one copying the wall, one shooting its copies as bullets.
    wall->setID(7);
    CVQActionCloneSceneNode* cloning = new CVQActionCloneSceneNode();
    cloning->Node.CurrentNode = true;
    CVQActionShoot* shooting = new CVQActionShoot();
    shooting->BulletType = CVQActionShoot::EBT_SCENE_NODE_CLONE;
    shooting->BulletNodeId = 7;
    shooting->ShooterNodeId = 7;
    const auto pass = [&](IVQAction* action) {
        return [&, action] {
            const core::CAllocationOwner owner(memory.account());
            memory.takePeak();
            action->execute(wall, room);
            PeakDuringCall = memory.takePeak();
        };
    };
    const struct
    {
        std::string What;
        std::function<void()> Make;
        // Null for work of the scene's passes, which fails silently.
        const char* Native;
        // Copies of nodes, whose behaviours the frame after a refusal lets go.
        bool Copies;
    } cases[] = {
        {"a copy with a behaviour", call("vqbCloneSceneNode(wall)"), "vqbCloneSceneNode", true},
        {"a copy of an overlay", call("vqbCloneSceneNode(overlay)"), "vqbCloneSceneNode", true},
        {"a copy of particles", call("vqbCloneSceneNode(fountain)"), "vqbCloneSceneNode", true},
        {"a copy with children", call("vqbCloneSceneNode(holder)"), "vqbCloneSceneNode", true},
        {"a behaviour's copy", pass(cloning), nullptr, true},
        {"a bullet", pass(shooting), nullptr, true},
        {"a variable's text", call("vqbSetVelquardVariable('v', text)"), "vqbSetVelquardVariable", false},
        {"a variable's name", call("vqbSetVelquardVariable(text, 1)"), "vqbSetVelquardVariable", false},
        {"a node's name", call("vqbSetSceneNodeProperty(wall, 'Name', text)"), "vqbSetSceneNodeProperty", false},
        {"an overlay's text", call("vqbSetSceneNodeProperty(overlay, 'Text', text)"), "vqbSetSceneNodeProperty",
         false},
        {"a console line", call("print(text)"), "print", false},
        {"a file's content", call("vqbWriteFileContent('" + written + "', text)"), "vqbWriteFileContent", false},
    };
    struct SState
    {
        u64 Held;
        std::vector<scene::ISceneNode*> Children;
        std::string Text, Name, Variable;
        bool Written;
    };
    const auto state = [&] {
        SState now{memory.held(), {}, overlay->getText().c_str(), wall->getName(), "", std::filesystem::exists(written)};
        for (scene::ISceneNode* child : root->getChildren())
            now.Children.push_back(child);
        if (IVQVariable* variable = Player->getVariable("v", false)) {
            now.Variable = variable->getString();
            variable->drop();
        }
        return now;
    };
    // Every few bytes up to a copy of a node and more (texts, refused at their first copy, less
    // often), then by half a text's length.
    const auto roomsFor = [length](bool copies) {
        std::vector<u64> rooms;
        for (u64 bytes = 0; bytes <= 8192; bytes += copies ? 16 : 512)
            rooms.push_back(bytes);
        for (u64 halves = 1; halves <= 24; ++halves)
            rooms.push_back(halves * length / 2);
        return rooms;
    };
    // What the calls grow to hold one more (the list of variables, the scene's lists) is grown
    // first: a refused call leaves storage that it grew, as a call that was made would.
    ASSERT_TRUE(run("vqbSetVelquardVariable('w', 1);"));
    // Removes the copies made since the children were those; how many.
    const auto removeCopies = [&](const std::vector<scene::ISceneNode*>& children) {
        size_t copies = 0;
        for (scene::ISceneNode* child : state().Children)
            if (std::find(children.begin(), children.end(), child) == children.end()) {
                child->remove();
                ++copies;
            }
        // The frame lets go of the behaviours of copies removed or refused.
        runFrames(1);
        return copies;
    };
    for (const auto& c : cases) {
        if (!c.Copies)
            continue;
        const std::vector<scene::ISceneNode*> children = state().Children;
        c.Make();
        removeCopies(children);
    }
    for (const auto& c : cases) {
        u32 refused = 0;
        const std::vector<u64> roomsLeft = roomsFor(c.Copies);
        for (const u64 roomLeft : roomsLeft) {
            SCOPED_TRACE(c.What + " with " + std::to_string(roomLeft) + " bytes of room");
            std::filesystem::remove(written);
            // Room for the child's place among the root's children is there already.
            room->addEmptySceneNode()->remove();
            const s64 filler = static_cast<s64>(memory.bound() - memory.held() - roomLeft);
            memory.addMeasured(filler);
            const SState before = state();
            c.Make();
            EXPECT_LE(PeakDuringCall, memory.bound());
            const size_t copies = c.Copies ? removeCopies(before.Children) : 0;
            const SState after = state();
            memory.addMeasured(-filler);
            // Read without a failing run, whose logged error the account would count.
            ASSERT_TRUE(run("capture(String(error));"));
            const bool made = copies > 0 || (c.Native && Captured.empty());
            EXPECT_FALSE(copies > 0 && c.Native && !Captured.empty()) << "a refused call left a copy";
            // A copy, once removed, leaves nothing held: none is left half made and held.
            if (c.Copies || !made) {
                EXPECT_EQ(after.Held, before.Held);
            }
            if (made)
                continue;
            ++refused;
            // A refused call leaves everything as it was.
            EXPECT_EQ(after.Children, before.Children);
            EXPECT_EQ(after.Text, before.Text);
            EXPECT_EQ(after.Name, before.Name);
            EXPECT_EQ(after.Variable, before.Variable);
            EXPECT_EQ(after.Written, before.Written);
            if (c.Native) {
                EXPECT_EQ(Captured,
                          "Error: " + std::string(c.Native) + ": what natives hold for the scripts would pass 64 MB");
            }
        }
        EXPECT_GT(refused, 0u) << c.What;
        EXPECT_LT(refused, roomsLeft.size()) << c.What << " is made with room for it";
    }
    cloning->drop();
    shooting->drop();
    EXPECT_TRUE(holds("vqbGetVelquardVariable('v') === text"));
    EXPECT_TRUE(holds("vqbGetSceneNodeProperty(overlay, 'Text') === text"));
    EXPECT_TRUE(holds("vqbGetSceneNodeProperty(wall, 'Name') === text"));
    ASSERT_TRUE(run("vqbWriteFileContent('" + written + "', text);"));
    EXPECT_EQ(length, std::filesystem::file_size(written));
}

// A picture set through a node's texture property is refused before it is decoded when one
// statement could not hold it, and not kept past the bound; the node keeps its picture.
TEST_F(PlayerNatives, APictureThroughANodePropertyIsRefusedAsALoadedOneIs)
{
    start();
    scene::ISceneManager* room = Player->getCurrentSceneManager();
    CQuelt2DOverlayNode* overlay =
        new CQuelt2DOverlayNode(room->getRootSceneNode(), room, -1, nullptr, nullptr, core::vector3df());
    overlay->setName("overlay");
    overlay->drop();
    const std::string small = Folder.write("small.ppm", "P3\n1 1\n255\n255 0 0\n");
    const std::string large = Folder.write("large.ppm", "P6\n4096 4096\n255\n");
    ASSERT_TRUE(run("var overlay = vqbGetSceneNodeFromName('overlay');"));
    const auto setImage = [&](const std::string& file) {
        return "(function() { try { vqbSetSceneNodeProperty(overlay, 'Image', '" + file +
               "'); } catch (e) { return String(e); } return 'set'; })()";
    };
    video::IVideoDriver* driver = Player->getDevice()->getVideoDriver();
    const u32 textures = driver->getTextureCount();
    EXPECT_TRUE(holds(setImage(large) +
                      " === 'Error: vqbSetSceneNodeProperty: the picture is larger than one statement may allocate"
                      " (24 MB)'"));
    CDocumentMemory& memory = Player->getScriptEngine()->getDocumentMemory();
    const s64 filler = static_cast<s64>(memory.bound() - memory.held());
    memory.addMeasured(filler);
    EXPECT_TRUE(holds(setImage(small) +
                      " === 'Error: vqbSetSceneNodeProperty: what natives hold for the scripts would pass 64 MB'"));
    EXPECT_EQ(driver->getTextureCount(), textures);
    EXPECT_EQ(overlay->getImage(), nullptr);

    memory.addMeasured(-filler);
    EXPECT_TRUE(holds(setImage(small) + " === 'set'"));
    EXPECT_NE(overlay->getImage(), nullptr);
}

// An overlay keeps its text also in wide characters, made as the text is set: a text is refused
// when the natives have no room for both forms, and a copy drawing a long text takes no more
// than the lines its rectangle shows.
TEST_F(PlayerNatives, AnOverlaysTextCountsWhereItIsSetAndNotWhereItIsDrawn)
{
    start();
    scene::ISceneManager* room = Player->getCurrentSceneManager();
    CQuelt2DOverlayNode* overlay = addTextOverlay();
    io::CAttributes attributes;
    overlay->serializeAttributes(&attributes);
    attributes.setAttribute("Font", "not a descriptor");
    const c8* const alignments[] = {"top left", "center", "multiline", nullptr};
    attributes.setAttribute("Alignment", "multiline", alignments);
    overlay->deserializeAttributes(&attributes);

    const u64 textBytes = 5u << 19;
    ASSERT_TRUE(run("var copy = vqbCloneSceneNode(vqbGetSceneNodeFromName('overlay')), error = '';"
                    "var text = new Array(1 << 19).join('word ') + 'word ';"
                    "function setText() {"
                    "    try { vqbSetSceneNodeProperty(copy, 'Text', text); } catch (e) { error = String(e); } }"));
    CDocumentMemory& memory = Player->getScriptEngine()->getDocumentMemory();
    const s64 filler = static_cast<s64>(memory.bound() - memory.held() - 4 * textBytes);
    memory.addMeasured(filler);
    ASSERT_TRUE(run("setText();"));
    EXPECT_TRUE(holds("error === 'Error: vqbSetSceneNodeProperty: what natives hold for the scripts would pass 64 MB'"));
    EXPECT_TRUE(holds("vqbGetSceneNodeProperty(copy, 'Text') === ''"));

    memory.addMeasured(-filler);
    ASSERT_TRUE(run("error = ''; setText();"));
    EXPECT_TRUE(holds("error === '' && vqbGetSceneNodeProperty(copy, 'Text').length == text.length"));
    const u64 set = memory.held();
    scene::ISceneNode* last = nullptr;
    for (scene::ISceneNode* child : room->getRootSceneNode()->getChildren())
        last = child;
    ASSERT_NE(last, overlay);
    const auto copy = static_cast<CQuelt2DOverlayNode*>(last);

    // Without room for its lines the copy waits to break its text, and breaks it once there is.
    const s64 full = static_cast<s64>(memory.bound() - set - 1024);
    memory.addMeasured(full);
    runFrames(2);
    EXPECT_EQ(copy->getLines().size(), 0u);
    EXPECT_LT(memory.held(), set + static_cast<u64>(full) + 1024) << "no lines broken";
    memory.addMeasured(-full);
    runFrames(3);
    EXPECT_LT(memory.held(), set + (64u << 10)) << "drawing takes only the lines shown";
    EXPECT_GT(copy->getLines().size(), 1u) << "the copy was drawn";

    // Centred in a rectangle 80,000 pixels wide, it takes the characters that reach into it
    // once there is room for them.
    ASSERT_TRUE(run("vqbSetSceneNodeProperty(copy, 'Alignment', 'center');"
                    "vqbSetSceneNodeProperty(copy, 'Width (percent)', 10000);"));
    const u64 centred = memory.held();
    memory.addMeasured(full);
    runFrames(2);
    EXPECT_LT(memory.held(), centred + static_cast<u64>(full) + 1024) << "no characters taken";
    memory.addMeasured(-full);
    runFrames(2);
    EXPECT_GT(memory.held(), centred + (32u << 10));
}

TEST_F(PlayerNatives, CamerasPositionsCollisionsAndClones)
{
    start();
    scene::ISceneManager* room = Player->getCurrentSceneManager();
    scene::ICameraSceneNode* camera = room->getActiveCamera();
    ASSERT_NE(camera, nullptr);
    camera->setPosition(core::vector3df(0.25f, 0.25f, -10));
    camera->setTarget(core::vector3df(0.25f, 0.25f, 0));
    camera->updateAbsolutePosition();

    ASSERT_TRUE(run("vqbSetActiveCamera(vqbGetSceneNodeFromName('wall'));"));
    EXPECT_EQ(room->getActiveCamera(), camera) << "a mesh is no camera";
    EXPECT_TRUE(holds("vqbGetSceneNodeProperty(vqbGetActiveCamera(), 'Name') == 'cam'"));
    EXPECT_TRUE(holds("vqbGet2DPosFrom3DPos(0.25, 0.25, -20).x == -10000"));
    EXPECT_TRUE(holds("vqbDoesLineCollideWithBoundingBoxOfSceneNode(vqbGetSceneNodeFromName('wall'),"
                      " 0.5, 0.2, -5, 0.5, 0.2, 5) === true"));
    EXPECT_TRUE(holds("vqbDoesLineCollideWithBoundingBoxOfSceneNode(vqbGetSceneNodeFromName('wall'),"
                      " 5, 5, -5, 5, 5, 5) === false"));
    EXPECT_TRUE(holds("vqbGetCollisionPointOfWorldWithLine(0.25, 0.25, 5, 0.25, 0.25, -5).z == 0"));
    EXPECT_TRUE(holds("vqbGetCollisionPointOfWorldWithLine(0.25, 0.25, -5, 0.25, 0.25, 5) === undefined"))
        << "only triangles facing the segment count";
    EXPECT_TRUE(holds("vqbGetCollisionPointOfWorldWithLine(5, 5, 5, 5, 5, -5) === undefined"));

    room->addEmptySceneNode()->setName("box");
    ASSERT_TRUE(run("var copy = vqbCloneSceneNode(vqbGetSceneNodeFromName('box'));"));
    EXPECT_TRUE(holds("vqbGetSceneNodeProperty(copy, 'Name') == 'box'"));
    EXPECT_EQ(room->getRootSceneNode()->getChildren().size(), 4u) << "the copy joins the node's parent";

    room->setActiveCamera(nullptr);
    EXPECT_TRUE(holds("vqbGetSceneNodeChildCount(vqbGetActiveCamera()) === 0"));
    EXPECT_TRUE(holds("vqbGet2DPosFrom3DPos(1, 2, 3).x == -1000"));
}

TEST_F(PlayerNatives, TheCursorAndTheEndOfTheProgram)
{
    start();
    Factory.Created->getCursorControl()->setPosition(12, 34);
    EXPECT_TRUE(holds("vqbGetMousePosX() == 12 && vqbGetMousePosY() == 34"));
    ASSERT_TRUE(run("vqbSetCursorVisible(false); vqbSetCloseOnEscapePressed(true); vqbEndProgram();"));
    EXPECT_FALSE(Factory.Created->getCursorControl()->isVisible());
    EXPECT_TRUE(Factory.Created->Closed);
}

// The 200 copies made after the removal may take the removed node's memory.
TEST_F(PlayerNatives, AHandleOfARemovedNodeIsNoNodeAndSaysSo)
{
    start(true);
    gui::IGUIListBox* console = Player->getDebugConsole();
    ASSERT_TRUE(run("var gone = vqbCloneSceneNode(vqbGetSceneNodeFromName('wall')); vqbRemoveSceneNode(gone);"
                    "for (var i = 0; i < 200; ++i) vqbCloneSceneNode(vqbGetSceneNodeFromName('wall'));"));
    const u32 lines = console->getItemCount();
    EXPECT_TRUE(holds("vqbCloneSceneNode(gone) === undefined"));
    EXPECT_TRUE(holds("vqbDoesLineCollideWithBoundingBoxOfSceneNode(gone, 0, 0, -5, 0, 0, 5) === undefined"));
    EXPECT_TRUE(holds("vqbSetActiveCamera(gone) === undefined"));
    ASSERT_EQ(console->getItemCount(), lines + 3);
    for (u32 i = lines; i < lines + 3; ++i)
        EXPECT_STREQ(console->getListItem(i), L"Could not use scene node, provided scene node is invalid.");
    EXPECT_EQ(Player->getCurrentSceneManager()->getRootSceneNode()->getChildren().size(), 202u);
}

// Player natives called with another argument count than theirs do nothing, answer nothing and
// log nothing.
TEST_F(PlayerNatives, WrongArgumentCountsDoNothingSilently)
{
    start(true);
    gui::IGUIListBox* console = Player->getDebugConsole();
    const u32 consoleLines = console->getItemCount();
    const char* const calls[] = {
        "vqbCloneSceneNode()",
        "vqbCloneSceneNode(vqbGetSceneNodeFromName('wall'), 1)",
        "vqbRegisterKeyDownEvent()",
        "vqbRegisterKeyUpEvent()",
        "vqbRegisterMouseDownEvent()",
        "vqbRegisterMouseUpEvent()",
        "vqbRegisterOnFrameEvent()",
        "vqbSwitchToScene()",
        "vqbDrawColoredRectangle(1, 2, 3, 4)",
        "vqbDrawTextureRectangle('a.bmp', 1, 2, 3)",
        "vqbDrawTextureRectangleWithAlpha('a.bmp', 1, 2, 3, 4, 5)",
        "vqbSetCloseOnEscapePressed()",
        "vqbSetCursorVisible(false, 1)",
        "vqbSetActiveCamera()",
        "vqbGet3DPosFrom2DPos(1)",
        "vqbGet2DPosFrom3DPos(1, 2)",
        "vqbDoesLineCollideWithBoundingBoxOfSceneNode(vqbGetSceneNodeFromName('wall'), 1, 2, 3, 4, 5)",
        "vqbGetCollisionPointOfWorldWithLine(1, 2, 3, 4, 5)",
        "vqbGetVelquardVariable()",
        "vqbSetVelquardVariable('x')",
    };
    for (const char* call : calls)
        EXPECT_TRUE(holds(std::string(call) + " === undefined")) << call;
    EXPECT_EQ(console->getItemCount(), consoleLines) << "nothing is logged";
    EXPECT_EQ(Player->getVariable("x", false), nullptr);
    EXPECT_EQ(Player->getCurrentSceneManager(), Player->getDocument()->getScene(0)->getSceneManager());
    EXPECT_TRUE(Factory.Created->getCursorControl()->isVisible());
}

// A native call whose arguments from First on are replaced, one at a time, by an object whose
// property getter runs hostile script: the native must hold no node, buffer or vertex from
// before its arguments were read. "n" is a copy of the wall, "b" a buffer of it with three
// vertices and indices, "a" an animated mesh node.
struct SHostileCall
{
    const char* Native;
    std::vector<std::string> Arguments;
    size_t First;
};

std::string hostileCall(const SHostileCall& call, size_t replaced)
{
    std::string text = std::string(call.Native) + "(";
    for (size_t i = 0; i < call.Arguments.size(); ++i)
        text += (i ? ", " : "") + (i == replaced ? std::string("h") : call.Arguments[i]);
    return text + ")";
}

TEST_F(PlayerNatives, ArgumentGettersCannotPullEngineDataFromUnderANative)
{
    start();
    scene::ISceneManager* room = Player->getCurrentSceneManager();
    scene::CSkinnedMesh* mesh = scenetest::walkingMesh();
    room->addAnimatedMeshSceneNode(mesh)->setName("walker");
    mesh->drop();
    const std::string file = Folder.file("written");
    const std::vector<SHostileCall> calls = {
        {"vqbGetSceneNodeFromName", {"'wall'"}, 0},
        {"vqbGetChildSceneNode", {"n", "0"}, 1},
        {"vqbSetSceneNodeProperty", {"n", "'Name'", "'x'"}, 1},
        {"vqbSetSceneNodeProperty", {"n", "'Position'", "1", "2", "3"}, 1},
        {"vqbGetSceneNodeProperty", {"n", "'Position'"}, 1},
        {"vqbSetSceneNodePositionWithoutCollision", {"n", "1", "2", "3"}, 1},
        {"vqbSetSceneNodeAnimation", {"a", "'walk'"}, 1},
        {"vqbSetSceneNodeAnimationLoop", {"a", "true"}, 1},
        {"vqbSetSceneNodeAnimationSpeed", {"a", "5"}, 1},
        {"vqbGetSceneNodeMaterialProperty", {"n", "0", "'Lighting'"}, 1},
        {"vqbSetSceneNodeMaterialProperty", {"n", "0", "'Lighting'", "'false'"}, 1},
        {"vqbLoadTexture", {"'none.bmp'"}, 0},
        {"vqbPlaySound", {"'none.wav'"}, 0},
        {"vqbReadFileContent", {"'" + file + "'"}, 0},
        {"vqbWriteFileContent", {"'" + file + "'", "'text'"}, 1},
        {"vqbRemoveMeshBuffer", {"n", "b"}, 1},
        {"vqbGetMeshBufferVertexCount", {"n", "b"}, 1},
        {"vqbGetMeshBufferIndexCount", {"n", "b"}, 1},
        {"vqbAddMeshBufferIndex", {"n", "b", "0"}, 1},
        {"vqbAddMeshBufferVertex", {"n", "b", "{x: 1, y: 2, z: 3}"}, 1},
        {"vqbGetMeshBufferIndexValue", {"n", "b", "2"}, 1},
        {"vqbSetMeshBufferIndexValue", {"n", "b", "2", "1"}, 1},
        {"vqbGetMeshBufferVertexPosition", {"n", "b", "2"}, 1},
        {"vqbSetMeshBufferVertexPosition", {"n", "b", "2", "{x: 1, y: 2, z: 3}"}, 1},
        {"vqbGetMeshBufferVertexTextureCoord", {"n", "b", "2"}, 1},
        {"vqbSetMeshBufferVertexTextureCoord", {"n", "b", "2", "{x: 1, y: 2, z: 3}"}, 1},
        {"vqbGetMeshBufferVertexNormal", {"n", "b", "2"}, 1},
        {"vqbSetMeshBufferVertexNormal", {"n", "b", "2", "{x: 1, y: 2, z: 3}"}, 1},
        {"vqbGetMeshBufferVertexColor", {"n", "b", "2"}, 1},
        {"vqbSetMeshBufferVertexColor", {"n", "b", "2", "5"}, 1},
        {"vqbRegisterKeyDownEvent", {"'key'"}, 0},
        {"vqbSwitchToScene", {"'room'"}, 0},
        {"vqbSetCloseOnEscapePressed", {"true"}, 0},
        {"vqbSetCursorVisible", {"true"}, 0},
        {"vqbGet3DPosFrom2DPos", {"1", "2"}, 0},
        {"vqbGet2DPosFrom3DPos", {"1", "2", "3"}, 0},
        {"vqbDoesLineCollideWithBoundingBoxOfSceneNode", {"n", "0", "0", "-5", "0", "0", "5"}, 1},
        {"vqbGetCollisionPointOfWorldWithLine", {"0", "0", "5", "0", "0", "-5"}, 0},
        {"vqbGetVelquardVariable", {"'v'"}, 0},
        {"vqbSetVelquardVariable", {"'v'", "1"}, 0},
        {"print", {"'line'"}, 0},
    };
    const char* const actions[] = {
        "vqbRemoveSceneNode(n); vqbRemoveSceneNode(a);",
        "vqbRemoveMeshBuffer(n, b);",
        "for (var i = 0; i < 300; ++i) { vqbAddMeshBufferVertex(n, b, {x: i}); vqbAddMeshBufferIndex(n, b, 0); }",
        "vqbSwitchToScene('hall');",
        "vqbEndProgram();",
    };
    const std::string prelude = "vqbSwitchToScene('room'); var n = vqbCloneSceneNode(vqbGetSceneNodeFromName('wall'));"
                                "var a = vqbCloneSceneNode(vqbGetSceneNodeFromName('walker'));"
                                "vqbAddMeshBuffer(n); var b = vqbGetSceneNodeMeshBufferCount(n) - 1;"
                                "for (var i = 0; i < 3; ++i) { vqbAddMeshBufferVertex(n, b, {x: i});"
                                " vqbAddMeshBufferIndex(n, b, 0); }"
                                "var ran = false;";
    for (const SHostileCall& call : calls)
        for (size_t replaced = call.First; replaced < call.Arguments.size(); ++replaced)
            for (const char* action : actions) {
                const std::string code = prelude + "var h = { get x() { " + action + " ran = true; return 0; } };"
                                         + hostileCall(call, replaced) + "; if (!ran) throw new Error('not read');";
                EXPECT_TRUE(run(code)) << hostileCall(call, replaced) << " with " << action;
            }
}

// Scripts that keep more than their memory limit are stopped once, for good: every later frame
// draws the scene without calling the frame handler and without the collection that a run
// stopped for its memory would cost.
TEST_F(PlayerNatives, AfterItsScriptsKeepTooMuchTheSceneGoesOnWithoutThem)
{
    start();
    ASSERT_TRUE(run("var frames = 0; function frame() { vqbSetVelquardVariable('frames', ++frames); }"
                    "vqbRegisterOnFrameEvent('frame');"
                    "var kept = []; for (var i = 0; i < 6; ++i) kept.push(new Float64Array(100000));"));
    runFrames(20);
    ASSERT_TRUE(holds("frames > 0"));
    EXPECT_FALSE(run("for (;;) kept.push(new Float64Array(100000));"));
    IVQVariable* frames = Player->getVariable("frames", false);
    ASSERT_NE(frames, nullptr);
    const f32 framesBefore = frames->getFloat();
    JSContext* context = CScriptContext::get();
    const u32 collectionsBefore = JS_GetGCParameter(context, JSGC_NUMBER);
    Factory.Created->Driver->Frames.clear();
    runFrames(100);
    EXPECT_GT(Factory.Created->Driver->Frames.size(), 0u);
    EXPECT_EQ(frames->getFloat(), framesBefore) << "the frame handler ran";
    EXPECT_EQ(JS_GetGCParameter(context, JSGC_NUMBER), collectionsBefore);
    frames->drop();
}

// A run stopped for its time or its memory takes the handlers it registered with it: a frame
// handler that registers a copy of itself under a new name before it runs too long is stopped
// once, not at every frame, and a key handler's stop leaves the handlers it found. A run that
// fails otherwise keeps what it registered.
TEST_F(PlayerNatives, AStoppedRunLeavesNoHandlerItRegisteredBehind)
{
    start();
    static_cast<CSpidermonkeyScriptEngine*>(Player->getScriptEngine())->setRunTimeBudget(100);
    ASSERT_TRUE(run("var frames = 0, spins = 0;"
                    "function frame() { ++frames; }"
                    "function spin() { var name = 'copy' + ++spins; globalThis[name] = spin.bind(null);"
                    " vqbRegisterOnFrameEvent(name); for (;;) {} }"
                    "function spinOnKey(key) { vqbRegisterOnFrameEvent('spin'); vqbRegisterKeyDownEvent('spin');"
                    " for (;;) {} }"
                    "vqbRegisterOnFrameEvent('frame'); vqbRegisterKeyDownEvent('spinOnKey');"));
    Player->OnEvent(keyEvent(KEY_KEY_A, true));
    EXPECT_EQ(Player->getScriptHandler(EPSH_FRAME), "frame");
    EXPECT_EQ(Player->getScriptHandler(EPSH_KEY_DOWN), "spinOnKey");
    runFrames(3);
    EXPECT_TRUE(holds("frames > 0 && spins === 0"));

    ASSERT_TRUE(run("vqbRegisterOnFrameEvent('spin');"));
    runFrames(6);
    EXPECT_TRUE(holds("spins === 1")) << "the copies ran";
    EXPECT_EQ(Player->getScriptHandler(EPSH_FRAME), "spin");

    EXPECT_FALSE(run("vqbRegisterOnFrameEvent('grow');"
                     "(function () { var kept = []; for (;;) kept.push(new Float64Array(100000)); })();"));
    EXPECT_EQ(Player->getScriptHandler(EPSH_FRAME), "spin");
    EXPECT_FALSE(run("vqbRegisterOnFrameEvent('frame'); throw new Error('failed');"));
    EXPECT_EQ(Player->getScriptHandler(EPSH_FRAME), "frame");
}

} // namespace

namespace {

// A native that keeps something for the document, and a call of it that keeps more each time
// with large arguments: i counts the calls, big is a text of 1 MB, text one of 4,000 bytes,
// wall a mesh node, materials a mesh node of 256 materials, and picture(i) and sound(i) name a
// 512 x 512 picture and an eight-second sound (a new name each call, so nothing is shared).
struct SKeepingNative
{
    const char* Name;
    const char* Call;
    // Calls a frame, few where a call is slow.
    int CallsPerFrame;
    // Whether the calls reach the bound; the others replace what they keep.
    bool Refused;
    // Where not 0, the room left below the bound: the calls keep little each (or only for the
    // run, as handler names with what a stopped run puts back), and filling the whole bound
    // would take long.
    u64 Room;
};

const SKeepingNative KEEPING_NATIVES[] = {
    {"vqbCloneSceneNode", "vqbCloneSceneNode(materials)", 100, true, 0},
    {"vqbSetVelquardVariable", "vqbSetVelquardVariable('v' + i, text)", 100, true, 1u << 20},
    {"vqbRegisterKeyDownEvent", "vqbRegisterKeyDownEvent(big)", 2, true, 4u << 20},
    {"vqbRegisterKeyUpEvent", "vqbRegisterKeyUpEvent(big)", 2, true, 4u << 20},
    {"vqbRegisterMouseDownEvent", "vqbRegisterMouseDownEvent(big)", 2, true, 4u << 20},
    {"vqbRegisterMouseUpEvent", "vqbRegisterMouseUpEvent(big)", 2, true, 4u << 20},
    {"vqbRegisterOnFrameEvent", "vqbRegisterOnFrameEvent(big)", 2, true, 4u << 20},
    {"vqbLoadTexture", "vqbLoadTexture(picture(i))", 4, true, 8u << 20},
    {"vqbDrawTextureRectangle", "vqbDrawTextureRectangle(picture(i), 0, 0, 4, 4)", 4, true, 8u << 20},
    {"vqbDrawTextureRectangleWithAlpha", "vqbDrawTextureRectangleWithAlpha(picture(i), 0, 0, 4, 4)", 4, true,
     8u << 20},
    {"vqbSetSceneNodeMaterialProperty", "vqbSetSceneNodeMaterialProperty(wall, 0, 'Texture1', picture(i))", 4,
     true, 8u << 20},
    {"vqbPlaySound", "vqbPlaySound(sound(i))", 4, true, 8u << 20},
    {"vqbAddMeshBuffer", "vqbAddMeshBuffer(wall)", 100, true, 256u << 10},
    // The buffer's storage grows call by call, one vertex or index at a time.
    {"vqbAddMeshBufferVertex", "vqbAddMeshBufferVertex(wall, 0, new vector3d(i, 0, 0))", 100, true, 64u << 10},
    {"vqbAddMeshBufferIndex", "vqbAddMeshBufferIndex(wall, 0, i)", 500, true, 16u << 10},
    {"vqbSetSceneNodeProperty", "vqbSetSceneNodeProperty(wall, 'Name', big)", 1, false, 0},
    // The debug console keeps the line.
    {"print", "print(big)", 1, true, 2u << 20},
};

// The natives that keep nothing for the document: they answer, draw, move, remove, switch to
// a scene of the document, write or read files, end the program or run a command.
const char* const KEEPING_NOTHING[] = {
    "vqbGetSceneNodeFromName", "vqbGetSceneNodeProperty", "vqbGetRootSceneNode", "vqbGetSceneNodeChildCount",
    "vqbGetChildSceneNode", "vqbRemoveSceneNode", "vqbGetSceneNodeMaterialCount",
    "vqbGetSceneNodeMaterialProperty", "vqbGetSceneNodeType", "vqbSetWorkingDirectory",
    "vqbSetSceneNodePositionWithoutCollision", "vqbSetSceneNodeAnimation", "vqbSetSceneNodeAnimationLoop",
    "vqbSetSceneNodeAnimationSpeed", "vqbWriteFileContent", "vqbReadFileContent", "system",
    "vqbGetSceneNodeMeshBufferCount", "vqbRemoveMeshBuffer", "vqbGetMeshBufferVertexCount",
    "vqbGetMeshBufferIndexCount", "vqbGetMeshBufferIndexValue", "vqbSetMeshBufferIndexValue",
    "vqbGetMeshBufferVertexPosition", "vqbSetMeshBufferVertexPosition", "vqbGetMeshBufferVertexTextureCoord",
    "vqbSetMeshBufferVertexTextureCoord", "vqbGetMeshBufferVertexNormal", "vqbSetMeshBufferVertexNormal",
    "vqbGetMeshBufferVertexColor", "vqbSetMeshBufferVertexColor", "vqbUpdateSceneNodeBoundingBox",
    "vqbSwitchToScene", "vqbGetMousePosX", "vqbGetMousePosY", "vqbDrawColoredRectangle", "vqbEndProgram",
    "vqbSetCloseOnEscapePressed", "vqbSetCursorVisible", "vqbSetActiveCamera", "vqbGetActiveCamera",
    "vqbGet3DPosFrom2DPos", "vqbGet2DPosFrom3DPos", "vqbDoesLineCollideWithBoundingBoxOfSceneNode",
    "vqbGetCollisionPointOfWorldWithLine", "vqbGetVelquardVariable",
};

// A mesh node of 256 empty mesh buffers, named "materials": each copy has a material of its
// own for each.
void addNodeOfManyMaterials(scene::ISceneManager* manager)
{
    scene::SMesh* mesh = new scene::SMesh();
    for (int i = 0; i < 256; ++i) {
        scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
        mesh->addMeshBuffer(buffer);
        buffer->drop();
    }
    manager->addMeshSceneNode(mesh)->setName("materials");
    mesh->drop();
}

// A 512 x 512 grey picture.
std::vector<u8> pictureFile()
{
    const std::string header = "P6 512 512 255\n";
    std::vector<u8> picture(header.begin(), header.end());
    picture.resize(picture.size() + 512 * 512 * 3, 0x80);
    return picture;
}

// What the process's C allocator has given out.
u64 heapBytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// The path as a script's string.
std::string quotedPath(const std::string& path)
{
    std::string quoted = "'";
    for (char c : path)
        quoted += c == '\\' || c == '\'' ? std::string("\\") + c : std::string(1, c);
    return quoted + "'";
}

// The functions of native code on the engine's global, by name.
std::set<std::string> nativeFunctions(IScriptEngine* engine)
{
    engine->registerFunction(capture, "capture");
    engine->executeCode("capture(Object.getOwnPropertyNames(this).filter(function(name) {"
                        "    return typeof this[name] == 'function' &&"
                        "        /\\[native code\\]/.test(Function.prototype.toString.call(this[name]));"
                        "}, this).join(','));");
    std::set<std::string> names;
    std::stringstream list(Captured);
    for (std::string name; std::getline(list, name, ',');)
        names.insert(name);
    return names;
}

// Every native that the player registers has a row here; each that keeps something is called
// with large arguments from a frame handler, as drawing asks, by a player that shows its debug
// console, until it is refused (or for three frames where its calls replace what they keep). What natives hold stays within the
// bound, and the process's heap within the bound and a slack of 32 MB for the scripts' own
// 8 MB, one statement's passing and the allocator's free lists. The runs have a minute each,
// which none comes near on any machine: a frame handler stopped for its time would be called
// no more, and its native never refused.
TEST_F(PlayerNatives, EveryNativeKeepsWithinTheBound)
{
    const u32 aMinute = 60000;
    start();
    CSpidermonkeyScriptEngine bare(nullptr, nullptr, true, false, false);
    std::set<std::string> registered = nativeFunctions(Player->getScriptEngine());
    for (const std::string& standard : nativeFunctions(&bare))
        registered.erase(standard);
    std::set<std::string> listed(std::begin(KEEPING_NOTHING), std::end(KEEPING_NOTHING));
    for (const SKeepingNative& native : KEEPING_NATIVES)
        listed.insert(native.Name);
    EXPECT_EQ(registered, listed) << "a native without a row, or a row without a native";

    const std::string picture = Folder.write("files/picture.ppm", pictureFile());
    // Eight seconds at 44,100 Hz: 352,800 bytes of samples.
    const std::string sound = Folder.write("files/sound.wav", doctest::silentWave(8, 44100));
    for (int i = 0; i < 100; ++i) {
        std::filesystem::create_symlink(picture, Folder.file("files/p" + std::to_string(i) + ".ppm"));
        std::filesystem::create_symlink(sound, Folder.file("files/s" + std::to_string(i) + ".wav"));
    }
    const u64 slack = 32ull << 20;
    for (const SKeepingNative& native : KEEPING_NATIVES) {
        SCOPED_TRACE(native.Name);
        start(true, true);
        addNodeOfManyMaterials(Player->getCurrentSceneManager());
        static_cast<CSpidermonkeyScriptEngine*>(Player->getScriptEngine())->setRunTimeBudget(aMinute);
        const u64 heapBefore = heapBytes();
        CDocumentMemory& memory = Player->getScriptEngine()->getDocumentMemory();
        ASSERT_TRUE(run("var big = new Array((1 << 20) + 1).join('x'), text = big.substring(0, 4000);"
                        "var wall = vqbGetSceneNodeFromName('wall'), materials = vqbGetSceneNodeFromName('materials');"
                        "var refusal = '', i = 0;"
                        "function picture(i) { return " + quotedPath(Folder.file("files/p")) + " + i + '.ppm'; }"
                        "function sound(i) { return " + quotedPath(Folder.file("files/s")) + " + i + '.wav'; }"
                        "function frame() {"
                        "    for (var n = 0; n < " + std::to_string(native.CallsPerFrame) + " && !refusal; ++n, ++i)"
                        "        try { " + native.Call + "; } catch (e) { refusal = String(e); }"
                        "}"
                        "vqbRegisterOnFrameEvent('frame');"));
        if (native.Room != 0)
            memory.addMeasured(static_cast<s64>(memory.bound() - memory.held() - native.Room));
        for (int frame = 0; frame < (native.Refused ? 100 : 3) && !holds("refusal"); ++frame) {
            runFrames(1);
            // A handler row replaces the frame handler.
            run("vqbRegisterOnFrameEvent('frame');");
        }
        if (native.Refused) {
            EXPECT_TRUE(holds("refusal.indexOf('what natives hold for the scripts would pass 64 MB') >= 0"));
        }
        EXPECT_LE(memory.held(), memory.bound() + (8u << 20));
        EXPECT_LE(heapBytes(), heapBefore + memory.bound() + slack);
    }
}

} // namespace

