// An axis-aligned cube of a given edge length centred on the node's origin; it owns its
// one mesh buffer, which cannot be replaced from outside.
#ifndef TARN_SCENE_C_CUBE_SCENE_NODE_H
#define TARN_SCENE_C_CUBE_SCENE_NODE_H

#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/meshes/SMesh.h"

namespace tarn {
namespace scene {

class CCubeSceneNode : public IMeshSceneNode
{
public:
    CCubeSceneNode(f32 size, ISceneNode* parent, ISceneManager* manager, s32 id,
                   const core::vector3df& position = core::vector3df(0, 0, 0),
                   const core::vector3df& rotation = core::vector3df(0, 0, 0),
                   const core::vector3df& scale = core::vector3df(1, 1, 1));

    void onRegisterSceneNode() override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override;
    video::SMaterial& getMaterial(u32 index) override;
    u32 getMaterialCount() const override { return 1; }
    E_SCENE_NODE_TYPE getType() const override { return ESNT_CUBE; }
    ISceneNode* clone(ISceneNode* newParent = nullptr, ISceneManager* newManager = nullptr,
                      ISceneChangeListener* listener = nullptr) override;

    IMesh* getMesh() override { return &Mesh; }
    void setMesh(IMesh* /*mesh*/) override {}
    void setReadOnlyMaterials(bool /*readonly*/) override {}
    bool isReadOnlyMaterials() const override { return false; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    // Rebuilds the vertices and the buffer's box for Size.
    void setSize();

    // The mesh's one buffer, which Mesh holds; reached directly, as the frame passes ask it.
    SMeshBuffer* Buffer;
    SMesh Mesh;
    f32 Size;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_CUBE_SCENE_NODE_H
