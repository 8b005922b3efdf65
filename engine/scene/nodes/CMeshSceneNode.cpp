#include "engine/scene/nodes/CMeshSceneNode.h"

#include "engine/scene/nodes/materialPasses.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/meshDebugDrawing.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/materialTransparency.h"

namespace tarn {
namespace scene {

CMeshSceneNode::CMeshSceneNode(IMesh* mesh, ISceneNode* parent, ISceneManager* manager, s32 id,
                               const core::vector3df& position, const core::vector3df& rotation,
                               const core::vector3df& scale)
    : IMeshSceneNode(parent, manager, id, position, rotation, scale), Mesh(nullptr), PassCount(0),
      ReadOnlyMaterials(false)
{
    releaseIfThrows(Mesh, [&] { setMesh(mesh); });
}

CMeshSceneNode::~CMeshSceneNode()
{
    if (Mesh)
        Mesh->drop();
}

void CMeshSceneNode::setMesh(IMesh* mesh)
{
    if (!mesh)
        return;
    mesh->grab();
    if (Mesh)
        Mesh->drop();
    Mesh = mesh;
    copyMaterials();
}

void CMeshSceneNode::copyMaterials()
{
    Materials.clear();
    if (!Mesh)
        return;
    video::SMaterial material;
    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i) {
        // A missing buffer repeats the previous material.
        const IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
        if (buffer)
            material = buffer->getMaterial();
        Materials.push_back(material);
    }
}

u32 CMeshSceneNode::getMaterialCount() const
{
    if (Mesh && ReadOnlyMaterials)
        return Mesh->getMeshBufferCount();
    return Materials.size();
}

video::SMaterial& CMeshSceneNode::getMaterial(u32 index)
{
    if (Mesh && ReadOnlyMaterials && index < Mesh->getMeshBufferCount()) {
        const IMeshBuffer* buffer = Mesh->getMeshBuffer(index);
        ReadOnlyMaterial = buffer ? buffer->getMaterial() : video::SMaterial();
        return ReadOnlyMaterial;
    }
    if (index < Materials.size())
        return Materials[index];
    return ISceneNode::getMaterial(index);
}

const core::aabbox3df& CMeshSceneNode::getBoundingBox() const
{
    return Mesh ? Mesh->getBoundingBox() : Box;
}

bool CMeshSceneNode::isTransparent(const video::SMaterial& material) const
{
    return video::isTransparentMaterial(SceneManager->getVideoDriver(), material);
}

const video::SMaterial& CMeshSceneNode::drawingMaterial(u32 i) const
{
    return ReadOnlyMaterials ? Mesh->getMeshBuffer(i)->getMaterial() : Materials[i];
}

void CMeshSceneNode::onRegisterSceneNode()
{
    if (!IsVisible)
        return;

    PassCount = 0;
    const bool fromBuffers = ReadOnlyMaterials && Mesh;
    const u32 count = fromBuffers ? Mesh->getMeshBufferCount() : Materials.size();
    registerForMaterialPasses(SceneManager, this, count, [this, fromBuffers](u32 i) {
        if (!fromBuffers)
            return isTransparent(Materials[i]);
        const IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
        return buffer && isTransparent(buffer->getMaterial()); // a missing buffer counts as solid
    });

    ISceneNode::onRegisterSceneNode();
}

void CMeshSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!Mesh || !driver)
        return;

    const bool transparentPass = SceneManager->getSceneNodeRenderPass() == ERP_TRANSPARENT;
    ++PassCount;

    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    Box = Mesh->getBoundingBox();

    if (DebugDataVisible && PassCount == 1 && (DebugDataVisible & EDD_HALF_TRANSPARENT))
        drawHalfTransparent(driver);
    else
        drawBuffersOfPass(driver, transparentPass);

    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

    if (DebugDataVisible && PassCount == 1)
        drawDebugData(driver);
}

void CMeshSceneNode::drawBuffersOfPass(video::IVideoDriver* driver, bool transparentPass)
{
    const u32 count = Mesh->getMeshBufferCount();
    for (u32 i = 0; i < count; ++i) {
        const IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
        if (!buffer || (!ReadOnlyMaterials && i >= Materials.size()))
            continue;
        const video::SMaterial& material = drawingMaterial(i);
        if (isTransparent(material) != transparentPass)
            continue;
        driver->setMaterial(material);
        driver->drawMeshBuffer(buffer);
    }
}

void CMeshSceneNode::drawHalfTransparent(video::IVideoDriver* driver)
{
    const u32 count = Mesh->getMeshBufferCount() < Materials.size() ? Mesh->getMeshBufferCount() : Materials.size();
    for (u32 i = 0; i < count; ++i) {
        video::SMaterial material = Materials[i];
        material.MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
        driver->setMaterial(material);
        driver->drawMeshBuffer(Mesh->getMeshBuffer(i));
    }
}

void CMeshSceneNode::drawDebugData(video::IVideoDriver* driver)
{
    video::SMaterial debugMaterial;
    debugMaterial.Lighting = false;
    driver->setMaterial(debugMaterial);

    if (DebugDataVisible & EDD_BBOX)
        driver->draw3DBox(Box, video::SColor(0xFFFFFFFF));

    if (DebugDataVisible & EDD_BUFFER_BBOXES) {
        for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
            driver->draw3DBox(Mesh->getMeshBuffer(i)->getBoundingBox(), BufferBoxColour);
    }

    if (DebugDataVisible & EDD_NORMALS)
        drawNormals(driver);

    if (DebugDataVisible & EDD_WIRE_OVERLAY) {
        debugMaterial.Wireframe = true;
        driver->setMaterial(debugMaterial);
        for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
            driver->drawMeshBuffer(Mesh->getMeshBuffer(i));
    }
}

void CMeshSceneNode::drawNormals(video::IVideoDriver* driver)
{
    IMesh* arrowMesh = debugNormalArrow(SceneManager);
    if (!arrowMesh)
        return;

    for (u32 b = 0; b < Mesh->getMeshBufferCount(); ++b)
        drawNormalArrows(driver, arrowMesh, Mesh->getMeshBuffer(b), AbsoluteTransformation);
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
}

ISceneNode* CMeshSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager, ISceneChangeListener* /*listener*/)
{
    CMeshSceneNode* copy = new CMeshSceneNode(Mesh, newParent ? newParent : Parent,
                                              newManager ? newManager : SceneManager, ID, RelativeTranslation,
                                              RelativeRotation, RelativeScale);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->ReadOnlyMaterials = ReadOnlyMaterials;
        copy->Materials = Materials;
    });
}

const c8* CMeshSceneNode::cachedMeshName(const IMesh* mesh) const
{
    IMeshCache* cache = SceneManager ? SceneManager->getMeshCache() : nullptr;
    const c8* name = cache ? cache->getMeshName(mesh) : nullptr;
    return name ? name : "";
}

void CMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    out->addString("Mesh", cachedMeshName(Mesh));
    out->addBool("ReadOnlyMaterials", ReadOnlyMaterials);
}

void CMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    if (!in)
        return;
    const core::stringc oldName = cachedMeshName(Mesh);
    const core::stringc newName = in->getAttributeAsString("Mesh");
    ReadOnlyMaterials = in->getAttributeAsBool("ReadOnlyMaterials");

    if (newName.size() > 0 && newName != oldName) {
        IAnimatedMesh* loaded = SceneManager->getMesh(newName.c_str());
        IMesh* frame = loaded ? loaded->getMesh(0) : nullptr;
        if (frame)
            setMesh(frame);
    }

    ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace tarn
