#ifndef TARN_GAME_GAMESTATE_H
#define TARN_GAME_GAMESTATE_H

#include <cstdint>
#include <vector>

// Everything the game's rules and screens read and write. One instance lives for the whole
// program run; set-up after a window rebuild resets only the turret part of it.

enum EGameScreen : int16_t
{
    SCREEN_BEST_SCORES = -1,
    SCREEN_QUIT = 0,
    SCREEN_MENU = 1,
    SCREEN_PLAY = 2
};

// Windows virtual-key codes: the key table is indexed by them on every platform.
enum EGameKey : uint8_t
{
    KEY_ESCAPE = 0x1B,
    KEY_LEFT = 0x25,
    KEY_UP = 0x26,
    KEY_RIGHT = 0x27,
    KEY_DOWN = 0x28,
    KEY_F1 = 0x70
};

struct SBonusPosition
{
    float x = -100.0f;
    float y = -100.0f;

    bool onField() const { return x >= 0.0f; }
    void takeOffField() { x = -100.0f; y = -100.0f; }
};

struct STurret
{
    int32_t x = 0;
    int32_t y = 0;
    float aimX = 1.0f;
    float aimY = 0.0f;
    float aimAngle = 0.0f;
    float heading = 0.0f;
    int32_t fireCounter = 16;
    int16_t lives = 3;
    int16_t powerLevel = 1;
    int16_t weaponLevel = 1;
    SBonusPosition powerBonus;
    SBonusPosition weaponBonus;
    uint8_t keyUp = KEY_UP;
    uint8_t keyDown = KEY_DOWN;
    uint8_t keyLeft = KEY_LEFT;
    uint8_t keyRight = KEY_RIGHT;
};

struct SProjectile
{
    float x, y;
    float vx, vy;
    int32_t damage;
    int32_t kind; // positive: the turret's shot, negative: an enemy's
};

enum EEnemyDirection : uint8_t
{
    ENEMY_UP = 1,
    ENEMY_DOWN = 2,
    ENEMY_LEFT = 3,
    ENEMY_RIGHT = 4
};

struct SEnemy
{
    float x, y;
    uint8_t direction;
    uint8_t stepCounter;
    float dx, dy;
    int32_t health;
    int32_t fireCounter;
};

const int BEST_SCORE_COUNT = 10;

struct SGameState
{
    int32_t viewWidth = 800;
    int32_t viewHeight = 600;
    int16_t screen = SCREEN_MENU;
    bool active = false;

    uint8_t keys[256] = {};
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    bool leftButton = false;
    // A press stays down until a frame has seen it: a release that comes before then takes
    // effect after that frame, so that a tap between two frames is not lost.
    uint8_t keysUnseen[256] = {};
    uint8_t keysReleasedUnseen[256] = {};
    bool leftButtonUnseen = false;
    bool leftButtonReleasedUnseen = false;

    STurret turret;
    std::vector<SProjectile> projectiles;
    std::vector<SEnemy> enemies;
    int32_t spawnCounter = 0;
    uint32_t randomSeed = 0;

    int32_t score = 0;
    int32_t bestScores[BEST_SCORE_COUNT] = {};
    bool gameOver = false; // never cleared: one game per run, its score enters the table once
    bool bestScoresSaved = false; // the file is written once per visit of the best-score screen
};

#endif // TARN_GAME_GAMESTATE_H
