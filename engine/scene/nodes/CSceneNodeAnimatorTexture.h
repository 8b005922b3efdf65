// Shows a sequence of textures on layer 0 of its node's materials, TimePerFrame
// milliseconds each; without Loop the last one stays.
#ifndef TARN_SCENE_C_SCENE_NODE_ANIMATOR_TEXTURE_H
#define TARN_SCENE_C_SCENE_NODE_ANIMATOR_TEXTURE_H

#include "engine/core/tarnArray.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"

namespace tarn {

namespace video {
class ITexture;
} // namespace video

namespace scene {

class CSceneNodeAnimatorTexture : public ISceneNodeAnimator
{
public:
    // Every entry is kept, null ones too; the others are grabbed.
    CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures, s32 timePerFrame, bool loop,
                              u32 timeMs);
    ~CSceneNodeAnimatorTexture() override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override { return ESNAT_TEXTURE; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    void clearTextures();
    void addTexture(video::ITexture* texture);
    void recalculateEndTime();
    u32 frameAt(u32 timeMs) const;

    core::array<video::ITexture*> Textures;
    // Zero or less shows the first texture only.
    s32 TimePerFrame;
    u32 StartTime;
    u32 EndTime;
    bool Loop;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SCENE_NODE_ANIMATOR_TEXTURE_H
