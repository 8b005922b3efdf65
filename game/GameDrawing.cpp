#include "game/GameProgram.h"

#include "game/GameGl.h"
#include "game/Screens.h"
#include "game/UTypes.h"

#include <cmath>

namespace
{

struct SCellColour
{
    GLfloat r, g, b;
};

const SCellColour CELL_COLOURS[6] = {
    {0.3f, 0.3f, 0.0f}, {0.3f, 0.3f, 0.0f}, {0.5f, 0.5f, 0.3f},
    {0.4f, 0.4f, 0.3f}, {1.0f, 0.0f, 0.0f}, {0.4f, 0.4f, 0.4f},
};

const GLfloat BUTTON_POINTED[3] = {0.0f, 0.0f, 0.5f};
const GLfloat BUTTON_IDLE[3] = {0.0f, 0.2f, 0.9f};
const float HUD_BAR_RIGHT = 650.0f;

void printText(const SGameProgram& game, int32_t x, int32_t y, const std::string& text)
{
    PrintText(game.font, game.state.viewWidth, game.state.viewHeight, x, y, text);
}

void quad(float left, float top, float right, float bottom)
{
    glVertex2f(left, top);
    glVertex2f(right, top);
    glVertex2f(right, bottom);
    glVertex2f(left, bottom);
}

void menuButton(SGameProgram& game, const SMenuButton& button)
{
    glColor3fv(PressMenuButton(game.state, button) ? BUTTON_POINTED : BUTTON_IDLE);
    glBegin(GL_QUADS);
    glVertex2f(button.x, button.y);
    glVertex2f(button.x, button.y + button.height);
    glVertex2f(button.x + button.width, button.y + button.height);
    glVertex2f(button.x + button.width, button.y);
    glEnd();
    printText(game, button.captionX, button.captionY, button.caption);
}

void drawBonus(const SGameProgram& game, const SBonusPosition& bonus, const char* letter)
{
    glBegin(GL_QUADS);
    quad(bonus.x - 15, bonus.y, bonus.x + 15, bonus.y + 30);
    glEnd();
    printText(game, static_cast<int32_t>(std::nearbyint(bonus.x)) - 10,
              static_cast<int32_t>(std::nearbyint(bonus.y)) + 25, letter);
}

// Bars run leftwards from x 650; their lengths are what the game has always shown.
void drawBars(const STurret& turret)
{
    glColor3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    quad(HUD_BAR_RIGHT, 60, 620.0f + 3.0f * turret.lives, 50);
    quad(HUD_BAR_RIGHT, 100, 620.0f + 3.0f / turret.powerLevel, 90);
    quad(HUD_BAR_RIGHT, 140, 620.0f + 3.0f / turret.weaponLevel, 130);
    glEnd();
}

// Left out when their picture was refused.
void drawEnemies(const SGameProgram& game)
{
    glColor3f(0.5f, 0.5f, 0.5f);
    glEnable(GL_TEXTURE_2D);
    if (!SelectPicture(game.pictures.enemy))
        return;
    for (auto enemy = game.state.enemies.rbegin(); enemy != game.state.enemies.rend(); ++enemy)
    {
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(enemy->x - 15, enemy->y - 15);
        glTexCoord2f(0, 1);
        glVertex2f(enemy->x - 15, enemy->y + 15);
        glTexCoord2f(1, 1);
        glVertex2f(enemy->x + 15, enemy->y + 15);
        glTexCoord2f(1, 0);
        glVertex2f(enemy->x + 15, enemy->y - 15);
        glEnd();
    }
}

// The turret's square: s runs down the screen and t to the right before rotation.
void turretQuad()
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-15, -15);
    glTexCoord2f(1, 0);
    glVertex2f(-15, 15);
    glTexCoord2f(1, 1);
    glVertex2f(15, 15);
    glTexCoord2f(0, 1);
    glVertex2f(15, -15);
    glEnd();
}

// The gun turns with the aim (in degrees through 3.14159), the body with the heading; a part
// whose picture was refused is left out.
void drawTurret(const SGameProgram& game)
{
    const STurret& turret = game.state.turret;
    glColor3f(1.0f, 1.0f, 1.0f);
    const bool gunShows = SelectPicture(game.pictures.turret);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(static_cast<GLfloat>(turret.x), static_cast<GLfloat>(turret.y), 0.0f);
    glPushMatrix();
    glRotatef(turret.aimAngle / 3.14159f * 180.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.1f);
    if (gunShows)
        turretQuad();
    glPopMatrix();

    glRotatef(std::nearbyint(turret.heading), 0.0f, 0.0f, 1.0f);
    if (SelectPicture(game.pictures.body))
        turretQuad();
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}

void drawProjectiles(const SGameState& state)
{
    for (auto shot = state.projectiles.rbegin(); shot != state.projectiles.rend(); ++shot)
    {
        glLineWidth(3.0f);
        glColor3f(1.0f, 0.0f, 0.0f);
        glBegin(GL_LINES);
        glVertex2f(shot->x - shot->vx, shot->y - shot->vy);
        glVertex2f(shot->x + shot->vx, shot->y + shot->vy);
        glEnd();
    }
}

void drawMap()
{
    glBegin(GL_QUADS);
    for (int row = 0; row < MAP_SIZE; ++row)
        for (int column = 0; column < MAP_SIZE; ++column)
        {
            const SCellColour& colour = CELL_COLOURS[GAME_MAP[row][column]];
            glColor3f(colour.r, colour.g, colour.b);
            const float left = static_cast<float>(column * MAP_CELL_PIXELS);
            const float top = static_cast<float>(row * MAP_CELL_PIXELS);
            quad(left, top, left + MAP_CELL_PIXELS, top + MAP_CELL_PIXELS);
        }
    glEnd();
}

// With the depth test on, what is drawn first at a pixel stays: bonuses and bars lie over
// everything and the map, drawn last, under everything.
void drawPlay(const SGameProgram& game)
{
    const STurret& turret = game.state.turret;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();

    glColor3f(1.0f, 0.0f, 0.0f);
    drawBonus(game, turret.powerBonus, "P");
    glColor3f(1.0f, 0.0f, 1.0f);
    drawBonus(game, turret.weaponBonus, "W");
    drawBars(turret);
    drawEnemies(game);
    drawTurret(game);
    drawProjectiles(game.state);
    drawMap();

    printText(game, 600, 160, "Score: " + IntToText(game.state.score));
    printText(game, 600, 40, "Life");
    printText(game, 600, 120, "Power");
    printText(game, 600, 80, "Weapon");
}

} // end anonymous namespace

bool DrawCurrentScreen(SGameProgram& game)
{
    switch (game.state.screen)
    {
    case SCREEN_BEST_SCORES:
        DrawScoreScreen(game);
        return true;
    case SCREEN_QUIT:
        return false;
    case SCREEN_MENU:
        DrawMenuScreen(game);
        return true;
    case SCREEN_PLAY:
        PlayFrame(game);
        return true;
    default:
        return true;
    }
}

void DrawMenuScreen(SGameProgram& game)
{
    glClearColor(0.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    for (const SMenuButton& button : MENU_BUTTONS)
        menuButton(game, button);
}

// Clears with whatever colour was set last: green after the menu, black after play.
void DrawScoreScreen(SGameProgram& game)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    menuButton(game, BACK_TO_MENU_BUTTON);
    printText(game, 320, 90, "BEST SCORE");
    std::string fault;
    if (!UpdateBestScoreScreen(game.state, SCORE_FILE_NAME, fault))
        EndWithErrorReport(fault);
    printText(game, 320, 400, "You Score: " + IntToText(game.state.score));
    for (int k = 0; k < BEST_SCORE_COUNT; ++k)
        printText(game, 350, 125 + 25 * k, IntToText(game.state.bestScores[k]));
}

void PlayFrame(SGameProgram& game)
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    UpdatePlay(game.state, game.sounds);
    drawPlay(game);
}
