#ifndef TARN_TESTS_GAME_SCRIPTEDGAME_H
#define TARN_TESTS_GAME_SCRIPTEDGAME_H

#include "game/GameState.h"

#include <cstdint>

// The input of one frame of play, the same on every platform: the turret fires all the time
// at the first enemy in the list, and heads for a bonus on the field or else walks left and
// right in turns. No platform's maths library takes part, so the game repeats everywhere.
struct SScriptedInput
{
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    bool fire = true;
};

inline void headFor(const SBonusPosition& bonus, const STurret& turret, SScriptedInput& input)
{
    input.left = bonus.x < turret.x - 4;
    input.right = bonus.x > turret.x + 4;
    input.up = bonus.y < turret.y - 4;
    input.down = bonus.y > turret.y + 4;
}

inline SScriptedInput ScriptedInputAt(int32_t frame, const SGameState& state)
{
    const STurret& turret = state.turret;
    SScriptedInput input;
    if (turret.weaponBonus.onField())
        headFor(turret.weaponBonus, turret, input);
    else if (turret.powerBonus.onField())
        headFor(turret.powerBonus, turret, input);
    else
    {
        const int32_t walk = (frame / 90) % 2;
        input.left = walk == 0;
        input.right = walk == 1;
    }
    input.pointerX = turret.x + 100;
    input.pointerY = turret.y;
    if (!state.enemies.empty())
    {
        input.pointerX = static_cast<int32_t>(state.enemies.front().x);
        input.pointerY = static_cast<int32_t>(state.enemies.front().y);
    }
    return input;
}

// Sets the keys, the pointer and the button as the input says.
inline void ApplyScriptedInput(const SScriptedInput& input, SGameState& state)
{
    state.keys[KEY_LEFT] = input.left;
    state.keys[KEY_RIGHT] = input.right;
    state.keys[KEY_UP] = input.up;
    state.keys[KEY_DOWN] = input.down;
    state.pointerX = input.pointerX;
    state.pointerY = input.pointerY;
    state.leftButton = input.fire;
}

// Where that game ends when it starts from a fresh state (seed 0): the play frame that ends
// it (counted from 1) and its score; the bonuses it drops lie out of the turret's reach.
const int32_t SCRIPTED_GAME_FRAMES = 3951;
const int32_t SCRIPTED_GAME_SCORE = 0;

#endif // TARN_TESTS_GAME_SCRIPTEDGAME_H
