// Moves its node along a closed cardinal spline through Points, Speed segments per second of
// virtual time from StartTime on; after the last point it goes on to the first.
#ifndef TARN_SCENE_C_SCENE_NODE_ANIMATOR_FOLLOW_SPLINE_H
#define TARN_SCENE_C_SCENE_NODE_ANIMATOR_FOLLOW_SPLINE_H

#include "engine/core/tarnArray.h"
#include "engine/core/vector3d.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"

namespace tarn {
namespace scene {

class CSceneNodeAnimatorFollowSpline : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorFollowSpline(u32 startTime, const core::array<core::vector3df>& points, f32 speed = 1.0f,
                                   f32 tightness = 0.5f);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override { return ESNAT_FOLLOW_SPLINE; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

    const core::array<core::vector3df>& getPoints() const { return Points; }

private:
    core::vector3df positionAt(u32 timeMs) const;
    // The point at index, taken round the closed spline once either way.
    const core::vector3df& pointAround(s32 index) const;

    core::array<core::vector3df> Points;
    f32 Speed;
    f32 Tightness;
    u32 StartTime;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SCENE_NODE_ANIMATOR_FOLLOW_SPLINE_H
