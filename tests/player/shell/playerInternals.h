// Reaches into the player: sets the current scene, draws one frame, waits for or finishes the
// writes of stored variables, counts the loop's frames.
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

    // Writes the stored variables as the player's end does, logging the stores not made.
    static void finishStoredVariables(CPlayer& player) { player.finishStoredVariables(); }

    // Waits for the write of stored variables in progress, if any, and logs its refusals as
    // the frame loop does.
    static void waitForStoredVariables(CPlayer& player)
    {
        std::vector<CStoredVariables::SRefusal> refusals;
        player.StoredVariables.waitForWrite(refusals);
        player.logRefusedStores(refusals);
    }

    // The frames the player's loop has drawn.
    static tarn::u32 countFrames(const CPlayer& player) { return player.LoopCounts.Frames; }
};

#endif // TARN_TESTS_PLAYER_SHELL_PLAYER_INTERNALS_H
