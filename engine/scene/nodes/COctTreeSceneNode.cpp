#include "engine/scene/nodes/COctTreeSceneNode.h"

#include "engine/scene/nodes/materialPasses.h"

#include <type_traits>

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/meshes/IMesh.h"
#include "engine/scene/meshes/IMeshBuffer.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

const s32 NoMesh = -1;

} // namespace

COctTreeSceneNode::COctTreeSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, s32 minimalPolysPerNode)
    : ISceneNode(parent, manager, id), VertexType(NoMesh), MinimalPolysPerNode(minimalPolysPerNode), PassCount(0),
      DrawnTriangles(0)
{
}

COctTreeSceneNode::~COctTreeSceneNode()
{
    releaseTree();
}

video::SMaterial& COctTreeSceneNode::getMaterial(u32 index)
{
    return index < Materials.size() ? Materials[index] : ISceneNode::getMaterial(index);
}

template <class TSelf, class TVisit>
void COctTreeSceneNode::forActiveTree(TSelf& self, TVisit&& visit)
{
    switch (self.VertexType) {
    case video::EVT_STANDARD: visit(self.StandardTree); break;
    case video::EVT_2TCOORDS: visit(self.TwoCoordsTree); break;
    case video::EVT_TANGENTS: visit(self.TangentsTree); break;
    default: break;
    }
}

s32 COctTreeSceneNode::getBranchCount() const
{
    s32 count = 0;
    forActiveTree(*this, [&count](const auto& tree) { count = tree.Tree ? tree.Tree->getBranchCount() : 0; });
    return count;
}

// ---- building -----------------------------------------------------------------------------------

template <class T>
void COctTreeSceneNode::release(STree<T>& tree)
{
    delete tree.Tree;
    tree.Tree = nullptr;
    tree.Chunks.clear();
}

void COctTreeSceneNode::releaseTree()
{
    release(StandardTree);
    release(TwoCoordsTree);
    release(TangentsTree);
    Materials.clear();
}

template <class T>
void COctTreeSceneNode::addChunk(STree<T>& tree, const IMeshBuffer* buffer)
{
    Materials.push_back(buffer->getMaterial());
    tree.Chunks.push_back(typename OctTree<T>::SMeshChunk());
    typename OctTree<T>::SMeshChunk& chunk = tree.Chunks.getLast();
    chunk.MaterialId = static_cast<s32>(Materials.size()) - 1;

    const T* vertices = static_cast<const T*>(buffer->getVertices());
    const u32 vertexCount = buffer->getVertexCount();
    chunk.Vertices.reallocate(vertexCount);
    for (u32 i = 0; i < vertexCount; ++i)
        chunk.Vertices.push_back(vertices[i]);

    // A triangle naming a vertex the buffer does not have is left out.
    const u16* indices = buffer->getIndices();
    chunk.Indices.reallocate(buffer->getIndexCount());
    for (u32 t = 0; t + 2 < buffer->getIndexCount(); t += 3) {
        if (indices[t] >= vertexCount || indices[t + 1] >= vertexCount || indices[t + 2] >= vertexCount)
            continue;
        chunk.Indices.push_back(indices[t]);
        chunk.Indices.push_back(indices[t + 1]);
        chunk.Indices.push_back(indices[t + 2]);
    }
}

bool COctTreeSceneNode::buildTree(IMesh* mesh)
{
    if (!mesh)
        return false;

    const c8* cachedName = SceneManager->getMeshCache()->getMeshName(mesh);
    MeshName = cachedName ? cachedName : "";
    releaseTree();
    VertexType = NoMesh;
    Box = mesh->getBoundingBox();

    if (mesh->getMeshBufferCount() == 0)
        return true;
    VertexType = mesh->getMeshBuffer(0)->getVertexType();
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        const IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        if (buffer->getVertexCount() > 0 && buffer->getIndexCount() > 0 && buffer->getVertexType() == VertexType)
            forActiveTree(*this, [this, buffer](auto& tree) { addChunk(tree, buffer); });
    }
    forActiveTree(*this, [this](auto& tree) {
        typedef typename std::remove_pointer<decltype(tree.Tree)>::type TTree;
        tree.Tree = new TTree(tree.Chunks, MinimalPolysPerNode);
    });
    return true;
}

// ---- drawing ------------------------------------------------------------------------------------

bool COctTreeSceneNode::isTransparent(const video::SMaterial& material) const
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    video::IMaterialRenderer* renderer = driver ? driver->getMaterialRenderer(material.MaterialType) : nullptr;
    return renderer && renderer->isTransparent();
}

void COctTreeSceneNode::onRegisterSceneNode()
{
    if (IsVisible) {
        PassCount = 0;
        DrawnTriangles = 0;
        registerForMaterialPasses(SceneManager, this, Materials.size(),
                                  [this](u32 i) { return isTransparent(Materials[i]); });
    }
    ISceneNode::onRegisterSceneNode();
}

template <class T>
void COctTreeSceneNode::renderTree(STree<T>& tree, video::IVideoDriver* driver, const SViewFrustum& frustum,
                                   bool transparentPass)
{
    if (!tree.Tree)
        return;
    tree.Tree->collectVisible(frustum);
    const typename OctTree<T>::SVisibleIndices* visible = tree.Tree->getIndexData();
    for (u32 i = 0; i < tree.Chunks.size(); ++i) {
        const video::SMaterial& material = Materials[static_cast<u32>(tree.Chunks[i].MaterialId)];
        if (visible[i].CurrentSize == 0 || isTransparent(material) != transparentPass)
            continue;
        const u32 triangles = static_cast<u32>(visible[i].CurrentSize) / 3;
        driver->setMaterial(material);
        driver->drawIndexedTriangleList(tree.Chunks[i].Vertices.const_pointer(), tree.Chunks[i].Vertices.size(),
                                        visible[i].Indices, triangles);
        DrawnTriangles += triangles;
    }
}

void COctTreeSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (VertexType == NoMesh || !driver || !camera)
        return;

    const bool transparentPass = SceneManager->getSceneNodeRenderPass() == ERP_TRANSPARENT;
    ++PassCount;
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

    // The view in the node's own space, where the tree's boxes are.
    SViewFrustum frustum = *camera->getViewFrustum();
    core::matrix4 toNodeSpace;
    AbsoluteTransformation.getInverse(toNodeSpace);
    frustum.transform(toNodeSpace);

    forActiveTree(*this, [&](auto& tree) { renderTree(tree, driver, frustum, transparentPass); });

    // Once per frame, whichever pass comes first.
    if (DebugDataVisible && !Materials.empty() && PassCount == 1)
        drawDebugData(driver, frustum);
}

void COctTreeSceneNode::drawDebugData(video::IVideoDriver* driver, const SViewFrustum& frustum)
{
    video::SMaterial material;
    material.Lighting = false;
    driver->setMaterial(material);

    if (DebugDataVisible & EDD_BUFFER_BBOXES) {
        auto drawBox = [driver](const core::aabbox3df& box) { driver->draw3DBox(box, video::SColor(0xFFFFFFFF)); };
        forActiveTree(*this, [&](const auto& tree) {
            if (tree.Tree)
                tree.Tree->visitBranchBoxes(frustum.getBoundingBox(), drawBox);
        });
    }
    if (DebugDataVisible & EDD_BBOX)
        driver->draw3DBox(Box, video::SColor(0x00FF0000));
}

// ---- attributes -----------------------------------------------------------------------------------

void COctTreeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addInt("MinimalPolysPerNode", MinimalPolysPerNode);
    out->addString("Mesh", MeshName.c_str());
}

void COctTreeSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    const s32 oldMinimal = MinimalPolysPerNode;
    MinimalPolysPerNode = in->getAttributeAsInt("MinimalPolysPerNode");
    core::stringc newMeshName = in->getAttributeAsString("Mesh");
    if (newMeshName.size() == 0)
        newMeshName = MeshName;

    // Without any name there is nothing to load.
    IAnimatedMesh* animated = newMeshName.size() > 0 ? SceneManager->getMesh(newMeshName.c_str()) : nullptr;
    IMesh* mesh = animated ? animated->getMesh(0) : nullptr;
    if (mesh && (newMeshName != MeshName || MinimalPolysPerNode != oldMinimal))
        buildTree(mesh);

    ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace tarn
