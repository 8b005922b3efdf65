// The script engine: runs the document's JavaScript, calls its handler functions by name and
// lets scripts reach the engine through natives. A native is a plain function registered
// under a global name; while it runs it reads its arguments with getArguments (or, for
// numbers and node handles, getArgument, and for texts getArgumentText) and answers through
// one of the return... writers. No script runs while a native runs unless the native itself
// runs it: arguments whose conversion runs script (an object's property getters) are
// converted before the native starts, and a vector result is built after it returns, so a
// native may keep what it resolved from its arguments until it returns.
#ifndef TARN_PLAYER_SCRIPT_I_SCRIPT_ENGINE_H
#define TARN_PLAYER_SCRIPT_I_SCRIPT_ENGINE_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/tarnString.h"
#include "engine/core/tarnTypes.h"

#include <functional>

namespace tarn {

class TarnwickDevice;

namespace io {
class IAttributes;
class IReadFile;
} // namespace io

namespace scene {
class ISceneManager;
class ISceneNode;
} // namespace scene

class CDocumentMemory;
class IScriptEngine;

// One argument of the native call in progress, read where the call keeps it: a number (a
// boolean as 1 or 0), a node handle or a string's length; ESAK_OTHER for any other value and
// for a position beyond the arguments, which getArguments converts.
struct SScriptArgument
{
    enum E_KIND
    {
        ESAK_OTHER,
        ESAK_NUMBER,
        ESAK_NODE,
        ESAK_TEXT
    };

    E_KIND Kind = ESAK_OTHER;
    // A string's characters: the most bytes that each copy of its text takes (getArgumentText,
    // the argument list), so that room is asked for before the copies are made.
    u64 TextLength = 0;
    // The number as the argument list gives it, a 32-bit float.
    f32 Number = 0.f;
    // The handle's node, unchecked, and the serial of the node it was made for: a node in
    // the tree at that address with another serial took the memory of a removed one.
    void* Node = nullptr;
    u64 NodeSerial = 0;
};

// A native: gets the engine whose call is in progress; nobody reads the result.
typedef s32 (*ScriptNativeFunction)(IScriptEngine* engine);

// The count lives in the object: the engine derives from IReferenceCounted directly.
class IScriptEngine : public IReferenceCounted
{
public:
    virtual ~IScriptEngine() {}

    // Natives work on this scene. The engine grabs it and drops the one it held; null
    // lets go.
    virtual void setSceneManager(scene::ISceneManager* sceneManager) = 0;

    // The scene set with setSceneManager, else the device's own.
    virtual scene::ISceneManager* getSceneManager() = 0;

    virtual TarnwickDevice* getDevice() = 0;

    // Carries no behaviour: always false.
    virtual bool reserved(void* first, void* second) = 0;

    // Runs the text under the file name "script"; errors go to the log. False when the
    // script fails to compile or throws.
    virtual bool executeCode(const c8* code) = 0;

    // Runs the rest of the file from its current position; the file stays the caller's.
    // False when it cannot be read in full or the script fails.
    virtual bool executeFile(io::IReadFile* file) = 0;

    // Opens the file through the device's file system and runs it.
    virtual bool executeFile(const c8* fileName) = 0;

    // Calls a global script function without arguments; false when there is none or it fails.
    virtual bool callFunction(const c8* name) = 0;

    // Makes the native callable from scripts under the name; a later registration of the
    // same name wins.
    virtual void registerFunction(ScriptNativeFunction native, const c8* name) = 0;

    // The arguments of the native call in progress, one unnamed attribute each, in order.
    // The caller drops the list.
    virtual io::IAttributes* getArguments() = 0;

    // The result writers answer the native call in progress; outside one they do nothing.
    // The last write wins.
    virtual void returnVector3d(f32 x, f32 y, f32 z) = 0;
    virtual void returnInt(s32 value) = 0;
    virtual void returnBool(bool value) = 0;
    virtual void returnString(const wchar_t* text) = 0;
    virtual void returnString(const c8* text) = 0;
    virtual void returnFloat(f32 value) = 0;

    // A new handle of the node each time; it holds no reference.
    virtual void returnSceneNode(scene::ISceneNode* node) = 0;

    // Calls a global script function with one number argument.
    virtual bool callFunction(const c8* name, s32 value) = 0;

    // As the two-argument form; the two further words are not used. False when the library
    // refuses the name.
    virtual bool registerFunction(ScriptNativeFunction native, const c8* name, u32 reservedFirst,
                                  u32 reservedSecond) = 0;

    // The argument count of the native call in progress; 0 outside one.
    virtual u32 getArgumentCount() = 0;

    // The argument at index as above, without building a list.
    virtual SScriptArgument getArgument(u32 index) = 0;

    // The text of the argument at index as its attribute in getArguments gives it, without
    // building the list: a string's bytes are read where the call keeps them. Empty beyond
    // the arguments and outside a native call.
    virtual core::stringc getArgumentText(u32 index) = 0;

    // Takes back what a native did for the script (a handler it registered, say) should the
    // run in progress be stopped: the undos are called, newest first, when the outermost run
    // ends stopped, and dropped when it ends otherwise. Outside a run the undo is dropped.
    virtual void undoIfRunStops(std::function<void()> undo) = 0;

    // What natives hold for the document on its scripts' request.
    virtual CDocumentMemory& getDocumentMemory() = 0;

    // Fails the native call in progress as a script error with the message, which the script
    // may catch; outside a native call nothing. No result written before or after is given.
    virtual void failCall(const c8* message) = 0;

    // Writes the line to the device's log as the scripts' own lines go: a line that repeats
    // is written once and then counted. Natives log their messages so.
    virtual void logLine(const c8* text) = 0;

    // Answers the native call in progress with a text of at most maxLength characters that
    // write puts in place, returning how many it wrote (negative: none, and no answer), so
    // that a long text is made without a copy. Outside a native call write is not called.
    virtual void returnText(u32 maxLength, const std::function<s32(c8* text)>& write) = 0;
};

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_I_SCRIPT_ENGINE_H
