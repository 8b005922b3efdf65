#include "engine/scene/nodes/CSceneNodeAnimatorFlyStraight.h"

#include <cmath>

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ISceneNode.h"

namespace tarn {
namespace scene {

CSceneNodeAnimatorFlyStraight::CSceneNodeAnimatorFlyStraight(const core::vector3df& start,
                                                             const core::vector3df& end, u32 timeForWay, bool loop,
                                                             u32 timeMs)
    : Start(start), End(end), WayLength(0.f), TimeFactor(0.f), StartTime(timeMs), TimeForWay(timeForWay),
      Loop(loop)
{
    recalculate();
}

void CSceneNodeAnimatorFlyStraight::recalculate()
{
    Vector = End - Start;
    WayLength = Vector.getLength();
    Vector.normalize();
    TimeFactor = TimeForWay > 0 ? WayLength / TimeForWay : 0.f;
}

bool CSceneNodeAnimatorFlyStraight::hasArrivedAt(u32 timeMs) const
{
    // A way of no time is over at once, with or without Loop.
    return TimeForWay == 0 || (!Loop && timeMs - StartTime >= TimeForWay);
}

core::vector3df CSceneNodeAnimatorFlyStraight::positionAt(u32 timeMs) const
{
    if (hasArrivedAt(timeMs))
        return End;
    const u32 elapsed = timeMs - StartTime;
    const f32 t = static_cast<f32>(std::fmod(static_cast<f32>(elapsed), static_cast<f32>(TimeForWay)));
    return Start + Vector * t * TimeFactor;
}

void CSceneNodeAnimatorFlyStraight::animateNode(ISceneNode* node, u32 timeMs)
{
    if (node)
        node->setPosition(positionAt(timeMs));
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyStraight::createClone(ISceneNode* /*node*/, ISceneManager* /*newManager*/)
{
    return new CSceneNodeAnimatorFlyStraight(Start, End, TimeForWay, Loop, StartTime);
}

void CSceneNodeAnimatorFlyStraight::serializeAttributes(io::IAttributes* out,
                                                        io::SAttributeExchangeOptions* /*options*/) const
{
    out->addVector3d("Start", Start);
    out->addVector3d("End", End);
    out->addInt("TimeForWay", static_cast<s32>(TimeForWay));
    out->addBool("Loop", Loop);
}

void CSceneNodeAnimatorFlyStraight::deserializeAttributes(io::IAttributes* in,
                                                          io::SAttributeExchangeOptions* /*options*/)
{
    Start = in->getAttributeAsVector3d("Start");
    End = in->getAttributeAsVector3d("End");
    const s32 timeForWay = in->getAttributeAsInt("TimeForWay");
    TimeForWay = timeForWay > 0 ? static_cast<u32>(timeForWay) : 0;
    Loop = in->getAttributeAsBool("Loop");
    recalculate();
}

} // namespace scene
} // namespace tarn
