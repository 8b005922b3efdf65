// Turns presses on an on-screen input control into key events: the four cursor keys as a
// virtual joystick, or one chosen key. It watches left-button and mouse-move events (and
// passes them on) and posts key events to the scene manager, whose camera and behaviours
// receive them as real keys; the player's own handlers never see them.
#ifndef PLAYER_NODES_C_QUELT_2D_MOBILE_INPUT_ANIMATOR_H
#define PLAYER_NODES_C_QUELT_2D_MOBILE_INPUT_ANIMATOR_H

#include "engine/scene/nodes/ISceneNodeAnimator.h"

class CQuelt2DMobileInputNode;

// Key codes the animator tracks: 0 to 254.
const tarn::u32 TRACKED_KEY_COUNT = 255;

class CQuelt2DMobileInputAnimator : public tarn::scene::ISceneNodeAnimator
{
public:
    // Registers itself with the scene manager as an event receiver.
    CQuelt2DMobileInputAnimator(tarn::scene::ISceneManager* sceneManager, CQuelt2DMobileInputNode* node);
    ~CQuelt2DMobileInputAnimator() override;

    // Stops receiving events, for a node that leaves its scene; animating the node again
    // resumes them.
    void unregister();
    // For the node's destructor: the animator goes on without a node and does nothing.
    void detachNode();

    // Only mouse events are looked at, and none is consumed.
    bool OnEvent(const tarn::SEvent& event) override;
    // Posts the key changes that the pointer and the button made.
    void animateNode(tarn::scene::ISceneNode* node, tarn::u32 timeMs) override;
    // Null: a cloned node makes its own animator.
    tarn::scene::ISceneNodeAnimator* createClone(tarn::scene::ISceneNode* node,
                                                 tarn::scene::ISceneManager* newManager = nullptr) override;
    tarn::s32 getType() const override { return tarn::scene::ESNAT_UNKNOWN; }

    void serializeAttributes(tarn::io::IAttributes* /*out*/,
                             tarn::io::SAttributeExchangeOptions* /*options*/ = nullptr) const override
    {
    }
    void deserializeAttributes(tarn::io::IAttributes* /*in*/,
                               tarn::io::SAttributeExchangeOptions* /*options*/ = nullptr) override
    {
    }

private:
    void trackPointer(tarn::s32 x, tarn::s32 y);
    void emulateCursorKeys();
    void releaseCursorKeys();
    // Posts a key event when the key's state changes; codes outside 0..254 are ignored.
    void setKeyState(bool down, tarn::s32 key);

    CQuelt2DMobileInputNode* Node;
    tarn::scene::ISceneManager* SceneManager;
    bool Registered;
    bool Pressed;
    bool Inside;
    bool KeyStates[TRACKED_KEY_COUNT];
};

#endif // PLAYER_NODES_C_QUELT_2D_MOBILE_INPUT_ANIMATOR_H
