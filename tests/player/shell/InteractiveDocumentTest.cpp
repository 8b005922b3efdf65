// A published document made interactive by its behaviours, run by the player under posted
// events and the test clock: a click on a mesh switches the scene, a key sets a variable
// that an overlay shows, a timer plays an embedded sound, and a proximity trigger fires as
// the camera comes inside its radius.
#include "tests/player/shell/playerTestSupport.h"

#include <initializer_list>
#include <memory>

#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/collision/IMetaTriangleSelector.h"
#include "player/behaviours/IQueltWorldSelectorUser.h"
#include "player/document/CQueltDocument.h"
#include "player/document/CQueltScene.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/IVQVariable.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
#include "sound/ISoundEngine.h"
#include "tests/player/behaviours/behaviourTestSupport.h"
#include "tests/player/document/sceneDocumentBytes.h"

using namespace tarn;
using namespace tarn::playertest;
using doctest::ByteBuilder;

namespace {

// A visible node at (0, 0, z), neither turned nor scaled.
ByteBuilder header(const char* code, s32 id, const char* name, f32 z = 0.f)
{
    ByteBuilder bytes;
    bytes.s32le(doctest::typeCode(code)).s32le(id).str(name);
    bytes.f32le(0.f).f32le(0.f).f32le(z).f32le(0.f).f32le(0.f).f32le(0.f).f32le(1.f).f32le(1.f).f32le(1.f);
    return bytes.u8s({1}).s32le(0);
}

ByteBuilder box(f32 half)
{
    return ByteBuilder().f32le(-half).f32le(-half).f32le(-half).f32le(half).f32le(half).f32le(half);
}

ByteBuilder action(s32 type, const ByteBuilder& payload)
{
    return ByteBuilder().chunk(EDC_ACTION, ByteBuilder().s32le(type).bytes(payload.Data));
}

// A present action list: its flag and its chunk.
ByteBuilder actionList(std::initializer_list<ByteBuilder> actions)
{
    ByteBuilder content;
    for (const ByteBuilder& one : actions)
        content.bytes(one.Data);
    return ByteBuilder().s32le(1).chunk(EDC_ACTION_HANDLER, content);
}

ByteBuilder switchTo(const char* scene)
{
    return action(10, ByteBuilder().str(scene).s32le(0));
}

ByteBuilder runScript(const char* code)
{
    return action(7, ByteBuilder().s32le(0).str(code));
}

// Sets the variable to the value text.
ByteBuilder setVariable(const char* name, const char* value)
{
    return action(16, ByteBuilder().s32le(0).str(name).s32le(0).s32le(0).str(value));
}

// Gives the overlay that runs the list the text, with variables put in.
ByteBuilder setOwnOverlayText(const char* text)
{
    return action(15, ByteBuilder().s32le(0).s32le(-1).u8s({1}).str(text));
}

// Plays the sound file in 2D at full volume.
ByteBuilder playSound(const char* fileName)
{
    ByteBuilder payload = ByteBuilder().s32le(0).str(fileName).f32le(-1.f).f32le(-1.f).f32le(1.f).u8s({1});
    return action(5, payload.s32le(-1).u8s({0}).f32le(0.f).f32le(0.f).f32le(0.f));
}

// The payload of an overlay with its default settings, written by an overlay node.
doctest::Bytes overlayPayload()
{
    SDeviceCreationParameters params;
    params.DriverType = video::DRIVER_NULL;
    TarnwickDevice* device = createDevice(params);
    scene::ISceneManager* manager = device->getSceneManager();
    CQuelt2DOverlayNode* overlay = new CQuelt2DOverlayNode(manager->getRootSceneNode(), manager, -1, nullptr, nullptr,
                                                           core::vector3df(0.f, 0.f, 0.f));
    const doctest::Bytes payload
        = doctest::writtenBytes([overlay](CQueltSerializer& writer) { overlay->serialize(&writer); });
    overlay->drop();
    device->drop();
    return payload;
}

// An active camera at (0, 0, -50) looking at the origin.
ByteBuilder eyeCameraNode()
{
    ByteBuilder data = box(1.f);
    data.f32le(0.f).f32le(0.f).f32le(0.f).f32le(0.f).f32le(1.f).f32le(0.f);
    data.f32le(1.25f).f32le(0.f).f32le(1.f).f32le(3000.f).u8s({1});
    ByteBuilder content = header("qcam", 2, "eye", -50.f);
    return ByteBuilder().chunk(EDC_NODE, content.chunk(EDC_NODE_DATA, data));
}

// A mesh node holding a 10 x 10 square facing the camera, clicked to switch to "next".
ByteBuilder buttonNode()
{
    scene::SMesh* square = behaviourtest::squareMesh(5.f);
    const doctest::Bytes mesh = doctest::writtenBytes([square](CQueltSerializer& writer) { writer.writeMesh(square); });
    square->drop();
    ByteBuilder data = box(5.f).u8s({0, 1, 1, 1}).chunk(EDC_MESH, ByteBuilder().bytes(mesh));
    ByteBuilder click = ByteBuilder().s32le(107).u8s({0, 1}).s32le(0).bytes(actionList({switchTo("next")}).Data);
    ByteBuilder hover = ByteBuilder().s32le(110).u8s({0, 1}).s32le(0).s32le(0).s32le(0);
    ByteBuilder content = header("qmsh", 3, "button");
    content.chunk(EDC_NODE_DATA, data).chunk(EDC_BEHAVIOUR, click).chunk(EDC_BEHAVIOUR, hover);
    return ByteBuilder().chunk(EDC_NODE, content);
}

// A dummy node at the origin whose trigger runs a script when the camera comes within 20.
ByteBuilder sensorNode()
{
    ByteBuilder proximity = ByteBuilder().s32le(108).s32le(0).s32le(0).f32le(20.f).s32le(-1).s32le(0);
    proximity.bytes(actionList({runScript("near()")}).Data);
    ByteBuilder timer = ByteBuilder().s32le(111).s32le(500).s32le(0).bytes(actionList({playSound("beep.wav")}).Data);
    ByteBuilder content = header("qdyt", 4, "sensor");
    content.chunk(EDC_NODE_DATA, ByteBuilder()).chunk(EDC_BEHAVIOUR, proximity).chunk(EDC_BEHAVIOUR, timer);
    return ByteBuilder().chunk(EDC_NODE, content);
}

// An overlay whose key trigger ("S" down) sets "score" and shows it.
ByteBuilder scoreNode()
{
    ByteBuilder key = ByteBuilder().s32le(112).s32le(0).s32le(83).u8s({1}).s32le(0);
    key.bytes(actionList({setVariable("score", "7"), setOwnOverlayText("Score: $score$")}).Data);
    ByteBuilder content = header("q2do", 6, "score");
    content.chunk(EDC_NODE_DATA, ByteBuilder().bytes(overlayPayload())).chunk(EDC_BEHAVIOUR, key);
    return ByteBuilder().chunk(EDC_NODE, content);
}

doctest::Bytes interactiveDocument()
{
    ByteBuilder nodes = eyeCameraNode();
    nodes.bytes(buttonNode().Data).bytes(sensorNode().Data).bytes(scoreNode().Data);
    ByteBuilder content;
    content.bytes(doctest::scene3D("start", 0xFF000011, doctest::rootNode(nodes)).Data);
    content.bytes(doctest::scene3D("next", 0xFF000022, doctest::rootNode(ByteBuilder())).Data);
    content.chunk(EDC_START_SCENE, ByteBuilder().s32le(0));
    // Twenty seconds: it still plays when the test looks.
    return doctest::documentBytes(content,
                                  doctest::embeddedFile(EEFF_SOUND, "beep.wav", doctest::silentWave(20, 8000)));
}

class InteractiveDocument : public PlayerTest
{
protected:
    // Runs the document; with sound, on the player's own sound engine.
    void start(bool withSound = false)
    {
        const doctest::Bytes document = interactiveDocument();
        useProgram(publish(makeDefaultPublishSettings(), std::string(document.begin(), document.end())));
        SPlayerFactories factories = Factory.factories();
        if (withSound)
            factories.CreateSoundEngine = [this] { return Sound = SPlayerFactories().CreateSoundEngine(); };
        Player.reset(new CPlayer(false, false, nullptr, factories));
    }

    // Frames for the given milliseconds of the test clock.
    void runFor(u32 milliseconds)
    {
        Factory.Created->TurnsLeft = milliseconds;
        Player->run();
    }

    scene::ISceneManager* sceneManager(s32 index) { return Player->getDocument()->getScene(index)->getSceneManager(); }

    void moveCamera(f32 z)
    {
        Player->getCurrentSceneManager()->getActiveCamera()->setPosition(core::vector3df(0.f, 0.f, z));
        runFor(40);
    }

    std::unique_ptr<CPlayer> Player;
    wavrel::ISoundEngine* Sound = nullptr;
};

TEST_F(InteractiveDocument, AClickOnTheMeshSwitchesTheScene)
{
    start();
    ASSERT_EQ(sceneManager(0), Player->getCurrentSceneManager());
    scene::ISceneNode* button = sceneManager(0)->getSceneNodeFromId(3);
    ASSERT_NE(nullptr, button);
    auto* click = dynamic_cast<IQueltWorldSelectorUser*>(button->getAnimatorOfType(107));
    auto* hover = dynamic_cast<IQueltWorldSelectorUser*>(button->getAnimatorOfType(110));
    ASSERT_TRUE(click && hover);
    scene::ITriangleSelector* world = Player->getCurrentWorldSelector();
    EXPECT_EQ(world, click->getWorldTriangleSelector());
    EXPECT_EQ(nullptr, hover->getWorldTriangleSelector()) << "mouse-over triggers get no world selector";
    runFor(40);

    SEvent release = mouseEvent(MOUSE_LEFT_RELEASED);
    release.MouseInput.X = 20;
    release.MouseInput.Y = 20;
    Player->OnEvent(release);
    runFor(40);
    EXPECT_EQ(sceneManager(0), Player->getCurrentSceneManager()) << "a click beside the mesh";

    release.MouseInput.X = 320;
    release.MouseInput.Y = 240;
    Player->OnEvent(release);
    runFor(40);
    EXPECT_EQ(sceneManager(1), Player->getCurrentSceneManager());
}

TEST_F(InteractiveDocument, TheProximityTriggerFiresInsideItsRadiusNotOnIt)
{
    start();
    runFor(40);
    moveCamera(-20.f);
    EXPECT_TRUE(Factory.Script->Executed.empty());
    moveCamera(-19.9f);
    ASSERT_EQ(1u, Factory.Script->Executed.size());
    EXPECT_EQ("near()", Factory.Script->Executed[0]);
    moveCamera(-10.f);
    EXPECT_EQ(1u, Factory.Script->Executed.size());
}

TEST_F(InteractiveDocument, AKeySetsAVariableThatTheOverlayShows)
{
    start();
    runFor(40);
    auto* overlay = dynamic_cast<CQuelt2DOverlayNode*>(sceneManager(0)->getSceneNodeFromId(6));
    ASSERT_NE(nullptr, overlay);
    Player->OnEvent(keyEvent(83, false));
    runFor(40);
    EXPECT_EQ(nullptr, Player->getVariable("score", false)) << "the key's release does nothing";

    Player->OnEvent(keyEvent(83, true));
    runFor(40);
    IVQVariable* score = Player->getVariable("score", false);
    ASSERT_NE(nullptr, score);
    EXPECT_EQ(7, score->getInt());
    score->drop();
    EXPECT_STREQ("Score: 7", overlay->getText().c_str());
}

TEST_F(InteractiveDocument, ATimerPlaysTheEmbeddedSound)
{
    start(true);
    ASSERT_NE(nullptr, Sound) << "the tests play into SDL's dummy audio driver";
    runFor(300);
    EXPECT_FALSE(Sound->isFilePlaying("beep.wav"));
    runFor(300);
    EXPECT_TRUE(Sound->isFilePlaying("beep.wav"));
}

} // namespace
