#include "player/behaviours/CQueltAnimatorRotation.h"

#include "engine/core/quaternion.h"
#include "engine/core/tarnMath.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

namespace tarn {
namespace scene {

namespace {

const f32 ROTATION_RADIANS_TO_DEGREES = 57.29578f;
const f64 MS_PER_STEP = 10.0;

core::quaternion quaternionOfDegrees(const core::vector3df& degrees)
{
    const core::vector3df radians = degrees * core::DEGTORAD;
    return core::quaternion(radians.X, radians.Y, radians.Z);
}

} // namespace

CQueltAnimatorRotation::CQueltAnimatorRotation(u32 timeMs, const core::vector3df& rotation)
    : Rotation(rotation), LastTime(timeMs), Timed(false), EndTime(0)
{
}

void CQueltAnimatorRotation::setTimedRotation(const core::vector3df& target, const core::vector3df& start,
                                              u32 endTime)
{
    Rotation = target;
    StartRotation = start;
    EndTime = endTime;
    Timed = true;
}

void CQueltAnimatorRotation::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node)
        return;
    if (Timed)
        turnTimed(node, timeMs);
    else
        turnContinuously(node, timeMs);
}

void CQueltAnimatorRotation::turnContinuously(ISceneNode* node, u32 timeMs)
{
    const u32 elapsed = timeMs - LastTime;
    if (elapsed == 0)
        return;
    const f32 steps = static_cast<f32>(elapsed / MS_PER_STEP);
    node->setRotation(node->getRotation() + Rotation * steps);
    LastTime = timeMs;
}

void CQueltAnimatorRotation::turnTimed(ISceneNode* node, u32 timeMs)
{
    if (EndTime == LastTime)
        return;
    const f32 fraction = static_cast<f32>(timeMs - LastTime) / static_cast<f32>(EndTime - LastTime);
    if (fraction > 1.f) {
        // The last reference may be the node's: nothing may follow.
        node->removeAnimator(this);
        return;
    }
    core::quaternion turned;
    turned.slerp(quaternionOfDegrees(StartRotation), quaternionOfDegrees(Rotation), fraction);
    core::vector3df radians;
    turned.toEulerRadians(radians);
    node->setRotation(radians * ROTATION_RADIANS_TO_DEGREES);
}

ISceneNodeAnimator* CQueltAnimatorRotation::createClone(ISceneNode* /*node*/, ISceneManager* /*newManager*/)
{
    return new CQueltAnimatorRotation(LastTime, Rotation);
}

s32 CQueltAnimatorRotation::getType() const
{
    return EBT_ROTATION;
}

void CQueltAnimatorRotation::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* /*options*/) const
{
    out->addVector3d("Rotation", Rotation);
}

void CQueltAnimatorRotation::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* /*options*/)
{
    Rotation = in->getAttributeAsVector3d("Rotation");
}

void CQueltAnimatorRotation::serialize(CQueltSerializer* writer)
{
    writer->writeVector3df(Rotation);
}

void CQueltAnimatorRotation::deserialize(CQueltDeserializer* reader)
{
    reader->readVector3df(Rotation);
}

} // namespace scene
} // namespace tarn
