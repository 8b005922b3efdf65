// What a document's natives hold, as their calls count it: a call past the bound fails, and a
// texture that a native loads counts for the document with what the driver keeps for it.
#ifndef TARN_PLAYER_SCRIPT_NATIVE_HOLDINGS_H
#define TARN_PLAYER_SCRIPT_NATIVE_HOLDINGS_H

#include "engine/core/tarnTypes.h"

namespace tarn {

class IScriptEngine;

namespace io {
class IAttributes;
} // namespace io

namespace video {
class ITexture;
class IVideoDriver;
} // namespace video

// Holds an attribute list until the call ends, also where an allocation failed on the way.
struct SHeldAttributes
{
    explicit SHeldAttributes(io::IAttributes* list) : List(list) {}
    ~SHeldAttributes();
    SHeldAttributes(const SHeldAttributes&) = delete;
    SHeldAttributes& operator=(const SHeldAttributes&) = delete;

    io::IAttributes* const List;
};

// Fails the call of the native as past the bound, as a script error.
void refuseForHoldings(IScriptEngine* engine, const c8* nativeName);

// The driver's texture of the file for the native's call; a texture that the call loads,
// with what the driver keeps for it, counts for the document; past the bound it is removed
// again, the call fails and this is null. Null also when the texture cannot be loaded.
video::ITexture* loadTextureForScript(IScriptEngine* engine, video::IVideoDriver* driver, const c8* fileName,
                                      const c8* nativeName);

// Sets the named attribute from the text as its own setter would, but the picture that a
// texture's text names is loaded as loadTextureForScript loads it. False when that call was
// refused: the attribute is left as it was.
bool setAttributeForScript(IScriptEngine* engine, video::IVideoDriver* driver, io::IAttributes* attributes,
                           const c8* name, const c8* text, const c8* nativeName);

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_NATIVE_HOLDINGS_H
