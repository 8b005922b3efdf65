#include "game/PlayRules.h"

#include "game/UTypes.h"

#include <cmath>

const uint8_t GAME_MAP[MAP_SIZE][MAP_SIZE] = {
    {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
    {4, 5, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4},
    {4, 0, 0, 1, 0, 1, 0, 1, 2, 2, 1, 0, 0, 0, 1, 1, 1, 1, 1, 4},
    {4, 0, 2, 1, 0, 0, 0, 3, 3, 3, 3, 3, 3, 2, 2, 0, 0, 2, 3, 4},
    {4, 0, 2, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4},
    {4, 0, 2, 2, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 5, 4},
    {4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4},
    {4, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 4},
    {4, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 0, 4, 4},
    {4, 0, 0, 2, 0, 0, 4, 4, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4},
    {4, 0, 0, 2, 0, 0, 4, 4, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 4},
    {4, 5, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 4},
    {4, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 2, 0, 1, 0, 0, 0, 0, 0, 4},
    {4, 0, 0, 1, 0, 0, 0, 2, 0, 1, 0, 0, 0, 1, 0, 0, 2, 0, 0, 4},
    {4, 0, 0, 2, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4},
    {4, 0, 0, 1, 0, 4, 4, 4, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4},
    {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 4},
    {4, 0, 0, 0, 0, 3, 3, 3, 3, 0, 0, 0, 4, 2, 0, 0, 0, 0, 0, 4},
    {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 4},
    {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
};

namespace
{

struct SSpawnPoint
{
    float x, y;
};

const SSpawnPoint SPAWN_POINTS[4] = {{45, 45}, {555, 45}, {375, 45}, {555, 165}};

const int32_t TURRET_FIRE_DELAY = 35;
const int32_t TURRET_SHOT_KIND = 9;
const int32_t ENEMY_SHOT_KIND = -2;
const int32_t SPAWN_DELAY = 25;
const uint8_t ENEMY_TURN_DELAY = 50;

// Nearest integer, ties to even.
int32_t roundToInt(float value)
{
    return static_cast<int32_t>(std::nearbyint(value));
}

bool within(float value, float low, float high)
{
    return value >= low && value <= high;
}

bool bonusReached(const SBonusPosition& bonus, const STurret& turret)
{
    return within(bonus.y, turret.y - 15.0f, turret.y + 15.0f)
        && within(bonus.x, turret.x - 15.0f, turret.x + 15.0f);
}

void spawnEnemies(SGameState& state)
{
    if (state.spawnCounter > SPAWN_DELAY && state.enemies.size() < MAX_ENEMIES)
    {
        state.spawnCounter = 0;
        const SSpawnPoint& point = SPAWN_POINTS[Random(state.randomSeed, 4)];
        AddEnemy(state, ENEMY_DOWN, point.x, point.y);
    }
    else
        ++state.spawnCounter;
}

void pickUpBonus(SGameState& state, SBonusPosition& bonus, int16_t& level, int32_t points)
{
    if (!bonusReached(bonus, state.turret))
        return;
    bonus.takeOffField();
    state.score += points;
    if (level != 3)
        ++level;
}

// The turret's edges at +-16 along the move and +-13 across it must stay on floor.
void moveTurret(SGameState& state)
{
    STurret& t = state.turret;
    if (state.keys[t.keyRight])
    {
        t.heading = 0.0f;
        if (CellPassable(t.y + 13, t.x + 16) && CellPassable(t.y - 13, t.x + 16))
            t.x += 2;
    }
    if (state.keys[t.keyLeft])
    {
        t.heading = 180.0f;
        if (CellPassable(t.y + 13, t.x - 16) && CellPassable(t.y - 13, t.x - 16))
            t.x -= 2;
    }
    if (state.keys[t.keyUp])
    {
        t.heading = 270.0f;
        if (CellPassable(t.y - 16, t.x + 13) && CellPassable(t.y - 16, t.x - 13))
            t.y -= 2;
    }
    if (state.keys[t.keyDown])
    {
        t.heading = 90.0f;
        if (CellPassable(t.y + 16, t.x + 13) && CellPassable(t.y + 16, t.x - 13))
            t.y += 2;
    }
}

// The angle runs clockwise on the screen from +x, in [0, 2 pi). With the pointer on the
// centre there is no direction; the previous aim stays.
void aimTurret(SGameState& state)
{
    STurret& t = state.turret;
    const float dx = static_cast<float>(state.pointerX - t.x);
    const float dy = static_cast<float>(state.pointerY - t.y);
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len == 0.0f)
        return;
    const long double angle = ArcCos(dx / len);
    t.aimAngle = static_cast<float>(dy >= 0.0f ? angle : 2.0L * 3.14159265358979323846L - angle);
    t.aimX = dx / len;
    t.aimY = dy / len;
}

void fireTurret(SGameState& state, IGameSounds& sounds)
{
    STurret& t = state.turret;
    if (state.leftButton && t.fireCounter > TURRET_FIRE_DELAY)
    {
        t.fireCounter = 0;
        sounds.playShot();
        AddProjectile(state, 1, TURRET_SHOT_KIND, t.x + 22.0f * t.aimX, t.y + 22.0f * t.aimY,
                      5.0f * t.aimX, 5.0f * t.aimY);
    }
    else
        ++t.fireCounter;
}

void dropBonus(SGameState& state, const SEnemy& enemy)
{
    STurret& t = state.turret;
    if (Random(state.randomSeed, 200) > 170 && !t.powerBonus.onField())
        t.powerBonus = {enemy.x, enemy.y};
    if (Random(state.randomSeed, 200) < 10 && !t.weaponBonus.onField())
        t.weaponBonus = {enemy.x, enemy.y};
}

// The last enemy in the list whose box holds the shot takes it. Returns whether one did.
bool hitEnemy(SGameState& state, const SProjectile& shot, IGameSounds& sounds)
{
    for (std::size_t e = state.enemies.size(); e-- > 0;)
    {
        SEnemy& enemy = state.enemies[e];
        if (!within(shot.y, enemy.y - 10.0f, enemy.y + 10.0f) || !within(shot.x, enemy.x - 15.0f, enemy.x + 15.0f))
            continue;
        enemy.health -= shot.damage;
        if (enemy.health < 1)
        {
            sounds.playExplosion();
            dropBonus(state, enemy);
            RemoveEnemy(state, e);
        }
        return true;
    }
    return false;
}

// The window is lopsided: from 5 above the turret's centre to 15 below it.
bool hitTurret(const SGameState& state, const SProjectile& shot)
{
    const STurret& t = state.turret;
    return within(shot.y, t.y - 5.0f, t.y + 15.0f) && within(shot.x, t.x - 15.0f, t.x + 15.0f);
}

void moveProjectiles(SGameState& state, IGameSounds& sounds)
{
    for (std::size_t i = state.projectiles.size(); i-- > 0;)
    {
        SProjectile& shot = state.projectiles[i];
        shot.x += shot.vx;
        shot.y += shot.vy;
        const SProjectile moved = shot;
        if (!CellPassable(roundToInt(moved.y), roundToInt(moved.x)))
            RemoveProjectile(state, i);
        else if (moved.kind > 0)
        {
            if (hitEnemy(state, moved, sounds))
                RemoveProjectile(state, i);
        }
        else if (moved.kind < 0 && hitTurret(state, moved))
        {
            RemoveProjectile(state, i);
            --state.turret.lives;
        }
    }
}

struct SEnemyStep
{
    float dx, dy;
    int32_t aheadY[2], aheadX[2]; // the two cells ahead, relative to the centre
};

const SEnemyStep& enemyStep(uint8_t direction)
{
    static const SEnemyStep steps[4] = {
        {0, -1, {-16, -16}, {13, -13}},
        {0, 1, {16, 16}, {13, -13}},
        {-1, 0, {13, -13}, {-16, -16}},
        {1, 0, {13, -13}, {16, 16}},
    };
    return steps[(direction - 1) & 3];
}

void stepEnemy(SGameState& state, SEnemy& enemy)
{
    const SEnemyStep& step = enemyStep(enemy.direction);
    enemy.dx = step.dx;
    enemy.dy = step.dy;
    const int32_t x = roundToInt(enemy.x);
    const int32_t y = roundToInt(enemy.y);
    if (CellPassable(y + step.aheadY[0], x + step.aheadX[0]) && CellPassable(y + step.aheadY[1], x + step.aheadX[1]))
    {
        enemy.x += enemy.dx;
        enemy.y += enemy.dy;
    }
    else
        enemy.direction = static_cast<uint8_t>(Random(state.randomSeed, 4) + 1);

    if (enemy.stepCounter > ENEMY_TURN_DELAY)
    {
        enemy.direction = static_cast<uint8_t>(Random(state.randomSeed, 4) + 1);
        enemy.stepCounter = 0;
    }
    else
        ++enemy.stepCounter;
}

void fireEnemy(SGameState& state, SEnemy& enemy)
{
    if (static_cast<int32_t>(Random(state.randomSeed, 300)) + 150 < enemy.fireCounter)
    {
        enemy.fireCounter = 0;
        AddProjectile(state, 1, ENEMY_SHOT_KIND, enemy.x, enemy.y, 5.0f * enemy.dx, 5.0f * enemy.dy);
    }
    else
        ++enemy.fireCounter;
}

bool enemyTouchesTurret(const SEnemy& enemy, const STurret& turret)
{
    return within(enemy.y, turret.y - 20.0f, turret.y + 20.0f)
        && enemy.x > turret.x - 30.0f && enemy.x < turret.x + 30.0f;
}

void moveEnemies(SGameState& state)
{
    for (std::size_t i = state.enemies.size(); i-- > 0;)
    {
        // Firing may grow the projectile list but never the enemy list, so the reference holds.
        SEnemy& enemy = state.enemies[i];
        stepEnemy(state, enemy);
        fireEnemy(state, enemy);
        if (enemyTouchesTurret(enemy, state.turret))
        {
            RemoveEnemy(state, i);
            --state.turret.lives;
        }
    }
}

void endGameWhenLivesRunOut(SGameState& state)
{
    if (state.turret.lives > 0)
        return;
    int32_t& lowest = state.bestScores[BEST_SCORE_COUNT - 1];
    if (!state.gameOver && lowest < state.score)
        lowest = state.score;
    state.gameOver = true;
}

} // end anonymous namespace

uint32_t Random(uint32_t& seed, uint32_t n)
{
    seed = seed * 134775813u + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(n) * seed) >> 32);
}

bool CellPassable(int32_t y, int32_t x)
{
    if (x < 0 || y < 0)
        return false;
    const int32_t row = y / MAP_CELL_PIXELS;
    const int32_t column = x / MAP_CELL_PIXELS;
    return row < MAP_SIZE && column < MAP_SIZE && GAME_MAP[row][column] <= 1;
}

void AddProjectile(SGameState& state, int32_t damage, int32_t kind, float x, float y, float vx, float vy)
{
    state.projectiles.push_back({x, y, vx, vy, damage, kind});
}

void RemoveProjectile(SGameState& state, std::size_t index)
{
    state.projectiles.erase(state.projectiles.begin() + static_cast<std::ptrdiff_t>(index));
}

void AddEnemy(SGameState& state, uint8_t direction, float x, float y)
{
    state.enemies.push_back({x, y, direction, 0, 0.0f, 0.0f, 1, 0});
}

void RemoveEnemy(SGameState& state, std::size_t index)
{
    state.enemies.erase(state.enemies.begin() + static_cast<std::ptrdiff_t>(index));
}

void ResetTurret(SGameState& state)
{
    STurret& t = state.turret;
    t.fireCounter = 16;
    t.x = static_cast<int32_t>(std::nearbyint(state.viewWidth / 2.0)) + 10;
    t.y = state.viewHeight - 200;
    t.weaponLevel = 1;
    t.powerLevel = 1;
    t.lives = 3;
    t.powerBonus.takeOffField();
    t.weaponBonus.takeOffField();
    t.keyUp = KEY_UP;
    t.keyDown = KEY_DOWN;
    t.keyLeft = KEY_LEFT;
    t.keyRight = KEY_RIGHT;
}

void UpdatePlay(SGameState& state, IGameSounds& sounds)
{
    if (state.keys[KEY_ESCAPE])
    {
        state.keys[KEY_ESCAPE] = 0;
        state.screen = SCREEN_MENU;
    }
    spawnEnemies(state);
    pickUpBonus(state, state.turret.powerBonus, state.turret.powerLevel, 10);
    pickUpBonus(state, state.turret.weaponBonus, state.turret.weaponLevel, 30);
    moveTurret(state);
    aimTurret(state);
    fireTurret(state, sounds);
    moveProjectiles(state, sounds);
    moveEnemies(state);
    endGameWhenLivesRunOut(state);
    if (state.gameOver)
        state.screen = SCREEN_BEST_SCORES;
}
