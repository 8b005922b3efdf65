// The engine's camera: a left-handed look-at view and a perspective projection that maps
// depth to 0..1, rebuilt with the frustum at every registration.
#ifndef TARN_SCENE_C_CAMERA_SCENE_NODE_H
#define TARN_SCENE_C_CAMERA_SCENE_NODE_H

#include "engine/scene/nodes/ICameraSceneNode.h"

namespace tarn {
namespace scene {

class CCameraSceneNode : public ICameraSceneNode
{
public:
    CCameraSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id,
                     const core::vector3df& position = core::vector3df(0, 0, 0),
                     const core::vector3df& lookat = core::vector3df(0, 0, 100));

    void setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal = false) override;
    const core::matrix4& getProjectionMatrix() const override;
    const core::matrix4& getViewMatrix() const override;
    void setTarget(const core::vector3df& pos, ISceneChangeListener* listener = nullptr) override;
    const core::vector3df& getTarget() const override { return Target; }
    void setUpVector(const core::vector3df& pos) override { UpVector = pos; }
    const core::vector3df& getUpVector() const override { return UpVector; }
    f32 getNearValue() const override { return ZNear; }
    f32 getFarValue() const override { return ZFar; }
    f32 getAspectRatio() const override { return Aspect; }
    f32 getFOV() const override { return Fovy; }
    void setNearValue(f32 zn) override;
    void setFarValue(f32 zf) override;
    void setAspectRatio(f32 aspect) override;
    void setFOV(f32 fovy) override;
    const SViewFrustum* getViewFrustum() const override { return &ViewArea; }
    void setInputReceiverEnabled(bool enabled) override { InputReceiverEnabled = enabled; }
    bool isInputReceiverEnabled() const override { return InputReceiverEnabled; }
    void bindTargetAndRotation(bool bound) override { TargetAndRotationAreBound = bound; }
    bool getTargetAndRotationBinding() const override { return TargetAndRotationAreBound; }

    bool OnEvent(const SEvent& event) override;
    void onRegisterSceneNode() override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override { return ViewArea.getBoundingBox(); }
    using ISceneNode::setRotation;
    void setRotation(const core::vector3df& rotation) override;
    E_SCENE_NODE_TYPE getType() const override { return ESNT_CAMERA; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

    void recalculateProjectionMatrix();
    void recalculateViewArea();

protected:
    core::vector3df Target;
    core::vector3df UpVector;
    f32 Fovy;
    f32 Aspect;
    f32 ZNear;
    f32 ZFar;
    SViewFrustum ViewArea;
    bool InputReceiverEnabled;
    bool TargetAndRotationAreBound;

private:
    // Width / height of the driver's render target; previous when the height is 0.
    f32 renderTargetAspect(f32 previous) const;
    void recalculateViewMatrix();
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_CAMERA_SCENE_NODE_H
