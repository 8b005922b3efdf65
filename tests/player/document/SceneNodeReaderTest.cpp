// Reading scene nodes and behaviours: the stored root, creation by type code, header fields,
// chunk order, behaviours, metadata and deep nesting.
#include <gtest/gtest.h>

#include "engine/scene/ISceneManager.h"
#include "player/document/CQueltMetaDataEntryRoomMesh.h"
#include "tests/player/document/documentDevice.h"
#include "tests/player/document/sceneDocumentBytes.h"
#include "tests/player/document/sceneTestNodes.h"

namespace doctest {
namespace {

class SceneNodeReader : public NullDeviceTest
{
protected:
    SceneNodeReader() : Manager(Device->getSceneManager()->createNewSceneManager(false)) {}
    ~SceneNodeReader() override { Manager->drop(); }

    // Reads scene nodes chunk bytes into the manager's root.
    void read(const ByteBuilder& nodes, const SQueltCreationTable* table = &TEST_CREATION_TABLE,
              bool keepsPassedOverChunks = false)
    {
        CQueltDeserializer* reader = readerOver(ByteBuilder().chunk(EDC_SCENE_NODES, nodes).Data, "scene.dat", Device);
        reader->setCreationTable(table);
        reader->setKeepsPassedOverChunks(keepsPassedOverChunks);
        reader->openChunk();
        reader->readSceneNodes(Manager->getRootSceneNode(), Manager);
        EndPosition = positionOf(reader);
        reader->drop();
    }

    scene::ISceneNode* root() { return Manager->getRootSceneNode(); }

    scene::ISceneManager* Manager;
    s32 EndPosition = 0;
};

CTestMeshNode* firstMesh(scene::ISceneNode* parent)
{
    for (scene::ISceneNode* child : parent->getChildren())
        if (CTestMeshNode* mesh = dynamic_cast<CTestMeshNode*>(child))
            return mesh;
    return nullptr;
}

TEST_F(SceneNodeReader, TheStoredRootSetsAmbientLightNameAndVisibilityButNoTransformation)
{
    ByteBuilder content = nodeHeader("unkn", -1, "stage", 5.f, false);
    content.chunk(EDC_NODE_DATA, ByteBuilder().f32le(.5f).f32le(.25f).f32le(.125f).f32le(1.f));
    read(ByteBuilder().chunk(EDC_NODE, content));
    EXPECT_FLOAT_EQ(.25f, Manager->getAmbientLight().g);
    EXPECT_STREQ("stage", root()->getName());
    EXPECT_FALSE(root()->isVisible());
    EXPECT_EQ(1u, root()->getAutomaticCulling());
    EXPECT_FLOAT_EQ(0.f, root()->getPosition().X);
    EXPECT_FLOAT_EQ(1.f, root()->getScale().X);
}

TEST_F(SceneNodeReader, AnUnknownNodeBelowTheRootCreatesNothingAndItsChildrenMoveUp)
{
    ByteBuilder unknown = nodeHeader("unkn", 3, "lost");
    unknown.chunk(EDC_NODE_DATA, ByteBuilder().f32le(1.f).f32le(1.f).f32le(1.f).f32le(1.f));
    unknown.bytes(behaviourChunk(100, 1).Data);
    unknown.chunk(EDC_NODE, nodeHeader("qmsh", 4, "orphan").bytes(meshNodeData(44).Data));
    read(rootNode(ByteBuilder().chunk(EDC_NODE, unknown)));

    EXPECT_FLOAT_EQ(.25f, Manager->getAmbientLight().r) << "only the root's data is the ambient light";
    ASSERT_EQ(1u, root()->getChildren().size());
    CTestMeshNode* orphan = firstMesh(root());
    ASSERT_NE(nullptr, orphan);
    EXPECT_EQ(44, orphan->Marker);
    EXPECT_TRUE(root()->getAnimators().empty()) << "behaviours of a node not created are dropped";
}

TEST_F(SceneNodeReader, CreatedNodesTakeTheHeaderAndReadTheirPayload)
{
    ByteBuilder mesh = nodeHeader("qmsh", 7, "crate", 3.f, false);
    mesh.bytes(meshNodeData(99, false).Data);
    read(rootNode(ByteBuilder().chunk(EDC_NODE, mesh)));

    CTestMeshNode* node = firstMesh(root());
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(1, node->getReferenceCount()) << "the parent holds the only reference";
    EXPECT_EQ(7, node->getID());
    EXPECT_STREQ("crate", node->getName());
    EXPECT_FLOAT_EQ(3.f, node->getPosition().X);
    EXPECT_FLOAT_EQ(30.f, node->getRotation().Y);
    EXPECT_FLOAT_EQ(2.f, node->getScale().Z);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(99, node->Marker);
    EXPECT_FALSE(node->Collision);
}

TEST_F(SceneNodeReader, ChildChunksAttachInTheOrderTheyCome)
{
    ByteBuilder parent = nodeHeader("qmsh", 1, "parent");
    parent.chunk(EDC_NODE, nodeHeader("qmsh", 2, "early").bytes(meshNodeData(2).Data));
    parent.bytes(meshNodeData(1).Data);
    parent.chunk(EDC_NODE, nodeHeader("qmsh", 3, "late").bytes(meshNodeData(3).Data));
    read(rootNode(ByteBuilder().chunk(EDC_NODE, parent)));

    scene::ISceneNode* early = Manager->getSceneNodeFromName("early");
    scene::ISceneNode* parentNode = Manager->getSceneNodeFromName("parent");
    scene::ISceneNode* late = Manager->getSceneNodeFromName("late");
    ASSERT_TRUE(early && parentNode && late);
    EXPECT_EQ(root(), early->getParent()) << "stored before its parent's data: the grandparent";
    EXPECT_EQ(parentNode, late->getParent());
}

TEST_F(SceneNodeReader, SiblingsKeepTheirStoredOrderAndOneReferenceEach)
{
    const std::vector<std::string> names = {"first", "second", "third", "fourth"};
    ByteBuilder siblings;
    for (size_t i = 0; i < names.size(); ++i)
        siblings.chunk(EDC_NODE, nodeHeader("qmsh", static_cast<s32>(i), names[i]).bytes(meshNodeData(0).Data));
    read(rootNode(siblings));

    std::vector<std::string> order;
    for (scene::ISceneNode* child : root()->getChildren()) {
        order.push_back(child->getName());
        EXPECT_EQ(1, child->getReferenceCount()) << child->getName();
    }
    EXPECT_EQ(names, order);
}

TEST_F(SceneNodeReader, BehavioursGoToTheirNodeOrTheRootAndUnknownIdsAreSkippedWhole)
{
    ByteBuilder mesh = nodeHeader("qmsh", 1, "mesh");
    mesh.bytes(meshNodeData(1).Data);
    mesh.bytes(behaviourChunk(99, 5).Data).bytes(behaviourChunk(100, 6).Data);
    mesh.bytes(behaviourChunk(117, 7).Data).bytes(behaviourChunk(101, 8).Data);
    read(rootNode(behaviourChunk(101, 9).chunk(EDC_NODE, mesh)));

    ASSERT_EQ(1u, root()->getAnimators().size());
    EXPECT_EQ(9, static_cast<CTestBehaviour*>(*root()->getAnimators().begin())->Value);
    const CTestMeshNode* node = firstMesh(root());
    ASSERT_NE(nullptr, node);
    ASSERT_EQ(2u, node->getAnimators().size());
    const CTestBehaviour* first = static_cast<CTestBehaviour*>(*node->getAnimators().begin());
    const CTestBehaviour* second = static_cast<CTestBehaviour*>(*(++node->getAnimators().begin()));
    EXPECT_EQ(6, first->Value);
    EXPECT_EQ(8, second->Value);
}

// A reader told to keep what the player passes over keeps each such chunk among the node's
// behaviours in its place, and the writer writes them back there.
TEST_F(SceneNodeReader, PassedOverChunksAreKeptInTheirPlacesOnlyWhenAsked)
{
    ByteBuilder behaviours;
    behaviours.bytes(behaviourChunk(99, 5).Data).bytes(behaviourChunk(100, 6).Data);
    behaviours.chunk(99, ByteBuilder().s32le(3)).bytes(behaviourChunk(117, 7).Data).bytes(behaviourChunk(101, 8).Data);
    ByteBuilder mesh = nodeHeader("qmsh", 1, "mesh");
    mesh.bytes(meshNodeData(1).Data).bytes(behaviours.Data);
    for (bool keeps : {false, true}) {
        SCOPED_TRACE(keeps);
        root()->removeAll();
        read(rootNode(ByteBuilder().chunk(EDC_NODE, mesh)), &TEST_CREATION_TABLE, keeps);
        scene::ISceneNode* node = firstMesh(root());
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(keeps ? 5u : 2u, node->getAnimators().size());
        const Bytes written = writtenBytes([&](CQueltSerializer& writer) { writer.writeBehaviours(node); });
        if (keeps)
            EXPECT_EQ(behaviours.Data, written);
        else
            EXPECT_EQ(behaviourChunk(100, 6).bytes(behaviourChunk(101, 8).Data).Data, written);
    }
}

TEST_F(SceneNodeReader, OnlyTheFirstMetadataChunkOfAMeshNodeIsRead)
{
    const ByteBuilder entry = ByteBuilder().chunk(
        EDC_METADATA, ByteBuilder().chunk(EDC_METADATA_ENTRY, ByteBuilder().s32le(0).s32le(0).s32le(1).s32le(1).u8s({9})));
    ByteBuilder mesh = nodeHeader("qmsh", 1, "mesh");
    mesh.bytes(meshNodeData(1).Data).bytes(entry.Data).bytes(entry.Data);
    // The table's billboard has no creator: its metadata is skipped with it.
    ByteBuilder billboard = nodeHeader("qbll", 2, "board");
    billboard.chunk(EDC_NODE_DATA, ByteBuilder().s32le(0)).bytes(entry.Data);
    read(rootNode(ByteBuilder().chunk(EDC_NODE, mesh).chunk(EDC_NODE, billboard)));

    CTestMeshNode* node = firstMesh(root());
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(1, node->getEntryCount());
    EXPECT_EQ(1u, root()->getChildren().size());
}

TEST_F(SceneNodeReader, WithoutCreationTableOnlyTheRootIsRead)
{
    ByteBuilder mesh = nodeHeader("qmsh", 1, "mesh");
    mesh.bytes(meshNodeData(1).Data).bytes(behaviourChunk(100, 1).Data);
    read(rootNode(behaviourChunk(100, 1).chunk(EDC_NODE, mesh), .5f), nullptr);
    EXPECT_TRUE(root()->getChildren().empty());
    EXPECT_TRUE(root()->getAnimators().empty());
    EXPECT_FLOAT_EQ(.5f, Manager->getAmbientLight().b);
}

TEST_F(SceneNodeReader, NestingBeyondTheLimitIsSkippedAndTheReadEndsAtTheChunkEnd)
{
    ByteBuilder nested = nodeHeader("qmsh", 1, "deepest").bytes(meshNodeData(1).Data);
    for (int level = 0; level < 400; ++level) {
        ByteBuilder outer = nodeHeader("qmsh", 1, "level");
        outer.bytes(meshNodeData(1).Data).chunk(EDC_NODE, nested);
        nested = outer;
    }
    const ByteBuilder nodes = rootNode(ByteBuilder().chunk(EDC_NODE, nested));
    read(nodes);
    EXPECT_EQ(nullptr, Manager->getSceneNodeFromName("deepest"));
    EXPECT_NE(nullptr, Manager->getSceneNodeFromName("level"));
    EXPECT_EQ(static_cast<s32>(nodes.Data.size()) + 6, EndPosition);
}

} // namespace
} // namespace doctest
