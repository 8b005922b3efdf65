// A UV sphere of a given radius and polygon counts, built by the geometry creator; it owns
// its mesh, which cannot be replaced from outside.
#ifndef TARN_SCENE_C_SPHERE_SCENE_NODE_H
#define TARN_SCENE_C_SPHERE_SCENE_NODE_H

#include "engine/scene/nodes/IMeshSceneNode.h"

namespace tarn {
namespace scene {

class CSphereSceneNode : public IMeshSceneNode
{
public:
    CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode* parent, ISceneManager* manager, s32 id,
                     const core::vector3df& position = core::vector3df(0, 0, 0),
                     const core::vector3df& rotation = core::vector3df(0, 0, 0),
                     const core::vector3df& scale = core::vector3df(1, 1, 1));
    ~CSphereSceneNode() override;

    void onRegisterSceneNode() override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override;
    // Buffer 0's material; callers stay below getMaterialCount.
    video::SMaterial& getMaterial(u32 index) override;
    u32 getMaterialCount() const override { return 1; }
    E_SCENE_NODE_TYPE getType() const override { return ESNT_SPHERE; }
    ISceneNode* clone(ISceneNode* newParent = nullptr, ISceneManager* newManager = nullptr,
                      ISceneChangeListener* listener = nullptr) override;

    IMesh* getMesh() override { return Mesh; }
    void setMesh(IMesh* /*mesh*/) override {}
    void setReadOnlyMaterials(bool /*readonly*/) override {}
    bool isReadOnlyMaterials() const override { return false; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    IMesh* Mesh;
    core::aabbox3df Box;
    f32 Radius;
    u32 PolyCountX;
    u32 PolyCountY;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SPHERE_SCENE_NODE_H
