#include "engine/scene/nodes/CSceneNodeAnimatorFollowSpline.h"

#include <cmath>

#include "engine/core/hermiteSpline.h"
#include "engine/core/tarnMath.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/indexedAttributeName.h"
#include "engine/scene/nodes/ISceneNode.h"

namespace tarn {
namespace scene {

CSceneNodeAnimatorFollowSpline::CSceneNodeAnimatorFollowSpline(u32 startTime,
                                                               const core::array<core::vector3df>& points,
                                                               f32 speed, f32 tightness)
    : Points(points), Speed(speed), Tightness(tightness), StartTime(startTime)
{
}

const core::vector3df& CSceneNodeAnimatorFollowSpline::pointAround(s32 index) const
{
    const s32 count = static_cast<s32>(Points.size());
    if (index < 0)
        index += count;
    else if (index >= count)
        index -= count;
    return Points[static_cast<u32>(index)];
}

core::vector3df CSceneNodeAnimatorFollowSpline::positionAt(u32 timeMs) const
{
    const f32 segments = static_cast<f32>(static_cast<f32>(timeMs - StartTime) * Speed * 0.001f);
    const f32 whole = std::floor(segments);
    const f32 u = segments - whole;
    const s32 index = static_cast<s32>(static_cast<u32>(core::truncateToS32(whole)) % Points.size());

    return core::hermiteSplinePoint(pointAround(index - 1), pointAround(index), pointAround(index + 1),
                                    pointAround(index + 2), u, Tightness);
}

void CSceneNodeAnimatorFollowSpline::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node || Points.empty())
        return;
    node->setPosition(Points.size() == 1 ? Points[0] : positionAt(timeMs));
}

ISceneNodeAnimator* CSceneNodeAnimatorFollowSpline::createClone(ISceneNode* /*node*/,
                                                                ISceneManager* /*newManager*/)
{
    return new CSceneNodeAnimatorFollowSpline(StartTime, Points, Speed, Tightness);
}

void CSceneNodeAnimatorFollowSpline::serializeAttributes(io::IAttributes* out,
                                                         io::SAttributeExchangeOptions* options) const
{
    out->addFloat("Speed", Speed);
    out->addFloat("Tightness", Tightness);
    for (u32 i = 0; i < Points.size(); ++i)
        out->addVector3d(indexedAttributeName("Point", i + 1).c_str(), Points[i]);
    // The editor shows one empty point to fill.
    if (options && (options->Flags & io::EAEF_FOR_EDITOR))
        out->addVector3d(indexedAttributeName("Point", Points.size() + 1).c_str(), core::vector3df(0, 0, 0));
}

void CSceneNodeAnimatorFollowSpline::deserializeAttributes(io::IAttributes* in,
                                                           io::SAttributeExchangeOptions* options)
{
    Speed = in->getAttributeAsFloat("Speed");
    Tightness = in->getAttributeAsFloat("Tightness");
    Points.clear();
    for (u32 i = 1;; ++i) {
        const core::stringc name = indexedAttributeName("Point", i);
        if (!in->existsAttribute(name.c_str()))
            break;
        Points.push_back(in->getAttributeAsVector3d(name.c_str()));
    }

    // Drops the empty slot the editor showed (and a second one left from an earlier edit).
    if (options && (options->Flags & io::EAEF_FOR_EDITOR)) {
        for (int pass = 0; pass < 2; ++pass) {
            if (Points.size() > 2 && Points.getLast().equals(core::vector3df(0, 0, 0), 0.000001f))
                Points.erase(Points.size() - 1);
        }
    }
}

} // namespace scene
} // namespace tarn
