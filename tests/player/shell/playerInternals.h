// Reaches into the player for what only later parts of the player set: the current scene.
#ifndef TARN_TESTS_PLAYER_SHELL_PLAYER_INTERNALS_H
#define TARN_TESTS_PLAYER_SHELL_PLAYER_INTERNALS_H

#include "engine/scene/ISceneManager.h"
#include "player/shell/CPlayer.h"

class CPlayerInspector
{
public:
    // Grabs the manager, as entering a scene does.
    static void setCurrentSceneManager(CPlayer& player, tarn::scene::ISceneManager* manager)
    {
        manager->grab();
        if (player.CurrentSceneManager)
            player.CurrentSceneManager->drop();
        player.CurrentSceneManager = manager;
    }
};

#endif // TARN_TESTS_PLAYER_SHELL_PLAYER_INTERNALS_H
