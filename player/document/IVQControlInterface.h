// How behaviours, actions and script natives steer the player: scenes, the active camera,
// variables and their persistent storage. The player implements it; it is not reference
// counted.
#ifndef PLAYER_DOCUMENT_I_VQ_CONTROL_INTERFACE_H
#define PLAYER_DOCUMENT_I_VQ_CONTROL_INTERFACE_H

class IVQVariable;

namespace tarn {
class IScriptEngine;
namespace scene {
class ICameraSceneNode;
} // namespace scene
} // namespace tarn

class IVQControlInterface
{
public:
    virtual ~IVQControlInterface() {}

    // Makes the first scene of that name (case-sensitive) current.
    virtual void switchToScene(const char* sceneName) = 0;
    // Reads the first scene of that name again from the document.
    virtual void reloadScene(const char* sceneName) = 0;
    // The camera becomes active once it is part of the current scene; null changes nothing.
    virtual void setActiveCamera(tarn::scene::ICameraSceneNode* camera) = 0;
    // With one reference for the caller, or null.
    virtual IVQVariable* getVariable(const char* name, bool createIfMissing) = 0;
    // Tells a "#node.property" variable's node about its new value.
    virtual void onVariableChanged(IVQVariable* variable) = 0;
    // The player's script engine, no reference added; null when none.
    virtual tarn::IScriptEngine* getScriptEngine() = 0;
    // Loads the variable from, or stores it in, the current user's registry.
    virtual void storeOrLoadVariable(IVQVariable* variable, bool load) = 0;
    // Ends the player after the frame under way, as closing its window does.
    virtual void requestEnd() = 0;
};

#endif // PLAYER_DOCUMENT_I_VQ_CONTROL_INTERFACE_H
