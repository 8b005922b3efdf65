// Runs its action list when a chosen key, or the left or right mouse button (keys 1 and 2),
// goes down or comes up. It registers for events on its first frame, notes the real time
// of a matching event and runs the list on the next frame when the event is less than one
// second old; several events between two frames run the list once.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ON_KEY_PRESS_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ON_KEY_PRESS_H

#include "player/behaviours/CQueltActionTrigger.h"

namespace tarn {
namespace scene {

class CQueltAnimatorOnKeyPress : public CQueltActionTrigger
{
public:
    enum E_KEY_EVENT
    {
        EKE_PRESSED_DOWN = 0,
        EKE_LEFT_UP = 1
    };

    // Registers at once when given both a node and a scene manager.
    CQueltAnimatorOnKeyPress(ISceneManager* sceneManager, ISceneNode* node = nullptr);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override;
    // Notes matching events; never consumes one.
    bool OnEvent(const SEvent& event) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    s32 getKey() const { return Key; }
    void setKey(s32 key) { Key = key; }
    s32 getKeyEvent() const { return KeyEvent; }
    void setKeyEvent(s32 keyEvent) { KeyEvent = keyEvent; }
    // Stored and exposed for cameras only; firing does not depend on it.
    bool getOnlyIfCameraActive() const { return OnlyIfCameraActive; }

private:
    void setNode(ISceneNode* node);
    bool matches(const SEvent& event) const;

    s32 KeyEvent;
    bool OnlyIfCameraActive;
    s32 Key;
    ISceneNode* Node;
    bool Registered;
    u32 PendingTime;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ON_KEY_PRESS_H
