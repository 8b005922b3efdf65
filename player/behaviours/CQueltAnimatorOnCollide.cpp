#include "player/behaviours/CQueltAnimatorOnCollide.h"

#include <cmath>

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "player/actions/SVQNodeReference.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourScene.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

namespace tarn {
namespace scene {

namespace {

const f32 DEFAULT_DISTANCE = 10.f;
const char* const NEAR_TO_WHAT_LITERALS[] = {"The current active camera", "A scene node", nullptr};
const char* const TRIGGERED_WHEN_LITERALS[] = {"Enters Radius", "Leaves Radius", nullptr};
const char NEAR_NODE_ATTRIBUTE[] = "Near to which SceneNode";
const u32 CIRCLE_SEGMENTS = 32;

// The index of the enumeration's value in the literals, or current when it has none there.
s32 readChoice(io::IAttributes* in, const char* name, const char* const* literals, s32 current)
{
    const s32 index = in->getAttributeAsEnumeration(name, literals);
    return index >= 0 ? index : current;
}

} // namespace

CQueltAnimatorOnCollide::CQueltAnimatorOnCollide(ISceneManager* sceneManager)
    : CQueltActionTrigger(sceneManager), TriggeredWhen(ETW_ENTERS_RADIUS), NearToWhat(ENTW_ACTIVE_CAMERA),
      Distance(DEFAULT_DISTANCE), OtherNodeId(-1), WasNear(false)
{
}

ISceneNode* CQueltAnimatorOnCollide::findOther() const
{
    if (NearToWhat == ENTW_ACTIVE_CAMERA)
        return SceneManager->getActiveCamera();
    if (OtherNodeId == -1)
        return nullptr;
    return SceneManager->getSceneNodeFromId(OtherNodeId);
}

void CQueltAnimatorOnCollide::animateNode(ISceneNode* node, u32 /*timeMs*/)
{
    if (!node || !SceneManager || isShownInEditor(SceneManager))
        return;
    ISceneNode* other = findOther();
    if (!other || other == node)
        return;
    const bool near = other->getAbsolutePosition().getDistanceTo(node->getAbsolutePosition()) < Distance;
    const bool fires = TriggeredWhen == ETW_ENTERS_RADIUS ? near && !WasNear
                                                          : TriggeredWhen == ETW_LEAVES_RADIUS && !near && WasNear;
    WasNear = near;
    if (fires)
        runAction(other);
}

ISceneNodeAnimator* CQueltAnimatorOnCollide::createClone(ISceneNode* /*node*/, ISceneManager* /*newManager*/)
{
    CQueltAnimatorOnCollide* clone = new CQueltAnimatorOnCollide(SceneManager);
    return finishClone(clone, [&] {
        clone->TriggeredWhen = TriggeredWhen;
        clone->NearToWhat = NearToWhat;
        clone->Distance = Distance;
        clone->OtherNodeId = OtherNodeId;
        cloneActionInto(*clone);
    });
}

s32 CQueltAnimatorOnCollide::getType() const
{
    return EBT_ON_PROXIMITY;
}

void CQueltAnimatorOnCollide::serializeAttributes(io::IAttributes* out,
                                                  io::SAttributeExchangeOptions* /*options*/) const
{
    out->addFloat("Distance", Distance);
    out->addEnum("Near to what", NearToWhat, NEAR_TO_WHAT_LITERALS);
    if (NearToWhat == ENTW_SCENE_NODE) {
        SVQNodeReference other;
        other.Id = OtherNodeId;
        other.serializeAttribute(out, NEAR_NODE_ATTRIBUTE, SceneManager);
    }
    out->addEnum("Triggered when", TriggeredWhen, TRIGGERED_WHEN_LITERALS);
    serializeActionAttribute(out);
}

void CQueltAnimatorOnCollide::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* /*options*/)
{
    Distance = std::fabs(in->getAttributeAsFloat("Distance"));
    NearToWhat = readChoice(in, "Near to what", NEAR_TO_WHAT_LITERALS, NearToWhat);
    OtherNodeId = deserializeNodeIdAttribute(in, NEAR_NODE_ATTRIBUTE, OtherNodeId, SceneManager);
    TriggeredWhen = readChoice(in, "Triggered when", TRIGGERED_WHEN_LITERALS, TriggeredWhen);
    deserializeActionAttribute(in);
}

void CQueltAnimatorOnCollide::serialize(CQueltSerializer* writer)
{
    writer->writeS32(TriggeredWhen);
    writer->writeS32(NearToWhat);
    writer->writeF32(Distance);
    writer->writeS32(OtherNodeId);
    writeActionTail(writer);
}

void CQueltAnimatorOnCollide::deserialize(CQueltDeserializer* reader)
{
    TriggeredWhen = reader->readS32();
    NearToWhat = reader->readS32();
    Distance = reader->readF32();
    OtherNodeId = reader->readS32();
    readActionTail(reader);
}

void CQueltAnimatorOnCollide::drawInEditor(video::IVideoDriver* driver, ISceneNode* node, video::SColor colour)
{
    if (!driver || !node)
        return;
    driver->setTransform(video::ETS_WORLD, core::matrix4());
    driver->setMaterial(video::SMaterial());
    const core::vector3df centre = node->getAbsolutePosition();
    core::vector3df previous = centre + core::vector3df(Distance, 0.f, 0.f);
    for (u32 i = 1; i <= CIRCLE_SEGMENTS; ++i) {
        const f32 angle = 2.f * core::PI * i / CIRCLE_SEGMENTS;
        const core::vector3df point = centre + core::vector3df(std::cos(angle), 0.f, std::sin(angle)) * Distance;
        driver->draw3DLine(previous, point, colour);
        previous = point;
    }
}

} // namespace scene
} // namespace tarn
