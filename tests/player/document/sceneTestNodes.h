// Stand-ins for the authored mesh node, camera and behaviours, with one-value payloads, and
// a creation table that makes them: "qmsh", "qcam" and behaviours 100 and 101.
#ifndef TESTS_PLAYER_DOCUMENT_SCENE_TEST_NODES_H
#define TESTS_PLAYER_DOCUMENT_SCENE_TEST_NODES_H

#include "engine/scene/nodes/CCameraSceneNode.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/nodes/CMeshSceneNode.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltMetaDataContainer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/document/IQueltCollidableNode.h"
#include "tests/player/document/sceneDocumentBytes.h"
#include "player/document/IQueltSerializationSupport.h"
#include "player/document/IQueltStartCamera.h"
#include "player/document/SQueltCreationTable.h"

namespace doctest {

using namespace tarn;

// A mesh node payload with this marker gives the node a mesh of one triangle.
const s32 TRIANGLE_MARKER = 3;

// Payload: s32 Marker, bool Collision.
class CTestMeshNode : public scene::CMeshSceneNode,
                      public IQueltSerializationSupport,
                      public IQueltCollidableNode,
                      public CQueltMetaDataContainer
{
public:
    CTestMeshNode(scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id, const core::vector3df& position)
        : CMeshSceneNode(nullptr, parent, manager, id, position), Marker(0), Collision(true)
    {
    }

    scene::E_SCENE_NODE_TYPE getType() const override
    {
        return static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_MESH);
    }
    bool isCollisionEnabled() const override { return Collision; }
    void serialize(CQueltSerializer* writer) override
    {
        writer->writeS32(Marker);
        writer->writeBool(Collision);
    }
    void deserialize(CQueltDeserializer* reader) override
    {
        Marker = reader->readS32();
        Collision = reader->readBool();
        if (Marker == TRIANGLE_MARKER)
            setTriangleMesh();
    }

    s32 Marker;
    bool Collision;

private:
    void setTriangleMesh()
    {
        scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
        buffer->Vertices.set_used(3);
        buffer->Vertices[1].Pos.set(1.f, 0.f, 0.f);
        buffer->Vertices[2].Pos.set(0.f, 1.f, 0.f);
        for (u16 index : {0, 1, 2})
            buffer->Indices.push_back(index);
        buffer->recalculateBoundingBox();
        scene::SMesh* mesh = new scene::SMesh();
        mesh->addMeshBuffer(buffer);
        mesh->recalculateBoundingBox();
        buffer->drop();
        setMesh(mesh);
        mesh->drop();
    }
};

// Payload: bool Active.
class CTestCamera : public scene::CCameraSceneNode, public IQueltSerializationSupport, public IQueltStartCamera
{
public:
    CTestCamera(scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id, const core::vector3df& position)
        : CCameraSceneNode(parent, manager, id, position), Active(false)
    {
    }

    scene::E_SCENE_NODE_TYPE getType() const override
    {
        return static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_CAMERA);
    }
    bool isActive() const override { return Active; }
    void serialize(CQueltSerializer* writer) override { writer->writeBool(Active); }
    void deserialize(CQueltDeserializer* reader) override { Active = reader->readBool(); }

    bool Active;
};

// Payload: s32 Value.
class CTestBehaviour : public scene::ISceneNodeAnimator, public IQueltSerializationSupport
{
public:
    explicit CTestBehaviour(s32 type) : Type(type), Value(0) {}

    void animateNode(scene::ISceneNode*, u32) override {}
    scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override { return nullptr; }
    s32 getType() const override { return Type; }
    void serialize(CQueltSerializer* writer) override { writer->writeS32(Value); }
    void deserialize(CQueltDeserializer* reader) override { Value = reader->readS32(); }

    s32 Type;
    s32 Value;
};

template <class TNode>
scene::ISceneNode* createTestNode(const SQueltNodeCreation& creation, IQueltSerializationSupport*& serialization)
{
    TNode* node = new TNode(creation.Parent, creation.SceneManager, creation.Id, creation.Position);
    serialization = node;
    return node;
}

inline scene::ISceneNodeAnimator* createTestBehaviour(s32 typeId, scene::ISceneManager*, gui::ICursorControl*,
                                                      IQueltSerializationSupport*& serialization)
{
    if (typeId != 100 && typeId != 101)
        return nullptr;
    CTestBehaviour* behaviour = new CTestBehaviour(typeId);
    serialization = behaviour;
    return behaviour;
}

const SQueltNodeType TEST_NODE_TYPES[] = {
    {ESNT_AUTHORED_MESH, createTestNode<CTestMeshNode>},
    {ESNT_AUTHORED_CAMERA, createTestNode<CTestCamera>},
    {ESNT_AUTHORED_BILLBOARD, nullptr},
};

const SQueltCreationTable TEST_CREATION_TABLE = {TEST_NODE_TYPES, 3, createTestBehaviour, nullptr};

// A stored test camera node, started when active.
inline ByteBuilder cameraNode(const char* name, bool active)
{
    return ByteBuilder().chunk(EDC_NODE,
                               nodeHeader("qcam", 9, name).chunk(EDC_NODE_DATA, ByteBuilder().u8s({static_cast<u8>(active)})));
}

// A stored collidable test mesh node with a one-triangle mesh, and children.
inline ByteBuilder wallNode(const char* name, const ByteBuilder& children = ByteBuilder())
{
    ByteBuilder content = nodeHeader("qmsh", 1, name).bytes(meshNodeData(TRIANGLE_MARKER).Data);
    return ByteBuilder().chunk(EDC_NODE, content.bytes(children.Data));
}

} // namespace doctest

#endif // TESTS_PLAYER_DOCUMENT_SCENE_TEST_NODES_H
