#include "player/behaviours/CQueltAnimatorOnFirstFrame.h"

#include "engine/io/IAttributes.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourScene.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

namespace tarn {
namespace scene {

CQueltAnimatorOnFirstFrame::CQueltAnimatorOnFirstFrame(ISceneManager* sceneManager)
    : CQueltActionTrigger(sceneManager), Done(false), AlsoOnReload(false)
{
}

void CQueltAnimatorOnFirstFrame::animateNode(ISceneNode* node, u32 /*timeMs*/)
{
    if (Done)
        return;
    Done = true;
    if (isShownInEditor(SceneManager) || (!AlsoOnReload && isReloadedScene(SceneManager)))
        return;
    runAction(node);
}

ISceneNodeAnimator* CQueltAnimatorOnFirstFrame::createClone(ISceneNode* /*node*/, ISceneManager* newManager)
{
    CQueltAnimatorOnFirstFrame* clone = new CQueltAnimatorOnFirstFrame(newManager);
    return finishClone(clone, [&] {
        clone->AlsoOnReload = AlsoOnReload;
        cloneActionInto(*clone);
    });
}

s32 CQueltAnimatorOnFirstFrame::getType() const
{
    return EBT_ON_FIRST_FRAME;
}

IVQAction* CQueltAnimatorOnFirstFrame::findActionByType(s32 /*type*/)
{
    return nullptr;
}

void CQueltAnimatorOnFirstFrame::serializeAttributes(io::IAttributes* out,
                                                     io::SAttributeExchangeOptions* /*options*/) const
{
    out->addBool("AlsoOnReload", AlsoOnReload);
    serializeActionAttribute(out);
}

void CQueltAnimatorOnFirstFrame::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* /*options*/)
{
    AlsoOnReload = in->getAttributeAsBool("AlsoOnReload");
    deserializeActionAttribute(in);
}

void CQueltAnimatorOnFirstFrame::serialize(CQueltSerializer* writer)
{
    writer->writeBool(AlsoOnReload);
    writeActionTail(writer);
}

void CQueltAnimatorOnFirstFrame::deserialize(CQueltDeserializer* reader)
{
    AlsoOnReload = reader->readBool();
    readActionTail(reader);
}

} // namespace scene
} // namespace tarn
