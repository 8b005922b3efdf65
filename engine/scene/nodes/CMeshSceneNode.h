// Draws a static mesh under its transformation, with its own copies of the mesh's
// materials (or the mesh's own with read-only materials). A mesh with solid and
// transparent buffers is filed for both passes and draws in each only the buffers of that
// pass.
#ifndef TARN_SCENE_C_MESH_SCENE_NODE_H
#define TARN_SCENE_C_MESH_SCENE_NODE_H

#include "engine/core/tarnArray.h"
#include "engine/scene/nodes/IMeshSceneNode.h"

namespace tarn {

namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

class CMeshSceneNode : public IMeshSceneNode
{
public:
    CMeshSceneNode(IMesh* mesh, ISceneNode* parent, ISceneManager* manager, s32 id,
                   const core::vector3df& position = core::vector3df(0, 0, 0),
                   const core::vector3df& rotation = core::vector3df(0, 0, 0),
                   const core::vector3df& scale = core::vector3df(1, 1, 1));
    ~CMeshSceneNode() override;

    void onRegisterSceneNode() override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override;
    // With read-only materials, a scratch copy of the buffer's material.
    video::SMaterial& getMaterial(u32 index) override;
    u32 getMaterialCount() const override;
    E_SCENE_NODE_TYPE getType() const override { return ESNT_MESH; }
    ISceneNode* clone(ISceneNode* newParent = nullptr, ISceneManager* newManager = nullptr,
                      ISceneChangeListener* listener = nullptr) override;

    // A null mesh is ignored.
    void setMesh(IMesh* mesh) override;
    IMesh* getMesh() override { return Mesh; }
    void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
    bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

protected:
    // The mesh cache's name of mesh, or "".
    const c8* cachedMeshName(const IMesh* mesh) const;

    // What registering and drawing read of the node come first, next to the scene node's own.
    IMesh* Mesh;
    s32 PassCount;
    bool ReadOnlyMaterials;
    core::aabbox3df Box;
    core::array<video::SMaterial> Materials;
    video::SMaterial ReadOnlyMaterial;

private:
    void copyMaterials();
    // The material buffer i is drawn with.
    const video::SMaterial& drawingMaterial(u32 i) const;
    bool isTransparent(const video::SMaterial& material) const;
    void drawBuffersOfPass(video::IVideoDriver* driver, bool transparentPass);
    void drawHalfTransparent(video::IVideoDriver* driver);
    void drawDebugData(video::IVideoDriver* driver);
    void drawNormals(video::IVideoDriver* driver);
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_MESH_SCENE_NODE_H
