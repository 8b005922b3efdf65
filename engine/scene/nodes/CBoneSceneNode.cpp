#include "engine/scene/nodes/CBoneSceneNode.h"

#include "engine/io/IAttributes.h"

namespace tarn {
namespace scene {

CBoneSceneNode::CBoneSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, u32 boneIndex,
                               const c8* boneName)
    : IBoneSceneNode(parent, manager, id), BoneIndex(boneIndex), AnimationMode(EBM_AUTOMATIC),
      SkinningSpace(ESKS_LOCAL)
{
    setName(boneName ? boneName : "");
}

bool CBoneSceneNode::setAnimationMode(u32 mode)
{
    AnimationMode = mode;
    return true;
}

void CBoneSceneNode::onAnimate(u32 timeMs)
{
    if (!IsVisible)
        return;
    runAnimators(timeMs);
    animateChildren(timeMs);
}

void CBoneSceneNode::updateAbsolutePositionOfAllChildren()
{
    updateSubtree(this);
}

void CBoneSceneNode::updateSubtree(ISceneNode* node)
{
    node->updateAbsolutePosition();
    for (ISceneNode* child : node->getChildren())
        updateSubtree(child);
}

void CBoneSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    out->addInt("BoneIndex", static_cast<s32>(BoneIndex));
    out->addEnum("AnimationMode", static_cast<s32>(AnimationMode), BoneAnimationModeNames);
}

void CBoneSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    if (!in)
        return;
    BoneIndex = static_cast<u32>(in->getAttributeAsInt("BoneIndex"));
    AnimationMode = static_cast<u32>(in->getAttributeAsEnumeration("AnimationMode", BoneAnimationModeNames));
    const core::stringc boneName = in->getAttributeAsString("BoneName");
    ISceneNode::deserializeAttributes(in, options);
    // A "Name" attribute, when present, wins over the bone name.
    if (!in->existsAttribute("Name"))
        setName(boneName);
}

} // namespace scene
} // namespace tarn
