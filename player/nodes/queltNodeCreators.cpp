#include "player/nodes/queltNodeCreators.h"

#include "engine/device/TarnwickDevice.h"
#include "engine/scene/ISceneManager.h"
#include "player/document/CQueltDeserializer.h"
#include "player/nodes/CQuelt2DMobileInputNode.h"
#include "player/nodes/CQuelt3DSoundSceneNode.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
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

using namespace tarn;

namespace {

// Hands out the node's binary form and the node.
template <class TNode>
scene::ISceneNode* created(TNode* node, IQueltSerializationSupport*& serialization)
{
    serialization = node;
    return node;
}

} // namespace

scene::ISceneNode* createQueltMeshSceneNode(const SQueltNodeCreation& creation,
                                            IQueltSerializationSupport*& serialization)
{
    return created(new CQueltMeshSceneNode(creation.Reader.getSceneChangeListener(), nullptr, creation.Parent,
                                           creation.SceneManager, creation.Id, creation.Position),
                   serialization);
}

scene::ISceneNode* createQueltCameraSceneNode(const SQueltNodeCreation& creation,
                                              IQueltSerializationSupport*& serialization)
{
    return created(new CQueltCameraSceneNode(creation.Reader.getSceneChangeListener(), creation.Parent,
                                             creation.SceneManager, creation.Id, creation.Position,
                                             core::vector3df(0, 0, 100)),
                   serialization);
}

scene::ISceneNode* createQueltLightSceneNode(const SQueltNodeCreation& creation,
                                             IQueltSerializationSupport*& serialization)
{
    const video::SColorf colour(1.f, 1.f, 1.f, 128.f / 255.f); // 0x80FFFFFF, each channel / 255
    return created(new CQueltLightSceneNode(creation.Parent, creation.SceneManager, creation.Id, creation.Position,
                                            colour, 50.f),
                   serialization);
}

// The stored header's position is not applied: the node's matrix places its children.
scene::ISceneNode* createQueltDummyTransformationSceneNode(const SQueltNodeCreation& creation,
                                                           IQueltSerializationSupport*& serialization)
{
    return created(new CQueltDummyTransformationSceneNode(creation.Reader.getSceneChangeListener(), creation.Parent,
                                                          creation.SceneManager, creation.Id),
                   serialization);
}

scene::ISceneNode* createQueltGeneratedMeshNode(scene::ISceneNode* parent, scene::ISceneManager* sceneManager,
                                                scene::SMesh* mesh)
{
    CQueltMeshSceneNode* node = new CQueltMeshSceneNode(nullptr, nullptr, parent, sceneManager, -1);
    node->setGeneratedMesh(mesh);
    return node;
}

scene::ISceneNode* createQuelt2DOverlayNode(const SQueltNodeCreation& creation,
                                            IQueltSerializationSupport*& serialization)
{
    TarnwickDevice* device = creation.Reader.getDevice();
    return created(new CQuelt2DOverlayNode(creation.Parent, creation.SceneManager, creation.Id,
                                           device ? device->getGUIEnvironment() : nullptr,
                                           device ? device->getCursorControl() : nullptr, creation.Position),
                   serialization);
}

scene::ISceneNode* createQueltHotspotNode(const SQueltNodeCreation& creation, IQueltSerializationSupport*& serialization)
{
    return created(new CQueltHotspotNode(creation.Parent, creation.SceneManager, creation.Id,
                                         creation.SceneManager->getSceneCollisionManager(), creation.Position),
                   serialization);
}

scene::ISceneNode* createQuelt2DMobileInputNode(const SQueltNodeCreation& creation,
                                                IQueltSerializationSupport*& serialization)
{
    TarnwickDevice* device = creation.Reader.getDevice();
    return created(new CQuelt2DMobileInputNode(creation.Parent, creation.SceneManager, creation.Id,
                                               device ? device->getGUIEnvironment() : nullptr,
                                               device ? device->getCursorControl() : nullptr, device,
                                               creation.Position),
                   serialization);
}

// The sky box is drawn around the camera: the stored position plays no part.
scene::ISceneNode* createQueltSkyBoxSceneNode(const SQueltNodeCreation& creation,
                                              IQueltSerializationSupport*& serialization)
{
    return created(new CQueltSkyBoxSceneNode(creation.Reader.getSceneChangeListener(), creation.Parent,
                                             creation.SceneManager, creation.Id),
                   serialization);
}

scene::ISceneNode* createQueltBillboardSceneNode(const SQueltNodeCreation& creation,
                                                 IQueltSerializationSupport*& serialization)
{
    return created(new CQueltBillboardSceneNode(creation.Reader.getSceneChangeListener(), creation.Parent,
                                                creation.SceneManager, creation.Id, creation.Position,
                                                core::dimension2d<f32>(10, 10)),
                   serialization);
}

scene::ISceneNode* createQueltPathSceneNode(const SQueltNodeCreation& creation,
                                            IQueltSerializationSupport*& serialization)
{
    return created(new CQueltPathSceneNode(creation.Parent, creation.SceneManager, creation.Id, creation.Position),
                   serialization);
}

scene::ISceneNode* createQuelt3DSoundSceneNode(const SQueltNodeCreation& creation,
                                               IQueltSerializationSupport*& serialization)
{
    CQuelt3DSoundSceneNode* node = new CQuelt3DSoundSceneNode(creation.Reader.getSoundEngine(), creation.Parent,
                                                              creation.SceneManager, creation.Id);
    node->setPosition(creation.Position);
    return created(node, serialization);
}

scene::ISceneNode* createQueltParticleSystemSceneNode(const SQueltNodeCreation& creation,
                                                      IQueltSerializationSupport*& serialization)
{
    return created(new CQueltParticleSystemSceneNode(creation.Reader.getSceneChangeListener(), creation.Parent,
                                                     creation.SceneManager, creation.Id, creation.Position),
                   serialization);
}

scene::ISceneNode* createQueltAnimatedMeshSceneNode(const SQueltNodeCreation& creation,
                                                    IQueltSerializationSupport*& serialization)
{
    scene::CQueltAnimatedMeshSceneNode* node = new scene::CQueltAnimatedMeshSceneNode(
        creation.Reader.getSceneChangeListener(), nullptr, creation.Parent, creation.SceneManager, creation.Id);
    node->setPosition(creation.Position);
    return created(node, serialization);
}
