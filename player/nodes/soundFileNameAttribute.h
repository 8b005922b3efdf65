// The "SoundFileName" attribute of the nodes and actions that play a sound: with a sound
// engine a choice of the engine's sound names, the empty name, the current name when the
// engine does not know it, and "<select>"; without one a plain string.
#ifndef PLAYER_NODES_SOUND_FILE_NAME_ATTRIBUTE_H
#define PLAYER_NODES_SOUND_FILE_NAME_ATTRIBUTE_H

#include "engine/core/IAttributeExchangingObject.h"
#include "engine/core/tarnString.h"

namespace wavrel {
class ISoundEngine;
} // namespace wavrel

void addSoundFileNameAttribute(tarn::io::IAttributes* out, const tarn::core::stringc& fileName,
                               wavrel::ISoundEngine* engine);

#endif // PLAYER_NODES_SOUND_FILE_NAME_ATTRIBUTE_H
