// Creates actions by type id with their defaults.
#ifndef PLAYER_ACTIONS_ACTION_FACTORY_H
#define PLAYER_ACTIONS_ACTION_FACTORY_H

#include "engine/core/tarnTypes.h"

class IVQAction;

namespace tarn {
class TarnwickDevice;
} // namespace tarn

namespace wavrel {
class ISoundEngine;
} // namespace wavrel

// A new action with one reference for the caller; the sound actions grab the sound engine,
// the quit action keeps the device. Null for types outside 0 to 23 and for types that are
// not part of this build.
IVQAction* createVQAction(tarn::s32 type, wavrel::ISoundEngine* soundEngine, tarn::TarnwickDevice* device);

// The name a document folder gives the action type (0 to 23), or null for other types.
const char* getVQActionTypeName(tarn::s32 type);
// The action type of the name, or -1.
tarn::s32 findVQActionType(const char* name);

#endif // PLAYER_ACTIONS_ACTION_FACTORY_H
