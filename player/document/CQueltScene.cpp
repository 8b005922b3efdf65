#include "player/document/CQueltScene.h"

#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/meshes/IMeshManipulator.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/collision/IMetaTriangleSelector.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/document/IQueltCollidableNode.h"
#include "player/document/IQueltStartCamera.h"

using namespace tarn;

namespace {

// Larger meshes get an octree selector.
const s32 PLAIN_SELECTOR_MAX_TRIANGLES = 64;
const s32 OCTREE_MIN_TRIANGLES_PER_NODE = 32;

scene::ITriangleSelector* createMeshSelector(scene::ISceneManager* manager, scene::IMesh* mesh,
                                             scene::ISceneNode* node)
{
    if (manager->getMeshManipulator()->countTriangles(mesh) > PLAIN_SELECTOR_MAX_TRIANGLES)
        return manager->createOctTreeTriangleSelector(mesh, node, OCTREE_MIN_TRIANGLES_PER_NODE);
    return manager->createTriangleSelector(mesh, node);
}

} // namespace

CQueltScene::CQueltScene(scene::ISceneManager* manager) : SceneManager(manager)
{
    if (SceneManager)
        SceneManager->grab();
}

CQueltScene::~CQueltScene()
{
    if (SceneManager)
        SceneManager->drop();
}

void CQueltScene::resetContent()
{
    if (SceneManager)
        SceneManager->clear();
}

void CQueltScene::serialize(CQueltSerializer& writer)
{
    writer.openChunk(EDC_SCENE_HEADER);
    writer.writeStringc(Name);
    writer.writeS32(static_cast<s32>(getBackgroundColor().color));
    writer.closeChunk(EDC_SCENE_HEADER);
}

// A reload applies the stored colour to the new scene manager but keeps the name.
void CQueltScene::deserialize(CQueltDeserializer& reader, bool isReload)
{
    if (reader.openChunk() != EDC_SCENE_HEADER) {
        reader.stepBackOverChunkHeader();
        return;
    }
    core::stringc name;
    reader.readString(name);
    const u32 color = static_cast<u32>(reader.readS32());
    if (!isReload)
        Name = name;
    if (SceneManager)
        SceneManager->setBackgroundColor(video::SColor(color));
}

void CQueltScene::writeSceneNodes(CQueltSerializer& writer)
{
    writer.openChunk(EDC_SCENE_NODES);
    if (SceneManager)
        writer.writeSceneNode(SceneManager->getRootSceneNode(), SceneManager);
    writer.closeChunk(EDC_SCENE_NODES);
}

void CQueltScene::setSceneManager(scene::ISceneManager* manager)
{
    if (manager)
        manager->grab();
    if (SceneManager)
        SceneManager->drop();
    SceneManager = manager;
}

video::SColor CQueltScene::getBackgroundColor() const
{
    return SceneManager ? SceneManager->getBackgroundColor() : video::SColor(0);
}

scene::IMetaTriangleSelector* CQueltScene::createWorldSelector(bool assignToNodes)
{
    if (!SceneManager)
        return nullptr;
    scene::IMetaTriangleSelector* world = SceneManager->createMetaTriangleSelector();
    core::array<scene::ISceneNode*> meshNodes;
    SceneManager->getSceneNodesFromType(static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_MESH), meshNodes);
    for (u32 i = 0; i < meshNodes.size(); ++i) {
        scene::ISceneNode* node = meshNodes[i];
        const IQueltCollidableNode* collidable = dynamic_cast<IQueltCollidableNode*>(node);
        scene::IMeshSceneNode* meshNode = dynamic_cast<scene::IMeshSceneNode*>(node);
        if (!collidable || !collidable->isCollisionEnabled() || !meshNode || !meshNode->getMesh())
            continue;
        scene::ITriangleSelector* selector = createMeshSelector(SceneManager, meshNode->getMesh(), node);
        if (!selector)
            continue;
        world->addTriangleSelector(selector);
        if (assignToNodes && !node->getTriangleSelector())
            node->setTriangleSelector(selector);
        selector->drop();
    }
    return world;
}

scene::ICameraSceneNode* CQueltScene::findActiveCamera()
{
    if (!SceneManager)
        return nullptr;
    core::array<scene::ISceneNode*> cameras;
    SceneManager->getSceneNodesFromType(static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_CAMERA), cameras);
    for (u32 i = 0; i < cameras.size(); ++i) {
        const IQueltStartCamera* startCamera = dynamic_cast<IQueltStartCamera*>(cameras[i]);
        if (startCamera && startCamera->isActive())
            return dynamic_cast<scene::ICameraSceneNode*>(cameras[i]);
    }
    return nullptr;
}
