#include "engine/scene/nodes/CSceneNodeAnimatorRotation.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ISceneNode.h"

namespace tarn {
namespace scene {

CSceneNodeAnimatorRotation::CSceneNodeAnimatorRotation(u32 timeMs, const core::vector3df& rotation)
    : Rotation(rotation), StartTime(timeMs)
{
}

void CSceneNodeAnimatorRotation::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node)
        return;
    const u32 elapsed = timeMs - StartTime;
    if (elapsed == 0)
        return;
    const f32 tenMsSteps = elapsed / 10.0f;
    node->setRotation(node->getRotation() + Rotation * tenMsSteps);
    StartTime = timeMs;
}

ISceneNodeAnimator* CSceneNodeAnimatorRotation::createClone(ISceneNode* /*node*/, ISceneManager* /*newManager*/)
{
    return new CSceneNodeAnimatorRotation(StartTime, Rotation);
}

void CSceneNodeAnimatorRotation::serializeAttributes(io::IAttributes* out,
                                                     io::SAttributeExchangeOptions* /*options*/) const
{
    out->addVector3d("Rotation", Rotation);
}

void CSceneNodeAnimatorRotation::deserializeAttributes(io::IAttributes* in,
                                                       io::SAttributeExchangeOptions* /*options*/)
{
    Rotation = in->getAttributeAsVector3d("Rotation");
}

} // namespace scene
} // namespace tarn
