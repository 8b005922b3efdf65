// The bone node: draws nothing; its transform is written from or read into its joint by
// the animated mesh node.
#ifndef TARN_SCENE_C_BONE_SCENE_NODE_H
#define TARN_SCENE_C_BONE_SCENE_NODE_H

#include "engine/scene/nodes/IBoneSceneNode.h"

namespace tarn {
namespace scene {

class CBoneSceneNode : public IBoneSceneNode
{
public:
    CBoneSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, u32 boneIndex, const c8* boneName);

    const c8* getBoneName() const override { return getName(); }
    u32 getBoneIndex() const override { return BoneIndex; }
    bool setAnimationMode(u32 mode) override;
    u32 getAnimationMode() const override { return AnimationMode; }
    void setSkinningSpace(u32 space) override { SkinningSpace = space; }
    u32 getSkinningSpace() const override { return SkinningSpace; }
    void updateAbsolutePositionOfAllChildren() override;

    // Runs the animators and the children, but leaves the absolute transformation to the
    // animated mesh node, which updates it after copying the joints in.
    void onAnimate(u32 timeMs) override;
    void render() override {}
    const core::aabbox3df& getBoundingBox() const override { return Box; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    static void updateSubtree(ISceneNode* node);

    u32 BoneIndex;
    core::aabbox3df Box;
    u32 AnimationMode;
    u32 SkinningSpace;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_BONE_SCENE_NODE_H
