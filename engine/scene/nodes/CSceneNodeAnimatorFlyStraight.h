// Moves its node from Start to End in TimeForWay milliseconds of virtual time, then keeps it
// at End; with Loop it jumps back to Start after every run.
#ifndef TARN_SCENE_C_SCENE_NODE_ANIMATOR_FLY_STRAIGHT_H
#define TARN_SCENE_C_SCENE_NODE_ANIMATOR_FLY_STRAIGHT_H

#include "engine/core/vector3d.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"

namespace tarn {
namespace scene {

class CSceneNodeAnimatorFlyStraight : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorFlyStraight(const core::vector3df& start, const core::vector3df& end, u32 timeForWay,
                                  bool loop, u32 timeMs);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override { return ESNAT_FLY_STRAIGHT; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

protected:
    // Recomputes the direction, length and speed after Start, End or TimeForWay changed.
    void recalculate();
    core::vector3df positionAt(u32 timeMs) const;
    // True once a run without Loop, or a run of no time, is over.
    bool hasArrivedAt(u32 timeMs) const;

    core::vector3df Start;
    core::vector3df End;
    core::vector3df Vector;
    f32 WayLength;
    f32 TimeFactor;
    u32 StartTime;
    u32 TimeForWay;
    bool Loop;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SCENE_NODE_ANIMATOR_FLY_STRAIGHT_H
