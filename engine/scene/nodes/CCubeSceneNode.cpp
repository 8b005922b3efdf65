#include "engine/scene/nodes/CCubeSceneNode.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

const u16 CubeIndices[36] = {0, 2, 1, 0, 3, 2, 1, 5, 4, 1, 2, 5, 4, 6, 7, 4, 5, 6,
                             7, 3, 0, 7, 6, 3, 9, 5, 2, 9, 8, 5, 0, 11, 10, 0, 10, 7};

// The unit cube from (0,0,0) to (1,1,1); normals are the unnormalised corner directions.
// Vertices 8 to 11 repeat corners with other texture coordinates for the top and bottom.
const video::S3DVertex CubeVertices[12] = {
    video::S3DVertex(0, 0, 0, -1, -1, -1, 0xFFFFFFFF, 0, 1), video::S3DVertex(1, 0, 0, 1, -1, -1, 0xFFFFFFFF, 1, 1),
    video::S3DVertex(1, 1, 0, 1, 1, -1, 0xFFFFFFFF, 1, 0),   video::S3DVertex(0, 1, 0, -1, 1, -1, 0xFFFFFFFF, 0, 0),
    video::S3DVertex(1, 0, 1, 1, -1, 1, 0xFFFFFFFF, 0, 1),   video::S3DVertex(1, 1, 1, 1, 1, 1, 0xFFFFFFFF, 0, 0),
    video::S3DVertex(0, 1, 1, -1, 1, 1, 0xFFFFFFFF, 1, 0),   video::S3DVertex(0, 0, 1, -1, -1, 1, 0xFFFFFFFF, 1, 1),
    video::S3DVertex(0, 1, 1, -1, 1, 1, 0xFFFFFFFF, 0, 1),   video::S3DVertex(0, 1, 0, -1, 1, -1, 0xFFFFFFFF, 1, 1),
    video::S3DVertex(1, 0, 1, 1, -1, 1, 0xFFFFFFFF, 1, 0),   video::S3DVertex(1, 0, 0, 1, -1, -1, 0xFFFFFFFF, 0, 0),
};

const f32 MinimalSize = 0.0001f;

} // namespace

CCubeSceneNode::CCubeSceneNode(f32 size, ISceneNode* parent, ISceneManager* manager, s32 id,
                               const core::vector3df& position, const core::vector3df& rotation,
                               const core::vector3df& scale)
    : IMeshSceneNode(parent, manager, id, position, rotation, scale), Buffer(new SMeshBuffer()), Size(size)
{
    dropIfThrows(Buffer, [this] { Mesh.addMeshBuffer(Buffer); });
    Buffer->drop();
    for (u16 index : CubeIndices)
        Buffer->Indices.push_back(index);
    setSize();
}

void CCubeSceneNode::setSize()
{
    Buffer->Vertices.set_used(0);
    Buffer->BoundingBox.reset(0, 0, 0);
    for (const video::S3DVertex& unit : CubeVertices) {
        video::S3DVertex vertex = unit;
        vertex.Pos = (vertex.Pos - core::vector3df(0.5f, 0.5f, 0.5f)) * Size;
        Buffer->Vertices.push_back(vertex);
        Buffer->BoundingBox.addInternalPoint(vertex.Pos);
    }
}

void CCubeSceneNode::onRegisterSceneNode()
{
    if (IsVisible)
        SceneManager->registerForPass(this, ERP_AUTOMATIC);
    ISceneNode::onRegisterSceneNode();
}

void CCubeSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    driver->setMaterial(Buffer->Material);
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    driver->drawMeshBuffer(Buffer);
}

const core::aabbox3df& CCubeSceneNode::getBoundingBox() const
{
    return Buffer->BoundingBox;
}

video::SMaterial& CCubeSceneNode::getMaterial(u32 /*index*/)
{
    return Buffer->Material;
}

ISceneNode* CCubeSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager, ISceneChangeListener* /*listener*/)
{
    CCubeSceneNode* copy = new CCubeSceneNode(Size, newParent ? newParent : Parent,
                                              newManager ? newManager : SceneManager, ID, RelativeTranslation);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->getMaterial(0) = getMaterial(0);
    });
}

void CCubeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    if (out)
        out->addFloat("Size", Size);
}

void CCubeSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    if (!in)
        return;
    Size = in->getAttributeAsFloat("Size");
    if (Size < MinimalSize)
        Size = MinimalSize;
    setSize();
    ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace tarn
