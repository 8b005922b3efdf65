// Shows its textures one after another, TimePerFrame milliseconds each, on texture layer 0
// of every material of its node or of the material MaterialIndex; with Loop off the last
// one stays. The cycle starts at the scene's first frame, or where restart put it.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ANIMATE_TEXTURES_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ANIMATE_TEXTURES_H

#include "engine/core/tarnArray.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "player/behaviours/IQueltAnimationDrawerSupport.h"
#include "player/document/IQueltSerializationSupport.h"

namespace tarn {
namespace video {
class ITexture;
} // namespace video
namespace scene {

enum E_TEXTURE_CHANGE_TARGET
{
    ETCT_ALL_MATERIALS = 0,
    ETCT_MATERIAL_WITH_INDEX = 1
};

class CQueltAnimatorAnimateTextures : public ISceneNodeAnimator,
                                      public IQueltSerializationSupport,
                                      public IQueltAnimationDrawerSupport
{
public:
    explicit CQueltAnimatorAnimateTextures(ISceneManager* sceneManager);
    ~CQueltAnimatorAnimateTextures() override;

    CQueltAnimatorAnimateTextures(const CQueltAnimatorAnimateTextures&) = delete;
    CQueltAnimatorAnimateTextures& operator=(const CQueltAnimatorAnimateTextures&) = delete;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override;
    // The next frame shows the first texture.
    void restart() override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    // Target, TimePerFrame, MaterialIndex, Loop, then the counted texture references.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    // Null entries are kept; the others are grabbed.
    void addTexture(video::ITexture* texture);
    const core::array<video::ITexture*>& getTextures() const { return Textures; }

    bool Loop;
    s32 TimePerFrame;
    // E_TEXTURE_CHANGE_TARGET.
    s32 ChangeWhichMaterial;
    s32 MaterialIndex;

private:
    void clearTextures();
    u32 frameAt(u32 timeMs) const;

    ISceneManager* SceneManager;
    core::array<video::ITexture*> Textures;
    // 0: the scene manager's start time.
    u32 StartTime;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ANIMATE_TEXTURES_H
