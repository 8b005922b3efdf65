// Moves its node on a circle of Radius around Center in the plane normal to Direction,
// Speed radians per millisecond of virtual time.
#ifndef TARN_SCENE_C_SCENE_NODE_ANIMATOR_FLY_CIRCLE_H
#define TARN_SCENE_C_SCENE_NODE_ANIMATOR_FLY_CIRCLE_H

#include "engine/core/vector3d.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"

namespace tarn {
namespace scene {

class CSceneNodeAnimatorFlyCircle : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorFlyCircle(u32 timeMs, const core::vector3df& center, f32 radius, f32 speed,
                                const core::vector3df& direction);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override { return ESNAT_FLY_CIRCLE; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

    // The two unit axes spanning the circle's plane.
    const core::vector3df& getAxisU() const { return VecU; }
    const core::vector3df& getAxisV() const { return VecV; }

protected:
    // Normalises Direction and recomputes the two axes.
    void init();

    core::vector3df Center;
    core::vector3df Direction;
    core::vector3df VecU;
    core::vector3df VecV;
    f32 Radius;
    f32 Speed;
    u32 StartTime;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SCENE_NODE_ANIMATOR_FLY_CIRCLE_H
