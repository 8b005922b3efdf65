#include "player/behaviours/CBehaviourKeyMap.h"

using namespace tarn;
using namespace tarn::scene;

namespace {

const s32 KEY_W = KEY_KEY_A + ('W' - 'A');
const s32 KEY_S = KEY_KEY_A + ('S' - 'A');
const s32 KEY_A = KEY_KEY_A;
const s32 KEY_D = KEY_KEY_A + ('D' - 'A');

const SBehaviourKeyBinding DEFAULT_BINDINGS[] = {
    {ECKA_MOVE_FORWARD, KEY_UP, KEY_W},    {ECKA_MOVE_BACKWARD, KEY_DOWN, KEY_S}, {ECKA_STRAFE_LEFT, KEY_LEFT, KEY_A},
    {ECKA_STRAFE_RIGHT, KEY_RIGHT, KEY_D}, {ECKA_JUMP_UP, KEY_SPACE, 0},
};

} // namespace

CBehaviourKeyMap::CBehaviourKeyMap(const SKeyMap* map, u32 count) : Held{}
{
    if (map && count > 0) {
        setKeyMap(map, count);
        return;
    }
    for (const SBehaviourKeyBinding& binding : DEFAULT_BINDINGS)
        Bindings.push_back(binding);
}

void CBehaviourKeyMap::setKeyMap(const SKeyMap* map, u32 count)
{
    Bindings.clear();
    for (u32 i = 0; map && i < count; ++i)
        if (map[i].Action >= 0 && map[i].Action < ECKA_COUNT)
            Bindings.push_back(SBehaviourKeyBinding{map[i].Action, map[i].KeyCode, 0});
}

void CBehaviourKeyMap::onKeyEvent(const SEvent::SKeyInput& key)
{
    const s32 code = key.Key;
    for (u32 i = 0; i < Bindings.size(); ++i) {
        const SBehaviourKeyBinding& binding = Bindings[i];
        if (binding.KeyCode == code || (binding.SecondKeyCode != 0 && binding.SecondKeyCode == code)) {
            Held[binding.Action] = key.PressedDown;
            return;
        }
    }
}
