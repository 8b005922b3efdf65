// Turns its node. Continuous (the stored form): Rotation degrees per axis every 10 ms of
// virtual time. Timed (made by the change-rotation action): from a start rotation to the
// target Rotation by quaternion slerp until endTime, then it removes itself from the node;
// a turn whose end time equals its start time never turns and stays.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ROTATION_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ROTATION_H

#include "engine/core/vector3d.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "player/behaviours/IQueltAnimationDrawerSupport.h"
#include "player/document/IQueltSerializationSupport.h"

namespace tarn {
namespace scene {

class CQueltAnimatorRotation : public ISceneNodeAnimator,
                               public IQueltSerializationSupport,
                               public IQueltAnimationDrawerSupport
{
public:
    CQueltAnimatorRotation(u32 timeMs, const core::vector3df& rotation);

    // Makes the behaviour a timed turn from start to target, reached at endTime.
    void setTimedRotation(const core::vector3df& target, const core::vector3df& start, u32 endTime);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    // The Rotation vector only.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    const core::vector3df& getRotation() const { return Rotation; }
    bool isTimed() const { return Timed; }

private:
    void turnContinuously(ISceneNode* node, u32 timeMs);
    void turnTimed(ISceneNode* node, u32 timeMs);

    core::vector3df Rotation;
    u32 LastTime;
    bool Timed;
    u32 EndTime;
    core::vector3df StartRotation;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ROTATION_H
