// The authored mesh node: where its materials come from, its payload with the mesh file
// name and the embedded mesh, its attributes and its clones.
#include <gtest/gtest.h>

#include "engine/io/CAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "player/document/CQueltMetaDataEntryRoomMesh.h"
#include "player/document/CQueltPanoramaScene.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/nodes/queltNodeCreators.h"
#include "tests/player/nodes/nodeTestSupport.h"

using namespace tarn;
using namespace doctest;

namespace {

class MeshSceneNodeTest : public NodeTest
{
protected:
    CQueltMeshSceneNode* addNode(scene::IMesh* mesh = nullptr)
    {
        CQueltMeshSceneNode* node = new CQueltMeshSceneNode(nullptr, mesh, Root, SceneManager, 7);
        node->drop();
        return node;
    }

    // Triangles drawn in one frame seen by a camera in front of the nodes.
    u32 trianglesDrawn()
    {
        SceneManager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -20), core::vector3df(0, 0, 0));
        Driver->beginScene(true, true, video::SColor(0));
        SceneManager->drawAll();
        Driver->endScene();
        return Driver->getPrimitiveCountDrawn();
    }
};

TEST_F(MeshSceneNodeTest, MaterialsComeFromTheNodeTheMeshOrTheGeneratedMesh)
{
    scene::SMesh* mesh = makeTriangleMesh({video::EMT_SOLID, video::EMT_LIGHTMAP});
    CQueltMeshSceneNode* node = addNode(mesh);
    ASSERT_EQ(node->getMaterialCount(), 2u);
    node->getMaterial(1).Shininess = 9;
    EXPECT_EQ(mesh->getMeshBuffer(1)->getMaterial().Shininess, 0) << "the node's copies are its own";

    // setMesh(null) keeps mesh and materials.
    node->setMesh(nullptr);
    EXPECT_EQ(node->getMesh(), mesh);
    EXPECT_EQ(node->getMaterial(1).Shininess, 9);

    // Read-only materials hand out a copy of the buffer's material.
    node->setReadOnlyMaterials(true);
    EXPECT_EQ(node->getMaterial(1).Shininess, 0);
    node->getMaterial(1).Shininess = 5;
    EXPECT_EQ(mesh->getMeshBuffer(1)->getMaterial().Shininess, 0);
    EXPECT_TRUE(node->writesOwnMaterials());
    node->setReadOnlyMaterials(false);
    EXPECT_FALSE(node->writesOwnMaterials());

    // A generated mesh lends its buffers' materials themselves.
    scene::SMesh* generated = makeTriangleMesh({video::EMT_SOLID});
    node->setGeneratedMesh(generated);
    EXPECT_EQ(node->getMesh(), generated);
    EXPECT_EQ(node->getMaterialCount(), 1u);
    node->getMaterial(0).Shininess = 3;
    EXPECT_EQ(generated->getMeshBuffer(0)->getMaterial().Shininess, 3);
    EXPECT_FALSE(node->writesOwnMaterials());

    node->setUseGeneratedMesh(false);
    EXPECT_EQ(node->getMesh(), nullptr);
    EXPECT_EQ(node->getMaterialCount(), 0u);
    EXPECT_TRUE(node->writesOwnMaterials());
    node->setUseGeneratedMesh(true);
    ASSERT_NE(node->getGeneratedMesh(), nullptr);
    EXPECT_EQ(node->getMesh(), node->getGeneratedMesh());
    mesh->drop();
    generated->drop();
}

TEST_F(MeshSceneNodeTest, DrawsEachBufferOnceAndNothingWithoutMesh)
{
    scene::SMesh* mesh = makeTriangleMesh({video::EMT_SOLID, video::EMT_SOLID});
    CQueltMeshSceneNode* empty = addNode();
    EXPECT_EQ(empty->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    EXPECT_EQ(trianglesDrawn(), 0u);

    addNode(mesh);
    EXPECT_EQ(trianglesDrawn(), 2u);
    mesh->drop();
}

TEST_F(MeshSceneNodeTest, PayloadKeepsFlagsFileNameAndEmbeddedMesh)
{
    CQueltMeshSceneNode* source = addNode();
    scene::SMesh* generated = makeTriangleMesh({video::EMT_SOLID, video::EMT_SOLID});
    source->setGeneratedMesh(generated);
    generated->drop();
    source->setMeshFileName("meshes/room.x");
    source->setCollisionEnabled(false);
    source->setStoredFlag(false);
    source->setReadOnlyMaterials(true);
    const Bytes bytes = payloadOf(*source);

    CQueltMeshSceneNode* copy = addNode();
    readPayload(*copy, bytes, Device);
    EXPECT_FALSE(copy->isCollisionEnabled());
    EXPECT_FALSE(copy->getStoredFlag());
    EXPECT_TRUE(copy->isOccludingLight());
    EXPECT_TRUE(copy->isReadOnlyMaterials());
    EXPECT_STREQ(copy->getMeshFileName().c_str(), "meshes/room.x");
    ASSERT_NE(copy->getGeneratedMesh(), nullptr);
    EXPECT_EQ(copy->getMesh()->getMeshBufferCount(), 2u);
    EXPECT_EQ(copy->getMaterial(1).DiffuseColor, video::SColor(0xFF000001));
    EXPECT_EQ(payloadOf(*copy), bytes);
}

TEST_F(MeshSceneNodeTest, DamagedPayloadsReadWhatIsPresent)
{
    const ByteBuilder flags = ByteBuilder().f32le(-2).f32le(-2).f32le(-2).f32le(2).f32le(2).f32le(2).u8s({0, 1, 0, 1});
    struct Case
    {
        const char* name;
        ByteBuilder bytes;
        bool hasMesh;
    } cases[] = {
        {"no chunks", ByteBuilder(flags), false},
        {"unknown chunk", ByteBuilder(flags).chunk(99, ByteBuilder().s32le(5)), false},
        // The mesh ends with the payload: an empty mesh.
        {"mesh chunk running past the payload", ByteBuilder(flags).u16le(EDC_MESH).s32le(1000).f32le(0), true},
        {"truncated flags", ByteBuilder().f32le(1), false},
        {"file name count past the end", ByteBuilder(flags).u16le(EDC_MESH_FILE_NAME).s32le(8).s32le(500).text("ab"),
         false},
    };
    for (const Case& c : cases) {
        CQueltMeshSceneNode* node = addNode();
        readPayload(*node, c.bytes.Data, Device);
        EXPECT_EQ(node->getGeneratedMesh() != nullptr, c.hasMesh) << c.name;
        node->remove();
    }
}

TEST_F(MeshSceneNodeTest, AttributesInBothForms)
{
    CQueltMeshSceneNode* node = addNode();
    node->setName("wall");
    node->setPosition(core::vector3df(1, 2, 3));
    node->setCollisionEnabled(false);

    io::CAttributes authoring;
    node->serializeAttributes(&authoring);
    const char* names[] = {"Name", "Position", "Rotation", "Scale", "Visible", "Collision", "OccludesLight"};
    ASSERT_EQ(authoring.getAttributeCount(), 7u);
    for (u32 i = 0; i < 7; ++i)
        EXPECT_STREQ(authoring.getAttributeName(static_cast<s32>(i)), names[i]);

    CQueltMeshSceneNode* copy = addNode();
    copy->deserializeAttributes(&authoring);
    EXPECT_STREQ(copy->getName(), "wall");
    EXPECT_FALSE(copy->isCollisionEnabled());
    EXPECT_EQ(copy->getAbsolutePosition(), core::vector3df(1, 2, 3)) << "the absolute position follows";

    io::SAttributeExchangeOptions engineForm;
    engineForm.Flags = io::EAEF_ENGINE_FORM;
    io::CAttributes engine;
    node->serializeAttributes(&engine, &engineForm);
    EXPECT_TRUE(engine.existsAttribute("ReadOnlyMaterials"));
    EXPECT_TRUE(engine.existsAttribute("Mesh"));
    EXPECT_FALSE(engine.existsAttribute("Collision"));
}

TEST_F(MeshSceneNodeTest, CloneSharesMetaDataAndCopiesTheGeneratedMesh)
{
    CQueltMeshSceneNode* node = addNode();
    node->setUseGeneratedMesh(true);
    node->setStoredFlag(false);
    IQueltMetaDataEntry* entry = node->createEntry(EQMDE_ROOM_MESH);
    ASSERT_NE(entry, nullptr);
    node->addEntry(entry);
    entry->drop();

    scene::ISceneNode* clone = node->clone();
    CQueltMeshSceneNode* copy = dynamic_cast<CQueltMeshSceneNode*>(clone);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), Root) << "a clone without new parent is a sibling";
    EXPECT_EQ(copy->getType(), static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_MESH));
    EXPECT_FALSE(copy->getStoredFlag());
    EXPECT_EQ(copy->getEntry(0), entry);
    ASSERT_NE(copy->getGeneratedMesh(), nullptr);
    EXPECT_NE(copy->getGeneratedMesh(), node->getGeneratedMesh());
}

// A panorama's reset empties its graph and builds the cube it is shown on: six white faces
// 100 wide as the generated mesh of a new authored mesh node.
TEST_F(MeshSceneNodeTest, APanoramaResetBuildsItsCubeAsAGeneratedMeshNode)
{
    const SQueltCreationTable table = {nullptr, 0, nullptr, createQueltGeneratedMeshNode};
    CQueltPanoramaScene* pano = new CQueltPanoramaScene(SceneManager, &table);
    addNode();
    pano->resetContent();

    ASSERT_EQ(Root->getChildren().size(), 1u) << "the old graph is cleared";
    CQueltMeshSceneNode* node = dynamic_cast<CQueltMeshSceneNode*>(pano->getMeshNode());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), Root);
    EXPECT_EQ(node->getID(), -1);
    EXPECT_EQ(node->getReferenceCount(), 2) << "the graph's and the scene's";
    scene::SMesh* cube = node->getGeneratedMesh();
    ASSERT_NE(cube, nullptr);
    ASSERT_EQ(cube->getMeshBufferCount(), 6u);
    EXPECT_EQ(cube->getBoundingBox(), core::aabbox3df(-50, -50, -50, 50, 50, 50));
    for (u32 i = 0; i < 6; ++i) {
        const scene::IMeshBuffer* face = cube->getMeshBuffer(i);
        ASSERT_EQ(face->getVertexCount(), 4u);
        ASSERT_EQ(face->getIndexCount(), 6u);
        EXPECT_EQ(face->getIndices()[5], 3);
        const video::S3DVertex* corners = static_cast<const video::S3DVertex*>(face->getVertices());
        EXPECT_EQ(corners[2].Color.color, 0xFFFFFFFFu);
    }
    const video::S3DVertex* front = static_cast<const video::S3DVertex*>(cube->getMeshBuffer(0)->getVertices());
    EXPECT_EQ(front[0].Pos, core::vector3df(50, -50, 50));
    EXPECT_EQ(front[0].Normal, core::vector3df(0, 0, -1));
    EXPECT_EQ(cube->getMeshBuffer(0)->getBoundingBox(), core::aabbox3df(-50, -50, 0, 50, 50, 50))
        << "a face's box starts at the centre";
    const video::S3DVertex* top = static_cast<const video::S3DVertex*>(cube->getMeshBuffer(4)->getVertices());
    EXPECT_EQ(top[2].TCoords, core::vector2df(1, 1));

    pano->resetContent();
    EXPECT_EQ(Root->getChildren().size(), 1u);
    pano->drop();
}

} // namespace
