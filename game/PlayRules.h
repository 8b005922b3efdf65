#ifndef TARN_GAME_PLAYRULES_H
#define TARN_GAME_PLAYRULES_H

#include "game/GameState.h"

#include <cstdint>

// The play screen's rules, stepped once per frame. Every motion and timer counts frames.

const int MAP_SIZE = 20;
const int MAP_CELL_PIXELS = 30;
const int MAX_ENEMIES = 10;

// The fixed map, row by row: 0 and 1 are floor, 2 to 5 block.
extern const uint8_t GAME_MAP[MAP_SIZE][MAP_SIZE];

// The sounds the rules ask for.
class IGameSounds
{
public:
    virtual ~IGameSounds() = default;
    virtual void playShot() = 0;
    virtual void playExplosion() = 0;
};

// The game's own generator: seed := seed * 134775813 + 1, result in [0, n).
uint32_t Random(uint32_t& seed, uint32_t n);

// True when the cell holding the pixel (x, y) is floor; outside the map everything blocks.
bool CellPassable(int32_t y, int32_t x);

void AddProjectile(SGameState& state, int32_t damage, int32_t kind, float x, float y, float vx, float vy);
void RemoveProjectile(SGameState& state, std::size_t index);
void AddEnemy(SGameState& state, uint8_t direction, float x, float y);
void RemoveEnemy(SGameState& state, std::size_t index);

// Puts the turret at its start with full lives, levels 1 and both bonuses off the field.
void ResetTurret(SGameState& state);

// One frame of play rules; ends with the switch to the best-score screen once the game is over.
void UpdatePlay(SGameState& state, IGameSounds& sounds);

#endif // TARN_GAME_PLAYRULES_H
