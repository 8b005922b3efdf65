#include "game/PlayRules.h"

#include "tests/game/ScriptedGame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

struct CountingSounds : public IGameSounds
{
    int shots = 0;
    int explosions = 0;
    void playShot() override { ++shots; }
    void playExplosion() override { ++explosions; }
};

// The state after set-up with the first window: turret at (410, 400), aiming right.
SGameState playState()
{
    SGameState state;
    state.screen = SCREEN_PLAY;
    ResetTurret(state);
    state.pointerX = 510;
    state.pointerY = 400;
    return state;
}

const double PI = 3.14159265358979323846;

// The random state after two draws: the next draws of Random(200) are 172, then 40.
const uint32_t SEED_BEFORE_172_THEN_40 = 134775814u;

} // end anonymous namespace

TEST(PlayRules, randomSequenceStartsFromSeedZero)
{
    uint32_t seed = 0;
    const uint32_t expected[] = {0, 6, 172, 40, 54, 134};
    for (uint32_t value : expected)
        EXPECT_EQ(Random(seed, 200), value);
}

TEST(PlayRules, cellPassableFollowsTheMap)
{
    struct SCase
    {
        int32_t y, x;
        bool passable;
    };
    const SCase cases[] = {
        {45, 45, false},   // row 1, column 1 holds 5
        {75, 45, true},    // row 2, column 1 holds 0
        {45, 215, true},   // row 1, column 7 holds 1
        {0, 0, false},     // the border
        {599, 599, false},
        {-1, 100, false},  // outside the map everything blocks
        {100, 600, false},
        {400, 410, true},  // the turret's start
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CellPassable(c.y, c.x), c.passable) << c.y << ", " << c.x;
}

TEST(PlayRules, setUpPlacesTheTurretFromTheViewSize)
{
    SGameState state;
    state.viewWidth = 801; // half is 400.5, taken to the even neighbour
    state.viewHeight = 500;
    ResetTurret(state);
    EXPECT_EQ(state.turret.x, 410);
    EXPECT_EQ(state.turret.y, 300);
    EXPECT_EQ(state.turret.lives, 3);
    EXPECT_EQ(state.turret.fireCounter, 16);
    EXPECT_FALSE(state.turret.powerBonus.onField());
}

TEST(PlayRules, anEnemyEntersEvery27thFrameAndWalksDownOutOfItsSpawnCell)
{
    SGameState state = playState();
    CountingSounds sounds;
    for (int frame = 1; frame <= 26; ++frame)
        UpdatePlay(state, sounds);
    EXPECT_TRUE(state.enemies.empty());

    UpdatePlay(state, sounds);
    ASSERT_EQ(state.enemies.size(), 1u);
    EXPECT_EQ(state.enemies[0].x, 45.0f); // the first draw picks the spawn point (45, 45)
    EXPECT_EQ(state.enemies[0].y, 46.0f);
    EXPECT_EQ(state.enemies[0].direction, ENEMY_DOWN);
    EXPECT_EQ(state.spawnCounter, 0);
}

TEST(PlayRules, noMoreThanTenEnemies)
{
    SGameState state = playState();
    for (int i = 0; i < MAX_ENEMIES; ++i)
        AddEnemy(state, ENEMY_DOWN, 105.0f + 30.0f * (i % 5), 45.0f + 30.0f * (i / 5 == 0 ? 3 : 5));
    state.spawnCounter = 100;
    CountingSounds sounds;
    UpdatePlay(state, sounds);
    EXPECT_EQ(state.enemies.size(), 10u);
    EXPECT_EQ(state.spawnCounter, 101);
}

TEST(PlayRules, heldButtonFiresIn21stFrameThenEvery37th)
{
    SGameState state = playState();
    state.leftButton = true;
    CountingSounds sounds;
    for (int frame = 1; frame <= 20; ++frame)
        UpdatePlay(state, sounds);
    EXPECT_EQ(sounds.shots, 0);

    UpdatePlay(state, sounds);
    EXPECT_EQ(sounds.shots, 1);
    const SProjectile& shot = state.projectiles.back();
    EXPECT_GT(shot.kind, 0);
    EXPECT_FLOAT_EQ(shot.x, 410.0f + 22.0f + 5.0f); // fired 22 ahead, then moved once
    EXPECT_FLOAT_EQ(shot.y, 400.0f);
    EXPECT_FLOAT_EQ(shot.vx, 5.0f);

    for (int frame = 22; frame <= 57; ++frame)
        UpdatePlay(state, sounds);
    EXPECT_EQ(sounds.shots, 1);
    UpdatePlay(state, sounds);
    EXPECT_EQ(sounds.shots, 2);
}

TEST(PlayRules, aShotHitsOnlyTheLastOfOverlappingEnemiesAndMayDropTheBonus)
{
    SGameState state = playState();
    AddEnemy(state, ENEMY_DOWN, 300.0f, 400.0f);
    AddEnemy(state, ENEMY_DOWN, 305.0f, 400.0f);
    AddProjectile(state, 1, 9, 300.0f, 400.0f, 0.0f, 0.0f);
    state.randomSeed = SEED_BEFORE_172_THEN_40;
    CountingSounds sounds;
    UpdatePlay(state, sounds);

    EXPECT_TRUE(state.projectiles.empty());
    ASSERT_EQ(state.enemies.size(), 1u);
    EXPECT_EQ(state.enemies[0].x, 300.0f);
    EXPECT_EQ(sounds.explosions, 1);
    EXPECT_EQ(state.score, 0);
    EXPECT_EQ(state.turret.powerBonus.x, 305.0f); // 172 > 170
    EXPECT_EQ(state.turret.powerBonus.y, 400.0f);
    EXPECT_FALSE(state.turret.weaponBonus.onField()); // 40 is not below 10
}

TEST(PlayRules, aBonusOnTheFieldIsNotDroppedAgain)
{
    SGameState state = playState();
    state.turret.powerBonus = {100.0f, 100.0f};
    AddEnemy(state, ENEMY_DOWN, 300.0f, 400.0f);
    AddProjectile(state, 1, 9, 300.0f, 400.0f, 0.0f, 0.0f);
    state.randomSeed = SEED_BEFORE_172_THEN_40;
    CountingSounds sounds;
    UpdatePlay(state, sounds);
    EXPECT_TRUE(state.enemies.empty());
    EXPECT_EQ(state.turret.powerBonus.x, 100.0f);
}

TEST(PlayRules, aDamagedEnemyWithHealthLeftStays)
{
    SGameState state = playState();
    AddEnemy(state, ENEMY_DOWN, 300.0f, 400.0f);
    state.enemies[0].health = 2;
    AddProjectile(state, 1, 9, 300.0f, 400.0f, 0.0f, 0.0f);
    CountingSounds sounds;
    UpdatePlay(state, sounds);
    ASSERT_EQ(state.enemies.size(), 1u);
    EXPECT_EQ(state.enemies[0].health, 1);
    EXPECT_TRUE(state.projectiles.empty());
    EXPECT_EQ(sounds.explosions, 0);
}

TEST(PlayRules, enemyShotsHitInALopsidedWindow)
{
    struct SCase
    {
        float dx, dy;
        bool hit;
    };
    const SCase cases[] = {
        {0, -6, false}, {0, -5, true}, {0, 15, true}, {0, 16, false},
        {15, 0, true}, {-15, 0, true}, {16, 0, false}, {-16, 0, false},
    };
    for (const SCase& c : cases)
    {
        SGameState state = playState();
        AddProjectile(state, 1, -2, 410.0f + c.dx, 400.0f + c.dy, 0.0f, 0.0f);
        CountingSounds sounds;
        UpdatePlay(state, sounds);
        EXPECT_EQ(state.turret.lives, c.hit ? 2 : 3) << c.dx << ", " << c.dy;
        EXPECT_EQ(state.projectiles.empty(), c.hit) << c.dx << ", " << c.dy;
    }
}

TEST(PlayRules, touchingEnemiesCostALifeEachAndVanish)
{
    struct SCase
    {
        float x;
        bool touches;
    };
    const SCase cases[] = {{439.0f, true}, {440.0f, false}, {381.0f, true}, {380.0f, false}};
    for (const SCase& c : cases)
    {
        SGameState state = playState();
        AddEnemy(state, ENEMY_DOWN, c.x, 400.0f);
        CountingSounds sounds;
        UpdatePlay(state, sounds);
        EXPECT_EQ(state.enemies.empty(), c.touches) << c.x;
        EXPECT_EQ(state.turret.lives, c.touches ? 2 : 3) << c.x;
    }
}

TEST(PlayRules, gameOverEntersTheScoreOnceAndShowsTheBestScores)
{
    SGameState state = playState();
    state.turret.lives = 1;
    state.score = 500;
    state.bestScores[9] = 100;
    AddEnemy(state, ENEMY_DOWN, 410.0f, 400.0f);
    CountingSounds sounds;
    UpdatePlay(state, sounds);
    EXPECT_TRUE(state.gameOver);
    EXPECT_EQ(state.bestScores[9], 500);
    EXPECT_EQ(state.screen, SCREEN_BEST_SCORES);

    // Choosing "game" again plays one more frame; the same game's score must not enter twice.
    state.bestScores[9] = 0;
    state.screen = SCREEN_PLAY;
    UpdatePlay(state, sounds);
    EXPECT_EQ(state.bestScores[9], 0);
    EXPECT_EQ(state.screen, SCREEN_BEST_SCORES);
}

TEST(PlayRules, aScoreBelowTheLowestEntryStaysOut)
{
    SGameState state = playState();
    state.turret.lives = 0;
    state.score = 50;
    state.bestScores[9] = 100;
    CountingSounds sounds;
    UpdatePlay(state, sounds);
    EXPECT_TRUE(state.gameOver);
    EXPECT_EQ(state.bestScores[9], 100);
}

TEST(PlayRules, bonusesGivePointsAndLevelsUpToThree)
{
    SGameState state = playState();
    CountingSounds sounds;
    state.turret.powerBonus = {425.0f, 385.0f}; // the corner of the pick-up square
    state.turret.weaponBonus = {410.0f, 400.0f};
    UpdatePlay(state, sounds);
    EXPECT_EQ(state.score, 40);
    EXPECT_EQ(state.turret.powerLevel, 2);
    EXPECT_EQ(state.turret.weaponLevel, 2);
    EXPECT_FALSE(state.turret.powerBonus.onField());

    state.turret.powerLevel = 3;
    state.turret.powerBonus = {410.0f, 400.0f};
    UpdatePlay(state, sounds);
    EXPECT_EQ(state.score, 50);
    EXPECT_EQ(state.turret.powerLevel, 3);

    state.turret.powerBonus = {426.0f, 400.0f};
    UpdatePlay(state, sounds);
    EXPECT_EQ(state.score, 50);
    EXPECT_TRUE(state.turret.powerBonus.onField());
}

TEST(PlayRules, arrowKeysMoveDiagonallyAndWallsBlockButTurnTheHeading)
{
    SGameState state = playState();
    CountingSounds sounds;
    state.keys[KEY_UP] = 1;
    state.keys[KEY_RIGHT] = 1;
    UpdatePlay(state, sounds);
    EXPECT_EQ(state.turret.x, 412);
    EXPECT_EQ(state.turret.y, 398);
    EXPECT_EQ(state.turret.heading, 270.0f);

    SGameState walled = playState();
    walled.turret.x = 44; // column 0 lies 16 pixels to the left
    walled.keys[KEY_LEFT] = 1;
    UpdatePlay(walled, sounds);
    EXPECT_EQ(walled.turret.x, 44);
    EXPECT_EQ(walled.turret.heading, 180.0f);
}

TEST(PlayRules, aShotFiredIntoAWallVanishesInItsFirstUpdate)
{
    SGameState state = playState();
    state.turret.x = 44;
    state.pointerX = 0;
    state.turret.fireCounter = 36;
    state.leftButton = true;
    CountingSounds sounds;
    UpdatePlay(state, sounds);
    EXPECT_EQ(sounds.shots, 1);
    EXPECT_TRUE(state.projectiles.empty());
}

TEST(PlayRules, aimTurnsClockwiseAndKeepsItsDirectionOnTheCentre)
{
    SGameState state = playState();
    CountingSounds sounds;
    state.pointerX = 410;
    state.pointerY = 500; // straight below
    UpdatePlay(state, sounds);
    EXPECT_NEAR(state.turret.aimAngle, PI / 2, 1e-6);
    state.pointerY = 300; // straight above
    UpdatePlay(state, sounds);
    EXPECT_NEAR(state.turret.aimAngle, 3 * PI / 2, 1e-6);
    EXPECT_FLOAT_EQ(state.turret.aimY, -1.0f);

    state.pointerY = 400; // on the centre
    UpdatePlay(state, sounds);
    EXPECT_NEAR(state.turret.aimAngle, 3 * PI / 2, 1e-6);
    EXPECT_FLOAT_EQ(state.turret.aimY, -1.0f);
    EXPECT_FALSE(std::isnan(state.turret.aimX));
}

TEST(PlayRules, escapeReturnsToTheMenuOnce)
{
    SGameState state = playState();
    state.keys[KEY_ESCAPE] = 1;
    CountingSounds sounds;
    UpdatePlay(state, sounds);
    EXPECT_EQ(state.screen, SCREEN_MENU);
    EXPECT_EQ(state.keys[KEY_ESCAPE], 0);
}

TEST(PlayRules, scriptedGameEndsOnTheSameFrameEveryTime)
{
    SGameState state;
    state.screen = SCREEN_PLAY;
    ResetTurret(state);
    CountingSounds sounds;
    int32_t frames = 0;
    while (state.screen == SCREEN_PLAY && frames < 100000)
    {
        ApplyScriptedInput(ScriptedInputAt(frames, state), state);
        UpdatePlay(state, sounds);
        ++frames;
    }
    EXPECT_EQ(state.screen, SCREEN_BEST_SCORES);
    EXPECT_EQ(frames, SCRIPTED_GAME_FRAMES);
    EXPECT_EQ(state.score, SCRIPTED_GAME_SCORE);
    EXPECT_GT(sounds.explosions, 0);
}
