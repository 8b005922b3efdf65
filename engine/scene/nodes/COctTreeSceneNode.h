// Draws a large static mesh through an octree: the mesh's buffers are copied once into
// chunks, sorted into a tree of the buffers' vertex layout, and every frame only the
// triangles of the branches that meet the camera's view are drawn, one indexed list per
// material. Buffers of another layout than the first buffer's are left out. Drawing
// allocates nothing.
#ifndef TARN_SCENE_C_OCT_TREE_SCENE_NODE_H
#define TARN_SCENE_C_OCT_TREE_SCENE_NODE_H

#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/nodes/OctTree.h"
#include "engine/video/S3DVertex.h"

namespace tarn {

namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

class IMesh;
class IMeshBuffer;

class COctTreeSceneNode : public ISceneNode
{
public:
    COctTreeSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, s32 minimalPolysPerNode = 512);
    ~COctTreeSceneNode() override;

    void onRegisterSceneNode() override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    // Past the material count: a scratch default material.
    video::SMaterial& getMaterial(u32 index) override;
    u32 getMaterialCount() const override { return Materials.size(); }
    E_SCENE_NODE_TYPE getType() const override { return ESNT_OCT_TREE; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

    // Replaces whatever an earlier mesh left; false for a null mesh, which changes nothing.
    bool buildTree(IMesh* mesh);
    void releaseTree();

    // Branches of the current tree, 0 without one.
    s32 getBranchCount() const;
    // Triangles drawn by the last render, over all passes since the last registration.
    u32 getLastDrawnTriangleCount() const { return DrawnTriangles; }

private:
    template <class T>
    struct STree
    {
        OctTree<T>* Tree = nullptr;
        core::array<typename OctTree<T>::SMeshChunk> Chunks;
    };

    template <class T>
    void addChunk(STree<T>& tree, const IMeshBuffer* buffer);
    template <class T>
    void renderTree(STree<T>& tree, video::IVideoDriver* driver, const SViewFrustum& frustum, bool transparentPass);
    template <class T>
    static void release(STree<T>& tree);
    // Calls visit with the tree of the mesh's vertex layout; nothing without a mesh.
    template <class TSelf, class TVisit>
    static void forActiveTree(TSelf& self, TVisit&& visit);
    bool isTransparent(const video::SMaterial& material) const;
    void drawDebugData(video::IVideoDriver* driver, const SViewFrustum& frustum);

    core::aabbox3df Box;
    STree<video::S3DVertex> StandardTree;
    STree<video::S3DVertex2TCoords> TwoCoordsTree;
    STree<video::S3DVertexTangents> TangentsTree;
    s32 VertexType;
    core::array<video::SMaterial> Materials;
    core::stringc MeshName;
    s32 MinimalPolysPerNode;
    s32 PassCount;
    u32 DrawnTriangles;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_OCT_TREE_SCENE_NODE_H
