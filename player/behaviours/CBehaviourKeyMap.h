// The key bindings of the first-person camera and keyboard character behaviours: two keys per
// action (the arrows and W, S, A, D by default, space to jump) and whether each action's key
// is held.
#ifndef PLAYER_BEHAVIOURS_C_BEHAVIOUR_KEY_MAP_H
#define PLAYER_BEHAVIOURS_C_BEHAVIOUR_KEY_MAP_H

#include "engine/core/SEvent.h"
#include "engine/core/tarnArray.h"
#include "engine/scene/nodes/ISceneNodeAnimatorCameraFPS.h"

// One binding: an E_CAMERA_KEY_ACTION, its virtual key code and a second one (0 for none).
struct SBehaviourKeyBinding
{
    tarn::s32 Action;
    tarn::s32 KeyCode;
    tarn::s32 SecondKeyCode;
};

class CBehaviourKeyMap
{
public:
    // A null map or a count of 0 takes the default bindings.
    CBehaviourKeyMap(const tarn::scene::SKeyMap* map, tarn::u32 count);

    // Keeps the entries of known actions in order, without second keys.
    void setKeyMap(const tarn::scene::SKeyMap* map, tarn::u32 count);
    // The same bindings as other; the held states stay.
    void copyBindings(const CBehaviourKeyMap& other) { Bindings = other.Bindings; }
    const tarn::core::array<SBehaviourKeyBinding>& getBindings() const { return Bindings; }

    // The first binding with the event's key (a second key of 0 never matches) takes its
    // pressed state.
    void onKeyEvent(const tarn::SEvent::SKeyInput& key);
    bool isHeld(tarn::s32 action) const { return Held[action]; }
    // One flag per E_CAMERA_KEY_ACTION.
    const bool* heldKeys() const { return Held; }

private:
    tarn::core::array<SBehaviourKeyBinding> Bindings;
    bool Held[tarn::scene::ECKA_COUNT];
};

#endif // PLAYER_BEHAVIOURS_C_BEHAVIOUR_KEY_MAP_H
