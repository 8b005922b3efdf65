// The engine's volume light: one static 16-bit mesh buffer drawn in the transparent pass
// with the one-texture-blend material. Fins across X and across Z lean away from a light
// point below the foot. The node reports the cube's type code. Subdivisions are kept within
// 1 and MaxSubdivisions, so that the buffer never needs more than 16-bit indices.
#ifndef TARN_SCENE_C_VOLUME_LIGHT_SCENE_NODE_H
#define TARN_SCENE_C_VOLUME_LIGHT_SCENE_NODE_H

#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/effects/IVolumeLightSceneNode.h"

namespace tarn {
namespace scene {

class CVolumeLightSceneNode : public IVolumeLightSceneNode
{
public:
    // 6 + 12 (U + 1) + 12 (V + 1) vertices at the most stay below 65,536.
    static constexpr u32 MaxSubdivisions = 2729;

    CVolumeLightSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, u32 subdivU = 32, u32 subdivV = 32,
                          video::SColor foot = video::SColor(51, 0, 230, 180),
                          video::SColor tail = video::SColor(0, 0, 0, 0),
                          const core::vector3df& position = core::vector3df(0, 0, 0),
                          const core::vector3df& rotation = core::vector3df(0, 0, 0),
                          const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));
    ~CVolumeLightSceneNode() override;
    CVolumeLightSceneNode(const CVolumeLightSceneNode&) = delete;
    CVolumeLightSceneNode& operator=(const CVolumeLightSceneNode&) = delete;

    void onRegisterSceneNode() override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override { return LightMesh->BoundingBox; }
    video::SMaterial& getMaterial(u32 /*index*/) override { return LightMesh->Material; }
    u32 getMaterialCount() const override { return 1; }
    E_SCENE_NODE_TYPE getType() const override { return ESNT_CUBE; }
    // The copy keeps the default light distance and size.
    ISceneNode* clone(ISceneNode* newParent = nullptr, ISceneManager* newManager = nullptr,
                      ISceneChangeListener* listener = nullptr) override;

    void setSubDivideU(u32 divisions) override;
    void setSubDivideV(u32 divisions) override;
    u32 getSubDivideU() const override { return DivisionsU; }
    u32 getSubDivideV() const override { return DivisionsV; }
    void setFootColour(video::SColor colour) override;
    void setTailColour(video::SColor colour) override;
    video::SColor getFootColour() const override { return FootColour; }
    video::SColor getTailColour() const override { return TailColour; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

    const IMeshBuffer* getMeshBuffer() const { return LightMesh; }

private:
    void buildGeometry();
    void addFinsAcrossX(f32 halfX, f32 halfZ);
    void addFinsAcrossZ(f32 halfX, f32 halfZ);
    // The point where the fin from foot ends.
    core::vector3df tailOf(const core::vector3df& foot) const;
    // Appends the index of an equal vertex already there, or the vertex itself.
    void emit(const core::vector3df& position, video::SColor colour, f32 s, f32 t);

    SMeshBuffer* LightMesh;
    f32 LightDistance;
    u32 DivisionsU;
    u32 DivisionsV;
    video::SColor FootColour;
    video::SColor TailColour;
    core::vector3df LightSize;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_VOLUME_LIGHT_SCENE_NODE_H
