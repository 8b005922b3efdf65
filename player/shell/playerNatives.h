// The natives through which a document script steers the player: handlers, scenes, the
// camera, cloning, drawing from the per-frame handler, screen and world positions, collision
// queries, variables and the debug console.
#ifndef TARN_PLAYER_SHELL_PLAYER_NATIVES_H
#define TARN_PLAYER_SHELL_PLAYER_NATIVES_H

namespace tarn {
class IScriptEngine;
} // namespace tarn

// Registers the 24 player natives in their fixed order.
void registerPlayerScriptNatives(tarn::IScriptEngine* engine);

#endif // TARN_PLAYER_SHELL_PLAYER_NATIVES_H
