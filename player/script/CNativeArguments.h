// The arguments of the native call in progress, read by position; node arguments are
// accepted only when they lie in the tree of a given root. Numbers, booleans, node handles and
// texts are read where the call keeps them; the argument list, for the other values and for
// reads of one kind as another, is taken on the first such read and dropped with this. No read
// runs script.
#ifndef TARN_PLAYER_SCRIPT_C_NATIVE_ARGUMENTS_H
#define TARN_PLAYER_SCRIPT_C_NATIVE_ARGUMENTS_H

#include "engine/core/tarnString.h"
#include "engine/core/tarnTypes.h"
#include "engine/core/vector3d.h"

namespace tarn {

class IScriptEngine;

namespace io {
class IAttributes;
} // namespace io

namespace scene {
class ISceneNode;
} // namespace scene

class CNativeArguments
{
public:
    explicit CNativeArguments(IScriptEngine* engine);
    ~CNativeArguments();
    CNativeArguments(const CNativeArguments&) = delete;
    CNativeArguments& operator=(const CNativeArguments&) = delete;

    u32 count() const;
    s32 integer(u32 index) const;
    f32 number(u32 index) const;
    bool flag(u32 index) const;
    core::stringc text(u32 index) const;
    // The most bytes a copy of the text at index takes (a string's length), read without
    // making one; 0 for a number, a node or nothing, whose texts are short.
    u64 textLength(u32 index) const;
    core::stringw wideText(u32 index) const;
    // The text at index as a file name. Script texts are Latin-1, so each byte widens to
    // the character it stands for (0xE9 to U+00E9), never by sign extension.
    core::stringw fileName(u32 index) const;
    core::vector3df vector(u32 index) const;
    // The vector of the three numbers from first on.
    core::vector3df numbersAsVector(u32 first) const;
    // The node of the node handle at index when it lies in root's tree, else null; also null
    // for a node made where the handle's removed node was.
    scene::ISceneNode* node(u32 index, scene::ISceneNode* root) const;
    // The argument list; null where the engine gives none.
    io::IAttributes* list() const;

private:
    IScriptEngine* Engine;
    mutable io::IAttributes* Arguments = nullptr;
};

// Writes a native's message, and its hint after a colon, to the device's log at information
// level through the engine: a message that repeats is written once and then counted.
void logNativeMessage(IScriptEngine* engine, const c8* text, const c8* hint = nullptr);

// The root of the engine's current scene. Natives need the device for their messages and
// property lists: without it no node counts, and this is null.
scene::ISceneNode* sceneRootOf(IScriptEngine* engine);

// A native's two failure texts, ending "provided scene node is invalid." and "wrong amount
// of parameters.".
struct SNativeMessages
{
    const c8* InvalidNode;
    const c8* WrongCount;
};

// The node argument 0 when the call has one of the expected argument counts and the node is
// in the engine's tree; otherwise logs why and gives null.
scene::ISceneNode* checkedNode(IScriptEngine* engine, const CNativeArguments& arguments, u32 expected,
                               const SNativeMessages& messages, u32 alsoExpected = 0);

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_C_NATIVE_ARGUMENTS_H
