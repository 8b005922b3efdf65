// Reaches into the player: sets the current scene, draws one frame.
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

    // One frame of the player's loop, whatever the clock and the window's focus say.
    static void drawFrame(CPlayer& player) { player.drawFrame(player.Device->getVideoDriver()); }
};

#endif // TARN_TESTS_PLAYER_SHELL_PLAYER_INTERNALS_H
