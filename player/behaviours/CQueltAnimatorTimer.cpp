#include "player/behaviours/CQueltAnimatorTimer.h"

#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourScene.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

namespace tarn {
namespace scene {

namespace {

const s32 DEFAULT_INTERVAL_MS = 5000;

} // namespace

CQueltAnimatorTimer::CQueltAnimatorTimer(ISceneManager* sceneManager)
    : CQueltActionTrigger(sceneManager), LastRunTime(getRealTime()), IntervalMS(DEFAULT_INTERVAL_MS)
{
}

void CQueltAnimatorTimer::animateNode(ISceneNode* node, u32 /*timeMs*/)
{
    if (!SceneManager || isShownInEditor(SceneManager) || IntervalMS <= 0 || !node)
        return;
    const u32 now = getRealTime();
    if (now - LastRunTime > static_cast<u32>(IntervalMS)) {
        runAction(node);
        LastRunTime = now;
    }
}

ISceneNodeAnimator* CQueltAnimatorTimer::createClone(ISceneNode* /*node*/, ISceneManager* newManager)
{
    CQueltAnimatorTimer* clone = new CQueltAnimatorTimer(newManager);
    return finishClone(clone, [&] {
        clone->IntervalMS = IntervalMS;
        cloneActionInto(*clone);
    });
}

s32 CQueltAnimatorTimer::getType() const
{
    return EBT_TIMER;
}

void CQueltAnimatorTimer::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* /*options*/) const
{
    out->addInt("IntervalMS", IntervalMS);
    serializeActionAttribute(out);
}

void CQueltAnimatorTimer::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* /*options*/)
{
    IntervalMS = in->getAttributeAsInt("IntervalMS");
    deserializeActionAttribute(in);
}

void CQueltAnimatorTimer::serialize(CQueltSerializer* writer)
{
    writer->writeS32(IntervalMS);
    writeActionTail(writer);
}

void CQueltAnimatorTimer::deserialize(CQueltDeserializer* reader)
{
    IntervalMS = reader->readS32();
    readActionTail(reader);
}

} // namespace scene
} // namespace tarn
