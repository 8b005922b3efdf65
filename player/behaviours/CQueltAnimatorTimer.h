// Runs its action list whenever more than IntervalMS of real time has passed since the last
// run (or since the trigger was made); late frames do not make up for missed intervals. An
// interval of 0 or less never runs.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_TIMER_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_TIMER_H

#include "player/behaviours/CQueltActionTrigger.h"

namespace tarn {
namespace scene {

class CQueltAnimatorTimer : public CQueltActionTrigger
{
public:
    explicit CQueltAnimatorTimer(ISceneManager* sceneManager);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    s32 getInterval() const { return IntervalMS; }
    void setInterval(s32 intervalMs) { IntervalMS = intervalMs; }

private:
    u32 LastRunTime;
    s32 IntervalMS;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_TIMER_H
