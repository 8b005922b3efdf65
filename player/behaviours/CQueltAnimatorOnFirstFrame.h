// Runs its action list once, on the first frame it is animated; on a scene the player has
// reloaded only when AlsoOnReload is set. The trigger is spent on that frame even when
// nothing runs. Its list is not searched by findActionByType.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ON_FIRST_FRAME_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ON_FIRST_FRAME_H

#include "player/behaviours/CQueltActionTrigger.h"

namespace tarn {
namespace scene {

class CQueltAnimatorOnFirstFrame : public CQueltActionTrigger
{
public:
    explicit CQueltAnimatorOnFirstFrame(ISceneManager* sceneManager);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override;
    IVQAction* findActionByType(s32 type) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    bool getAlsoOnReload() const { return AlsoOnReload; }
    void setAlsoOnReload(bool alsoOnReload) { AlsoOnReload = alsoOnReload; }

private:
    bool Done;
    bool AlsoOnReload;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ON_FIRST_FRAME_H
