// The player's creation table makes the authored node types that exist, with the reader's
// constructor arguments, so a document's nodes appear in its scenes.
#include <gtest/gtest.h>

#include "engine/gui/IGUIEnvironment.h"
#include "engine/scene/ISceneManager.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
#include "player/nodes/CQueltHotspotNode.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "player/nodes/CQueltDummyTransformationSceneNode.h"
#include "player/nodes/CQueltLightSceneNode.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/shell/playerCreationTable.h"
#include "tests/player/document/documentDevice.h"
#include "tests/player/document/sceneDocumentBytes.h"

namespace doctest {
namespace {

class PlayerCreationTable : public NullDeviceTest
{
protected:
    PlayerCreationTable() : Manager(Device->getSceneManager()->createNewSceneManager(false)) {}
    ~PlayerCreationTable() override { Manager->drop(); }

    // The node a lone stored node of this code becomes under the root, or null.
    scene::ISceneNode* readOne(const char* code)
    {
        ByteBuilder content = nodeHeader(code, 7, "made", 2.f);
        content.chunk(EDC_NODE_DATA, ByteBuilder());
        CQueltDeserializer* reader = readerOver(
            ByteBuilder().chunk(EDC_SCENE_NODES, ByteBuilder().chunk(EDC_NODE, content)).Data, "scene.dat", Device);
        reader->setCreationTable(&getPlayerCreationTable());
        reader->openChunk();
        reader->readSceneNodes(Manager->getRootSceneNode(), Manager);
        reader->drop();
        const auto& children = Manager->getRootSceneNode()->getChildren();
        return children.empty() ? nullptr : *children.getLast();
    }

    scene::ISceneManager* Manager;
};

TEST_F(PlayerCreationTable, TheBuiltAuthoredTypesAreCreatedWithTheirHeaders)
{
    EXPECT_NE(dynamic_cast<CQueltMeshSceneNode*>(readOne("qmsh")), nullptr);
    EXPECT_NE(dynamic_cast<CQueltCameraSceneNode*>(readOne("qcam")), nullptr);
    EXPECT_NE(dynamic_cast<CQueltDummyTransformationSceneNode*>(readOne("qdyt")), nullptr);
    CQueltLightSceneNode* light = dynamic_cast<CQueltLightSceneNode*>(readOne("qlgh"));
    ASSERT_NE(light, nullptr);
    CQuelt2DOverlayNode* overlay = dynamic_cast<CQuelt2DOverlayNode*>(readOne("q2do"));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getFont(), Device->getGUIEnvironment()->getBuiltInFont());
    EXPECT_NE(dynamic_cast<CQueltHotspotNode*>(readOne("hspt")), nullptr);
    EXPECT_EQ(light->getID(), 7);
    EXPECT_STREQ(light->getName(), "made");
    EXPECT_FLOAT_EQ(light->getPosition().X, 2.f);
}

} // namespace
} // namespace doctest
