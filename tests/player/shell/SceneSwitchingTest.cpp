// Scenes of a published document in the player: the start scene, switching and reloading by
// name, per-scene world selectors and cameras, the pending camera, and the variables.
#include "tests/player/shell/playerInternals.h"
#include "tests/player/shell/playerTestSupport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/device/ICursorControl.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/collision/IMetaTriangleSelector.h"
#include "player/actions/CVQActionShoot.h"
#include "player/behaviours/CQueltAnimator3rdPersonCamera.h"
#include "player/behaviours/CQueltAnimatorCameraFPS.h"
#include "player/behaviours/CQueltAnimatorCollisionResponse.h"
#include "player/behaviours/CQueltAnimatorGameAI.h"
#include "player/behaviours/CQueltAnimatorKeyboardControlled.h"
#include "player/behaviours/CQueltAnimatorOnClick.h"
#include "player/behaviours/behaviourFactory.h"
#include "player/document/CQueltDocument.h"
#include "player/document/CQueltScene.h"
#include "player/document/IVQVariable.h"
#include "tests/player/actions/actionTestSupport.h"
#include "tests/player/behaviours/behaviourTestSupport.h"
#include "tests/player/document/sceneDocumentBytes.h"
#include "tests/player/document/sceneTestNodes.h"
#include "player/document/registry.h"
#include "tests/player/document/scopedRegistry.h"

#ifndef _WIN32
#include <dlfcn.h>
#include <malloc.h>

#include <functional>

namespace {

// The times the heap's free memory was given back to the system.
tarn::u32 HeapReturns = 0;

} // namespace

// Takes the place of the C library's, which it counts and calls.
extern "C" int malloc_trim(size_t pad) noexcept
{
    static const auto trim = reinterpret_cast<int (*)(size_t)>(dlsym(RTLD_NEXT, "malloc_trim"));
    ++HeapReturns;
    return trim(pad);
}

// Takes the place of the C library's: each call tells 64 MB more free than the last, as if the
// document had let go of that much since, so that every place that returns the heap does.
extern "C" struct mallinfo2 mallinfo2() noexcept
{
    static const auto read = reinterpret_cast<struct mallinfo2 (*)()>(dlsym(RTLD_NEXT, "mallinfo2"));
    static std::size_t letGo = 0;
    struct mallinfo2 heap = read();
    letGo += std::size_t(64) << 20;
    heap.fordblks += letGo;
    return heap;
}
#endif

using namespace tarn;
using namespace tarn::playertest;
using doctest::ByteBuilder;
using doctest::cameraNode;
using doctest::wallNode;

namespace {

// "room" (a 3D scene with a wall), "hall" (with an active camera) and "pano"; "hall" starts.
doctest::Bytes threeScenes(const char* hallCamera = "cam")
{
    ByteBuilder content;
    content.bytes(doctest::scene3D("room", 0xFF000011, doctest::rootNode(wallNode("wall", wallNode("inner"))), 7.f).Data);
    content.bytes(doctest::scene3D("hall", 0xFF000022, doctest::rootNode(cameraNode(hallCamera, true))).Data);
    content.bytes(doctest::panoramaScene("pano", doctest::rootNode(ByteBuilder())).Data);
    content.chunk(EDC_START_SCENE, ByteBuilder().s32le(1));
    return doctest::documentBytes(content);
}

class SceneSwitching : public PlayerTest
{
protected:
    std::unique_ptr<CPlayer> start(const doctest::Bytes& document, bool debug = false)
    {
        useProgram(publish(makeDefaultPublishSettings(), std::string(document.begin(), document.end())));
        SPlayerFactories factories = Factory.factories();
        factories.CreationTable = &doctest::TEST_CREATION_TABLE;
        return std::unique_ptr<CPlayer>(new CPlayer(debug, false, nullptr, factories));
    }

    scene::ISceneManager* managerOf(CPlayer& player, s32 index)
    {
        return player.getDocument()->getScene(index)->getSceneManager();
    }

    bool cursorVisible() { return Factory.Created->getCursorControl()->isVisible(); }

    // A behaviour of the type from the factory on the named node of the scene.
    template <class TBehaviour>
    TBehaviour* addBehaviour(CPlayer& player, s32 scene, const char* nodeName, s32 type)
    {
        scene::ISceneManager* manager = managerOf(player, scene);
        scene::ISceneNodeAnimator* behaviour = createBehaviorAnimator(type, manager, nullptr, nullptr);
        manager->getSceneNodeFromName(nodeName)->addAnimator(behaviour);
        behaviour->drop();
        return static_cast<TBehaviour*>(behaviour);
    }
};

TEST_F(SceneSwitching, TheStartSceneIsEnteredWithItsActiveCameraAndWorldSelector)
{
    std::unique_ptr<CPlayer> player = start(threeScenes());
    scene::ISceneManager* hall = managerOf(*player, 1);
    EXPECT_EQ(hall, player->getCurrentSceneManager());
    ASSERT_NE(nullptr, hall->getActiveCamera());
    EXPECT_STREQ("cam", hall->getActiveCamera()->getName());
    EXPECT_TRUE(hall->getActiveCamera()->getTargetAndRotationBinding());
    EXPECT_TRUE(cursorVisible());
    ASSERT_NE(nullptr, player->getCurrentWorldSelector());
    EXPECT_EQ(0, player->getCurrentWorldSelector()->getTriangleCount());

    // Every frame clears with the start scene's colour.
    CTestPlayerDevice* device = Factory.Created;
    device->Driver->Frames.clear();
    player->switchToScene("room");
    device->TurnsLeft = 1;
    player->run();
    ASSERT_EQ(1u, device->Driver->Frames.size());
    EXPECT_EQ(0xFF000022u, device->Driver->Frames[0].ClearColor.color);
}

TEST_F(SceneSwitching, SwitchingByNameBuildsOnceAndReentryKeepsCameraAndSelector)
{
    std::unique_ptr<CPlayer> player = start(threeScenes());
    player->switchToScene("room");
    scene::ISceneManager* room = managerOf(*player, 0);
    EXPECT_EQ(room, player->getCurrentSceneManager());
    scene::IMetaTriangleSelector* roomSelector = player->getCurrentWorldSelector();
    ASSERT_NE(nullptr, roomSelector);
    EXPECT_EQ(2, roomSelector->getTriangleCount());
    scene::ICameraSceneNode* roomCamera = room->getActiveCamera();
    EXPECT_FALSE(cursorVisible()) << "a scene without camera gets the default one";

    player->switchToScene("hall");
    player->switchToScene("missing");
    EXPECT_EQ(managerOf(*player, 1), player->getCurrentSceneManager());
    player->switchToScene(static_cast<CQueltScene*>(nullptr));
    player->switchToScene(static_cast<const char*>(nullptr));
    player->switchToScene("room");
    EXPECT_EQ(roomSelector, player->getCurrentWorldSelector());
    EXPECT_EQ(roomCamera, room->getActiveCamera());
}

TEST_F(SceneSwitching, AMissingSceneIsNamedOnTheDebugConsole)
{
    std::unique_ptr<CPlayer> player = start(threeScenes(), true);
    gui::IGUIListBox* console = player->getDebugConsole();
    ASSERT_NE(nullptr, console);
    player->switchToScene("x");
    player->reloadScene("y");
    ASSERT_GE(console->getItemCount(), 2u);
    EXPECT_STREQ(L"The scene does not exist: x", console->getListItem(console->getItemCount() - 2));
    EXPECT_STREQ(L"The scene does not exist: y", console->getListItem(console->getItemCount() - 1));
    EXPECT_TRUE(console->isVisible());
}

TEST_F(SceneSwitching, DefaultCamerasTakeTheStoredPlacementAndOnlyTurnInPanoramas)
{
    std::unique_ptr<CPlayer> player = start(threeScenes());
    player->switchToScene("room");
    scene::ICameraSceneNode* camera = managerOf(*player, 0)->getActiveCamera();
    if (!camera)
        GTEST_SKIP() << "the engine has no first-person camera yet";
    EXPECT_FLOAT_EQ(7.f, camera->getPosition().X);
    EXPECT_FLOAT_EQ(50.f, camera->getTarget().Z);
    EXPECT_NE(nullptr, camera->getAnimatorOfType(scene::ESNAT_CAMERA_FPS));
    player->switchToScene("pano");
    EXPECT_NE(nullptr, managerOf(*player, 2)->getActiveCamera());
    EXPECT_FALSE(cursorVisible());
    player->switchToScene("hall");
    EXPECT_TRUE(cursorVisible());
    player->switchToScene("room");
    EXPECT_FALSE(cursorVisible()) << "a later entry also looks at the engine's animator";
}

TEST_F(SceneSwitching, ReloadingTheCurrentSceneRebuildsAtOnceAndAnotherAtItsNextEntry)
{
    std::unique_ptr<CPlayer> player = start(threeScenes());
    player->switchToScene("room");
    scene::ISceneManager* oldRoom = managerOf(*player, 0);
    player->reloadScene("room");
    scene::ISceneManager* newRoom = managerOf(*player, 0);
    EXPECT_NE(oldRoom, newRoom);
    EXPECT_EQ(newRoom, player->getCurrentSceneManager());
    EXPECT_TRUE(newRoom->getParameters()->getAttributeAsBool("TARN_Reloaded"));
    ASSERT_NE(nullptr, player->getCurrentWorldSelector());
    EXPECT_EQ(2, player->getCurrentWorldSelector()->getTriangleCount());

    scene::ISceneManager* oldHall = managerOf(*player, 1);
    player->reloadScene("hall");
    scene::ISceneManager* newHall = managerOf(*player, 1);
    EXPECT_NE(oldHall, newHall);
    EXPECT_EQ(newRoom, player->getCurrentSceneManager());
    EXPECT_EQ(nullptr, newHall->getActiveCamera()) << "built at the next entry";
    player->switchToScene("hall");
    ASSERT_NE(nullptr, newHall->getActiveCamera());

    scene::ISceneManager* pano = managerOf(*player, 2);
    player->reloadScene("pano");
    player->reloadScene("missing");
    EXPECT_EQ(pano, managerOf(*player, 2));
}

#ifndef _WIN32
// The heap's free memory goes back to the system where the document lets go of much at once:
// once the load is done, at a switch to another scene and at each reload.
TEST_F(SceneSwitching, TheLoadASceneSwitchAndAReloadGiveTheHeapBack)
{
    const u32 beforeLoad = HeapReturns;
    std::unique_ptr<CPlayer> player = start(threeScenes());
    EXPECT_EQ(1u, HeapReturns - beforeLoad) << "the load";
    const struct
    {
        const char* What;
        std::function<void()> Do;
        u32 Returns;
    } cases[] = {
        {"a switch to another scene", [&] { player->switchToScene("room"); }, 1},
        {"a switch to the current scene", [&] { player->switchToScene("room"); }, 0},
        {"a switch to a missing scene", [&] { player->switchToScene("missing"); }, 0},
        {"a reload of the current scene", [&] { player->reloadScene("room"); }, 1},
        {"a reload of another scene", [&] { player->reloadScene("hall"); }, 1},
        {"a reload of a missing scene", [&] { player->reloadScene("missing"); }, 0},
    };
    for (const auto& c : cases) {
        const u32 before = HeapReturns;
        c.Do();
        EXPECT_EQ(c.Returns, HeapReturns - before) << c.What;
    }
}
#endif

TEST_F(SceneSwitching, APendingCameraBecomesActiveAfterAFrameInTheCurrentScene)
{
    std::unique_ptr<CPlayer> player = start(threeScenes());
    CTestPlayerDevice* device = Factory.Created;
    scene::ISceneManager* room = managerOf(*player, 0);
    doctest::CTestCamera* waiting = new doctest::CTestCamera(room->getRootSceneNode(), room, 3, core::vector3df());
    waiting->drop();
    player->setActiveCamera(waiting);
    player->setActiveCamera(nullptr);
    device->TurnsLeft = 1;
    player->run();
    EXPECT_NE(waiting, room->getActiveCamera()) << "not in the current scene yet";

    player->switchToScene("room");
    EXPECT_NE(waiting, room->getActiveCamera());
    testClock() += 100;
    device->TurnsLeft = 1;
    player->run();
    EXPECT_EQ(waiting, room->getActiveCamera());
}

TEST_F(SceneSwitching, ANodeLeavingTheTreeLeavesNothingInTheWorldSelector)
{
    std::unique_ptr<CPlayer> player = start(threeScenes());
    player->switchToScene("room");
    scene::IMetaTriangleSelector* world = player->getCurrentWorldSelector();
    ASSERT_EQ(2, world->getTriangleCount());
    managerOf(*player, 0)->getSceneNodeFromName("wall")->remove();
    core::triangle3df triangles[4];
    s32 count = -1;
    world->getTriangles(triangles, 4, count, nullptr);
    EXPECT_EQ(0, count);
}

TEST_F(SceneSwitching, VariablesAreFoundWithoutCaseAndNodePropertiesAreTemporaries)
{
    std::unique_ptr<CPlayer> player = start(threeScenes());
    player->switchToScene("room");
    IVQVariable* score = player->getVariable("score", true);
    IVQVariable* again = player->getVariable("Score", true);
    EXPECT_EQ(score, again);
    EXPECT_EQ(nullptr, player->getVariable("other", false));
    EXPECT_EQ(nullptr, player->getVariable(nullptr, true));
    again->drop();
    score->drop();

    // Only A to Z fold; lookups follow renames, and of two variables that come to share a
    // name the older one is found.
    const auto find = [&player](const char* name) {
        IVQVariable* variable = player->getVariable(name, false);
        if (variable)
            variable->drop();
        return variable;
    };
    IVQVariable* older = player->getVariable("older", true);
    IVQVariable* accented = player->getVariable("caf\xc9", true);
    EXPECT_EQ(nullptr, find("caf\xe9"));
    accented->setName("OLDER");
    EXPECT_EQ(older, find("Older"));
    older->setName("renamed");
    EXPECT_EQ(accented, find("older"));
    EXPECT_EQ(older, find("RENAMED"));
    EXPECT_EQ(nullptr, find("caf\xc9"));
    older->drop();
    accented->drop();

    EXPECT_EQ(nullptr, player->getVariable("#box.health", false)) << "no node named box";
    IVQVariable* property = player->getVariable("#wall.health", false);
    ASSERT_NE(nullptr, property);
    EXPECT_EQ(1, property->getReferenceCount()) << "a temporary of the caller";
    EXPECT_TRUE(property->isInt());
    EXPECT_EQ(0, property->getInt());
    player->onVariableChanged(property);
    property->drop();
    EXPECT_EQ(nullptr, player->getVariable("#wall.", false));
    IVQVariable* stored = player->getVariable("#box.health", true);
    EXPECT_STREQ("#box.health", stored->getName());
    stored->drop();
}

TEST_F(SceneSwitching, MovementSpeedIsTheFirstPersonCamerasElseTheKeyboardCharacters)
{
    std::unique_ptr<CPlayer> player = start(threeScenes());
    player->switchToScene("room");
    auto* character = addBehaviour<scene::CQueltAnimatorKeyboardControlled>(*player, 0, "wall", 115);
    IVQVariable* speed = player->getVariable("#wall.movementspeed", false);
    EXPECT_TRUE(speed->isFloat());
    EXPECT_FLOAT_EQ(0.1f, speed->getFloat());
    speed->setFloat(0.4f);
    player->onVariableChanged(speed);
    EXPECT_FLOAT_EQ(0.4f, character->getMoveSpeed());
    speed->drop();

    auto* camera = addBehaviour<scene::CQueltAnimatorCameraFPS>(*player, 0, "wall", 104);
    speed = player->getVariable("#wall.movementspeed", false);
    EXPECT_FLOAT_EQ(0.1f, speed->getFloat()) << "the camera's comes first";
    speed->setFloat(0.7f);
    player->onVariableChanged(speed);
    EXPECT_FLOAT_EQ(0.7f, camera->getMoveSpeed());
    EXPECT_FLOAT_EQ(0.4f, character->getMoveSpeed());
    speed->drop();
}

TEST_F(SceneSwitching, AnActorsHealthDropHurtsItARiseHealsSilentlyAndItsSpeedComesLast)
{
    std::unique_ptr<CPlayer> player = start(threeScenes());
    player->switchToScene("room");
    auto* actor = addBehaviour<scene::CQueltAnimatorGameAI>(*player, 0, "wall", 113);
    std::vector<scene::ISceneNode*> hits;
    IVQActionHandler* list = behaviourtest::countingList(hits);
    actor->setActionList(scene::CQueltAnimatorGameAI::EAL_ON_HIT, list);
    list->drop();

    IVQVariable* health = player->getVariable("#enemy.health", false);
    EXPECT_EQ(nullptr, health) << "no node named enemy";
    managerOf(*player, 0)->getSceneNodeFromName("wall")->setName("enemy");
    health = player->getVariable("#enemy.health", false);
    EXPECT_EQ(100, health->getInt());
    health->setInt(70);
    player->onVariableChanged(health);
    EXPECT_EQ(70, actor->getHealth());
    EXPECT_EQ(1u, hits.size());
    health->setInt(100);
    player->onVariableChanged(health);
    EXPECT_EQ(100, actor->getHealth());
    EXPECT_EQ(1u, hits.size()) << "healing runs no list";
    health->drop();

    IVQVariable* speed = player->getVariable("#enemy.movementspeed", false);
    EXPECT_FLOAT_EQ(50.f, speed->getFloat());
    speed->setFloat(80.f);
    player->onVariableChanged(speed);
    EXPECT_FLOAT_EQ(80.f, actor->getMovementSpeed());
    speed->drop();
    auto* character = addBehaviour<scene::CQueltAnimatorKeyboardControlled>(*player, 0, "enemy", 115);
    speed = player->getVariable("#enemy.movementspeed", false);
    EXPECT_FLOAT_EQ(0.1f, speed->getFloat()) << "the keyboard character's comes first";
    speed->setFloat(0.3f);
    player->onVariableChanged(speed);
    EXPECT_FLOAT_EQ(0.3f, character->getMoveSpeed());
    EXPECT_FLOAT_EQ(80.f, actor->getMovementSpeed());
    speed->drop();
}

TEST_F(SceneSwitching, DamageReadsTheLastBehavioursFirstShootActionAndSetsEachFirstOne)
{
    std::unique_ptr<CPlayer> player = start(threeScenes());
    player->switchToScene("room");
    CVQActionShoot* shoots[3];
    for (CVQActionShoot*& shoot : shoots)
        shoot = new CVQActionShoot();
    shoots[0]->setDamage(5);
    shoots[1]->setDamage(7);
    shoots[2]->setDamage(9);
    auto* trigger = addBehaviour<scene::CQueltAnimatorOnClick>(*player, 0, "wall", 107);
    IVQActionHandler* list = actiontest::makeActionList({shoots[0], shoots[1]});
    trigger->setAction(list);
    list->drop();
    auto* actor = addBehaviour<scene::CQueltAnimatorGameAI>(*player, 0, "wall", 113);
    list = actiontest::makeActionList({shoots[2]});
    actor->setActionList(scene::CQueltAnimatorGameAI::EAL_ON_ATTACK, list);
    list->drop();

    IVQVariable* damage = player->getVariable("#wall.damage", false);
    EXPECT_EQ(9, damage->getInt());
    damage->setInt(40);
    player->onVariableChanged(damage);
    damage->drop();
    EXPECT_EQ(40, shoots[0]->getDamage());
    EXPECT_EQ(7, shoots[1]->getDamage()) << "only the first of a behaviour";
    EXPECT_EQ(40, shoots[2]->getDamage());
}

TEST_F(SceneSwitching, CollisionActorAndThirdPersonBehavioursGetTheWorldAndCameraBehavioursHideTheCursor)
{
    std::unique_ptr<CPlayer> player = start(threeScenes());
    auto* collision = addBehaviour<scene::CQueltAnimatorCollisionResponse>(*player, 0, "inner", 103);
    auto* follower = addBehaviour<scene::CQueltAnimator3rdPersonCamera>(*player, 0, "wall", 114);
    auto* actor = addBehaviour<scene::CQueltAnimatorGameAI>(*player, 0, "inner", 113);
    player->switchToScene("room");
    EXPECT_EQ(player->getCurrentWorldSelector(), collision->getWorld());
    EXPECT_EQ(player->getCurrentWorldSelector(), follower->getWorldTriangleSelector());
    EXPECT_EQ(player->getCurrentWorldSelector(), actor->getWorldTriangleSelector());

    // The hall's camera looks with every mouse movement under the first-person behaviour, only
    // while the button is held under the model viewer.
    addBehaviour<scene::CQueltAnimatorCameraFPS>(*player, 1, "cam", 104);
    player->switchToScene("hall");
    EXPECT_FALSE(cursorVisible());
    managerOf(*player, 1)->getSceneNodeFromName("cam")->removeAnimators();
    addBehaviour<scene::ISceneNodeAnimator>(*player, 1, "cam", 105);
    player->switchToScene("room");
    player->switchToScene("hall");
    EXPECT_TRUE(cursorVisible());
}

TEST_F(SceneSwitching, StoredVariablesComeBackAsText)
{
    const CScopedRegistry registry;

    std::unique_ptr<CPlayer> player = start(threeScenes(), true);
    IVQVariable* lives = player->getVariable("Lives", true);
    lives->setFloat(2.5f);
    player->storeOrLoadVariable(lives, false);
    lives->setInt(9);
    player->storeOrLoadVariable(lives, true);
    EXPECT_TRUE(lives->isString());
    EXPECT_STREQ("2.500000", lives->getString());

    // The longest value that is read back is stored; a longer one is not, and says so.
    const std::string longest(4083, 'x');
    lives->setString(longest.c_str());
    player->storeOrLoadVariable(lives, false);
    lives->setString((longest + "x").c_str());
    player->storeOrLoadVariable(lives, false);
    gui::IGUIListBox* console = player->getDebugConsole();
    EXPECT_TRUE(consoleShows(*player, "Variable not stored, its value is longer than 4083 bytes: Lives"));
    const u32 linesAfterFirstRefusal = console->getItemCount();
    player->storeOrLoadVariable(lives, false);
    EXPECT_EQ(linesAfterFirstRefusal, console->getItemCount()) << "said once";
    player->storeOrLoadVariable(lives, true);
    EXPECT_EQ(longest, lives->getString());
#ifndef _WIN32
    EXPECT_FALSE(std::filesystem::exists(registry.Folder.file("tarnwick/registry")))
        << "stores wait for the end of a frame";
#endif
    IVQVariable* missing = player->getVariable("Missing", true);
    player->storeOrLoadVariable(missing, true);
    EXPECT_TRUE(missing->isInt());
    player->storeOrLoadVariable(nullptr, true);
    missing->drop();

    // A frame starts a write; what is stored after it waits for the next, or the end.
    CPlayerInspector::drawFrame(*player);
    lives->setString("9 lives");
    player->storeOrLoadVariable(lives, false);
    lives->setInt(0);
    player->storeOrLoadVariable(lives, true);
    EXPECT_STREQ("9 lives", lives->getString());
    lives->drop();
    player.reset();
    std::vector<char> stored(4084, 0);
    EXPECT_TRUE(morvik::readRegistryString(PLAYER_REGISTRY_KEY, "lives", stored.data(), 4084))
        << "a player that ends writes what waits";
    EXPECT_STREQ("9 lives", stored.data());
}

#ifndef _WIN32
// A registry file that cannot be read whole is left as it is, and each store it refused is
// logged.
TEST_F(SceneSwitching, StoresTheRegistryRefusedAreLogged)
{
    const CScopedRegistry registry;
    registry.Folder.write("tarnwick/registry", "TRG1 but cut");
    std::unique_ptr<CPlayer> player = start(threeScenes(), true);
    IVQVariable* lives = player->getVariable("Lives", true);
    player->storeOrLoadVariable(lives, false);
    lives->drop();
    CPlayerInspector::drawFrame(*player);
    CPlayerInspector::finishStoredVariables(*player);
    EXPECT_TRUE(consoleShows(*player,
                             "Variable not stored, the stored variables cannot be read or would pass 64 MiB: Lives"));
    EXPECT_EQ("TRG1 but cut", registry.Folder.read("tarnwick/registry"));
}

// A refusal names its true cause, once while the player plays however many writes it refuses;
// the refused stores wait and reach the registry once the cause goes away. The end names in one
// line every store it could not write.
TEST_F(SceneSwitching, ARefusedStoreNamesItsCauseOnceAndWaitsForTheNextWrite)
{
    const CScopedRegistry registry;
    const std::string lock = registry.Folder.file("tarnwick/registry.lock");
    std::filesystem::create_directories(lock);
    std::unique_ptr<CPlayer> player = start(threeScenes(), true);
    const auto store = [&player](const char* name, const char* text) {
        IVQVariable* variable = player->getVariable(name, true);
        variable->setString(text);
        player->storeOrLoadVariable(variable, false);
        variable->drop();
    };
    const auto write = [&player] {
        testClock() += 2000;
        CPlayerInspector::drawFrame(*player);
        CPlayerInspector::waitForStoredVariables(*player);
    };
    store("Lives", "1");
    write();
    store("Lives", "2");
    store("Score", "3");
    write();
    const std::string reason = "not stored, " + lock + ": " + std::strerror(EISDIR) + ": ";
    EXPECT_TRUE(consoleShows(*player, "Variable " + reason + "Lives"));
    EXPECT_FALSE(consoleShows(*player, "Variables " + reason + "Lives, Score"));

    std::filesystem::remove(lock);
    write();
    char text[8] = {};
    EXPECT_TRUE(morvik::readRegistryString(PLAYER_REGISTRY_KEY, "Lives", text, sizeof(text) - 1));
    EXPECT_STREQ("2", text);
    EXPECT_TRUE(morvik::readRegistryString(PLAYER_REGISTRY_KEY, "Score", text, sizeof(text) - 1));
    EXPECT_STREQ("3", text);

    std::filesystem::remove(lock);
    std::filesystem::create_directories(lock);
    store("Level", "4");
    store("Lives", "5");
    CPlayerInspector::finishStoredVariables(*player);
    EXPECT_TRUE(consoleShows(*player, "Variables " + reason + "Level, Lives"));
}
#endif

} // namespace
