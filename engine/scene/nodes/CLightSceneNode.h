// The engine's dynamic light. Point and spot lights take their position from the node and
// are culled by a box of half-size radius² / 2; spot and directional lights shine along the
// node's +Z axis turned by its absolute rotation.
#ifndef TARN_SCENE_C_LIGHT_SCENE_NODE_H
#define TARN_SCENE_C_LIGHT_SCENE_NODE_H

#include "engine/scene/nodes/ILightSceneNode.h"

namespace tarn {

namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

class CLightSceneNode : public ILightSceneNode
{
public:
    CLightSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, const core::vector3df& position,
                    video::SColorf color, f32 radius);

    void onRegisterSceneNode() override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    E_SCENE_NODE_TYPE getType() const override { return ESNT_LIGHT; }
    ISceneNode* clone(ISceneNode* newParent = nullptr, ISceneManager* newManager = nullptr,
                      ISceneChangeListener* listener = nullptr) override;

    void setLightData(const video::SLight& light) override { LightData = light; }
    const video::SLight& getLightData() const override { return LightData; }
    video::SLight& getLightData() override { return LightData; }
    void setRadius(f32 radius) override;
    f32 getRadius() const override { return LightData.Radius; }
    void setLightType(u32 type) override { LightData.Type = type; }
    u32 getLightType() const override { return LightData.Type; }
    void enableCastShadow(bool shadow = true) override { LightData.CastShadows = shadow; }
    bool getCastShadow() const override { return LightData.CastShadows; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

protected:
    // Brings direction, position, box and culling in step with the node.
    virtual void updateLight();
    // Spot and directional lights: the node's +Z axis turned by its absolute rotation.
    void updateLightDirection();
    // The light's own attributes, without those of the node.
    void deserializeLightAttributes(io::IAttributes* in);
    void drawDebugData(video::IVideoDriver* driver);

    video::SLight LightData;
    core::aabbox3df Box;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_LIGHT_SCENE_NODE_H
