// The player's creation table makes the authored node types that exist, with the reader's
// constructor arguments, so a document's nodes appear in its scenes.
#include <gtest/gtest.h>

#include "engine/gui/IGUIEnvironment.h"
#include "engine/scene/ISceneManager.h"
#include "player/nodes/CQuelt2DMobileInputNode.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
#include "player/nodes/CQuelt3DSoundSceneNode.h"
#include "player/nodes/CQueltHotspotNode.h"
#include "player/nodes/CQueltAnimatedMeshSceneNode.h"
#include "player/nodes/CQueltBillboardSceneNode.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "player/nodes/CQueltDummyTransformationSceneNode.h"
#include "player/nodes/CQueltLightSceneNode.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/nodes/CQueltParticleSystemSceneNode.h"
#include "player/nodes/CQueltPathSceneNode.h"
#include "player/nodes/CQueltSkyBoxSceneNode.h"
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
    scene::ISceneNode* readOne(const char* code, const ByteBuilder& behaviours = ByteBuilder())
    {
        ByteBuilder content = nodeHeader(code, 7, "made", 2.f);
        content.chunk(EDC_NODE_DATA, ByteBuilder());
        content.bytes(behaviours.Data);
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
    CQuelt2DMobileInputNode* control = dynamic_cast<CQuelt2DMobileInputNode*>(readOne("q2dm"));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->getAnimators().size(), 1u) << "the player is no authoring tool";
    EXPECT_EQ(light->getID(), 7);
    EXPECT_STREQ(light->getName(), "made");
    EXPECT_FLOAT_EQ(light->getPosition().X, 2.f);

    CQueltBillboardSceneNode* billboard = dynamic_cast<CQueltBillboardSceneNode*>(readOne("qbll"));
    ASSERT_NE(billboard, nullptr);
    EXPECT_FLOAT_EQ(billboard->getPosition().X, 2.f);
    EXPECT_EQ(billboard->getSize(), core::dimension2d<f32>(10, 10));
    scene::ISceneNode* sky = readOne("qsky");
    ASSERT_NE(dynamic_cast<CQueltSkyBoxSceneNode*>(sky), nullptr);
    EXPECT_EQ(sky->getPosition(), core::vector3df(0, 0, 0)) << "the stored position is not applied";
    scene::ISceneNode* path = readOne("qpth");
    ASSERT_NE(dynamic_cast<CQueltPathSceneNode*>(path), nullptr);
    EXPECT_FLOAT_EQ(path->getPosition().X, 2.f);
    scene::ISceneNode* sound = readOne("q3ds");
    ASSERT_NE(dynamic_cast<CQuelt3DSoundSceneNode*>(sound), nullptr);
    EXPECT_FLOAT_EQ(sound->getPosition().X, 2.f) << "moved to the stored position";
    scene::ISceneNode* particles = readOne("qptc");
    ASSERT_NE(dynamic_cast<CQueltParticleSystemSceneNode*>(particles), nullptr);
    EXPECT_FLOAT_EQ(particles->getPosition().X, 2.f);
    scene::ISceneNode* animated = readOne("qanm");
    ASSERT_NE(dynamic_cast<scene::CQueltAnimatedMeshSceneNode*>(animated), nullptr);
    EXPECT_FLOAT_EQ(animated->getPosition().X, 2.f) << "moved to the stored position";
}

TEST_F(PlayerCreationTable, BehavioursAreMadeWithTheirActionListsAndUnknownIdsSkipped)
{
    ByteBuilder quitList = ByteBuilder().chunk(EDC_ACTION_HANDLER, ByteBuilder().chunk(EDC_ACTION, ByteBuilder().s32le(14).s32le(0)));
    ByteBuilder behaviours;
    behaviours.chunk(EDC_BEHAVIOUR, ByteBuilder().s32le(99).s32le(1));
    behaviours.chunk(EDC_BEHAVIOUR, ByteBuilder().s32le(107).u8s({0, 1}).s32le(0).s32le(1).bytes(quitList.Data));
    behaviours.chunk(EDC_BEHAVIOUR, ByteBuilder().s32le(111).s32le(300).s32le(0).s32le(0));
    scene::ISceneNode* node = readOne("qdyt", behaviours);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getAnimators().size(), 2u);
    scene::ISceneNodeAnimator* click = *node->getAnimators().begin();
    EXPECT_EQ(click->getType(), 107);
    EXPECT_NE(click->findActionByType(14), nullptr);
    EXPECT_EQ((*node->getAnimators().getLast())->getType(), 111);
}

} // namespace
} // namespace doctest
