#include "player/nodes/CQueltSkyBoxSceneNode.h"

#include <initializer_list>

#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/nodes/CSkyBoxSceneNode.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/IVideoDriver.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/queltNodeAttributes.h"

using namespace tarn;

namespace {

const u32 FACE_COUNT = 6;

// One quad of the face, texture coordinates from exactly 0 to 1.
void addFace(scene::SMesh* mesh, u32 face)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
    dropIfThrows(buffer, [&] {
        for (u32 corner = 0; corner < 4; ++corner)
            buffer->Vertices.push_back(scene::makeSkyBoxVertex(face, corner, 0.f));
        for (u16 index : {0, 1, 2, 0, 2, 3})
            buffer->Indices.push_back(index);
        buffer->Material.Lighting = false;
        buffer->Material.ZWriteEnable = false;
        buffer->Material.ZBuffer = 0;
        buffer->recalculateBoundingBox();
        mesh->addMeshBuffer(buffer);
    });
    buffer->drop();
}

// Six buffers of one quad each; one reference for the caller. A failed allocation leaves
// nothing of it.
scene::SMesh* createCubeMesh()
{
    scene::SMesh* mesh = new scene::SMesh();
    dropIfThrows(mesh, [mesh] {
        for (u32 face = 0; face < FACE_COUNT; ++face)
            addFace(mesh, face);
    });
    mesh->recalculateBoundingBox();
    return mesh;
}

} // namespace

CQueltSkyBoxSceneNode::CQueltSkyBoxSceneNode(scene::ISceneChangeListener* listener, scene::ISceneNode* parent,
                                             scene::ISceneManager* manager, s32 id)
    : CQueltMeshSceneNode(listener, nullptr, parent, manager, id)
{
    scene::SMesh* cube = createCubeMesh();
    setGeneratedMesh(cube);
    cube->drop();
    setAutomaticCulling(scene::EAC_OFF);
    Box.reset(0.f, 0.f, 0.f);
}

scene::E_SCENE_NODE_TYPE CQueltSkyBoxSceneNode::getType() const
{
    return static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_SKY_BOX);
}

void CQueltSkyBoxSceneNode::setGeneratedMesh(scene::SMesh* mesh)
{
    CQueltMeshSceneNode::setGeneratedMesh(mesh);
    for (u32 i = 0; i < getMaterialCount(); ++i)
        getMaterial(i).TextureLayer[0].TextureWrap = video::ETC_CLAMP_TO_EDGE;
}

void CQueltSkyBoxSceneNode::onRegisterSceneNode()
{
    if (!IsVisible)
        return;
    SceneManager->registerForPass(this, scene::ERP_SKY_BOX);
    ISceneNode::onRegisterSceneNode();
}

void CQueltSkyBoxSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!Mesh || !driver || !camera || driver->getTexturesDisabled())
        return;
    if (camera->isOrthogonal())
        renderOrthogonalFace(driver, *camera);
    else
        renderAroundCamera(driver, *camera);
}

void CQueltSkyBoxSceneNode::renderAroundCamera(video::IVideoDriver* driver, const scene::ICameraSceneNode& camera)
{
    driver->setTransform(video::ETS_WORLD, scene::getSkyBoxWorldTransformation(AbsoluteTransformation, camera));
    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i) {
        const scene::IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
        const video::SMaterial* material = sourceMaterial(i);
        if (!buffer || !material)
            continue;
        driver->setMaterial(*material);
        driver->drawMeshBuffer(buffer);
    }
}

void CQueltSkyBoxSceneNode::renderOrthogonalFace(video::IVideoDriver* driver,
                                                 const scene::ICameraSceneNode& camera)
{
    const u32 face = scene::getSkyBoxFaceInView(camera);
    const video::SMaterial* material = face < Mesh->getMeshBufferCount() ? sourceMaterial(face) : nullptr;
    if (video::ITexture* texture = material ? material->getTexture(0) : nullptr)
        scene::drawSkyBoxFaceOverScreen(driver, texture);
}

scene::ISceneNode* CQueltSkyBoxSceneNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager,
                                                scene::ISceneChangeListener* listener)
{
    CQueltSkyBoxSceneNode* copy = new CQueltSkyBoxSceneNode(listener, newParent ? newParent : Parent,
                                                            newManager ? newManager : SceneManager, ID);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copyMeshNodeMembersTo(copy, false);
    });
}

void CQueltSkyBoxSceneNode::deserialize(CQueltDeserializer* reader)
{
    CQueltMeshSceneNode::deserialize(reader);
    Box.reset(0.f, 0.f, 0.f);
}

void CQueltSkyBoxSceneNode::serializeAttributes(io::IAttributes* out,
                                                io::SAttributeExchangeOptions* /*options*/) const
{
    serializeCommonAttributes(this, out);
}

void CQueltSkyBoxSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* /*options*/)
{
    deserializeCommonAttributes(this, in);
}
