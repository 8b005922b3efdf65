#include "engine/scene/nodes/CSceneNodeAnimatorFlyCircle.h"

#include <cmath>

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ISceneNode.h"

namespace tarn {
namespace scene {

CSceneNodeAnimatorFlyCircle::CSceneNodeAnimatorFlyCircle(u32 timeMs, const core::vector3df& center, f32 radius,
                                                         f32 speed, const core::vector3df& direction)
    : Center(center), Direction(direction), Radius(radius), Speed(speed), StartTime(timeMs)
{
    init();
}

void CSceneNodeAnimatorFlyCircle::init()
{
    Direction.normalize();
    // Any vector off the direction gives the first axis; the second is normal to both.
    const core::vector3df helper = Direction.Y == 0.f ? core::vector3df(0, 50, 0) : core::vector3df(50, 0, 0);
    VecV = helper.crossProduct(Direction);
    VecV.normalize();
    VecU = VecV.crossProduct(Direction);
    VecU.normalize();
}

void CSceneNodeAnimatorFlyCircle::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node)
        return;
    const f32 angle = Speed * static_cast<f32>(timeMs - StartTime);
    node->setPosition(Center + (VecU * std::cos(angle) + VecV * std::sin(angle)) * Radius);
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyCircle::createClone(ISceneNode* /*node*/, ISceneManager* /*newManager*/)
{
    return new CSceneNodeAnimatorFlyCircle(StartTime, Center, Radius, Speed, Direction);
}

void CSceneNodeAnimatorFlyCircle::serializeAttributes(io::IAttributes* out,
                                                      io::SAttributeExchangeOptions* /*options*/) const
{
    out->addVector3d("Center", Center);
    out->addFloat("Radius", Radius);
    out->addFloat("Speed", Speed);
    out->addVector3d("Direction", Direction);
}

void CSceneNodeAnimatorFlyCircle::deserializeAttributes(io::IAttributes* in,
                                                        io::SAttributeExchangeOptions* /*options*/)
{
    Center = in->getAttributeAsVector3d("Center");
    Radius = in->getAttributeAsFloat("Radius");
    Speed = in->getAttributeAsFloat("Speed");
    Direction = in->getAttributeAsVector3d("Direction");
    StartTime = 0;
    // A missing or zero direction flies around the Y axis.
    if (Direction.equals(core::vector3df(0, 0, 0), 0.000001f))
        Direction.set(0, 1, 0);
    init();
}

} // namespace scene
} // namespace tarn
