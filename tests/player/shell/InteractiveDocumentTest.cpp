// A published document made interactive by its behaviours, run by the player under posted
// events and the test clock: a click on a mesh switches the scene, and a proximity trigger
// fires as the camera comes inside its radius.
#include "tests/player/shell/playerTestSupport.h"

#include <memory>

#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/IMetaTriangleSelector.h"
#include "engine/scene/ISceneManager.h"
#include "player/behaviours/IQueltWorldSelectorUser.h"
#include "player/document/CQueltDocument.h"
#include "player/document/CQueltScene.h"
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

// An action list chunk with one action.
ByteBuilder actionList(s32 type, const ByteBuilder& payload)
{
    ByteBuilder action = ByteBuilder().chunk(EDC_ACTION, ByteBuilder().s32le(type).bytes(payload.Data));
    return ByteBuilder().chunk(EDC_ACTION_HANDLER, action);
}

ByteBuilder switchTo(const char* scene)
{
    return actionList(10, ByteBuilder().str(scene).s32le(0));
}

ByteBuilder runScript(const char* code)
{
    return actionList(7, ByteBuilder().s32le(0).str(code));
}

// An active camera at (0, 0, -50) looking at the origin.
ByteBuilder cameraNode()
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
    ByteBuilder click = ByteBuilder().s32le(107).u8s({0, 1}).s32le(0).s32le(1).bytes(switchTo("next").Data);
    ByteBuilder hover = ByteBuilder().s32le(110).u8s({0, 1}).s32le(0).s32le(0).s32le(0);
    ByteBuilder content = header("qmsh", 3, "button");
    content.chunk(EDC_NODE_DATA, data).chunk(EDC_BEHAVIOUR, click).chunk(EDC_BEHAVIOUR, hover);
    return ByteBuilder().chunk(EDC_NODE, content);
}

// A dummy node at the origin whose trigger runs a script when the camera comes within 20.
ByteBuilder sensorNode()
{
    ByteBuilder proximity = ByteBuilder().s32le(108).s32le(0).s32le(0).f32le(20.f).s32le(-1).s32le(0).s32le(1);
    proximity.bytes(runScript("near()").Data);
    ByteBuilder content = header("qdyt", 4, "sensor");
    return ByteBuilder().chunk(EDC_NODE, content.chunk(EDC_NODE_DATA, ByteBuilder()).chunk(EDC_BEHAVIOUR, proximity));
}

doctest::Bytes interactiveDocument()
{
    ByteBuilder nodes = cameraNode();
    nodes.bytes(buttonNode().Data).bytes(sensorNode().Data);
    ByteBuilder content;
    content.bytes(doctest::scene3D("start", 0xFF000011, doctest::rootNode(nodes)).Data);
    content.bytes(doctest::scene3D("next", 0xFF000022, doctest::rootNode(ByteBuilder())).Data);
    content.chunk(EDC_START_SCENE, ByteBuilder().s32le(0));
    return doctest::documentBytes(content);
}

class InteractiveDocument : public PlayerTest
{
protected:
    void start()
    {
        const doctest::Bytes document = interactiveDocument();
        useProgram(publish(makeDefaultPublishSettings(), std::string(document.begin(), document.end())));
        Player.reset(new CPlayer(false, false, nullptr, Factory.factories()));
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

} // namespace
