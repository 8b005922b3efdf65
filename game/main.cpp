#include "game/GameProgram.h"

int main(int, char**)
{
    static SGameProgram game;
    return RunGame(game);
}
