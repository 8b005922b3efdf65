// The editor services: a process-wide facade through which behaviours, actions and natives
// reach the device, the sound engine, the document and the player's control interface,
// create physics simulations and script engines, and use the current user's registry.
// getServicesInstance() finds the one services object.
#ifndef PLAYER_DOCUMENT_MORVIK_SERVICES_H
#define PLAYER_DOCUMENT_MORVIK_SERVICES_H

#include "engine/core/IReferenceCounted.h"

class CQueltDocument;
class IVQControlInterface;

namespace wavrel {
class ISoundEngine;
} // namespace wavrel

namespace tarn {
class IScriptEngine;
class TarnwickDevice;
namespace physics {
class IPhysicsSimulation;
} // namespace physics

namespace morvik {

class MorvikServices : public virtual IReferenceCounted
{
public:
    // The getters return the stored pointers without adding a reference.
    virtual void setDocument(CQueltDocument* document) = 0;
    virtual CQueltDocument* getDocument() = 0;
    virtual IVQControlInterface* getControlInterface() = 0;
    virtual void setControlInterface(IVQControlInterface* controlInterface) = 0;
    virtual TarnwickDevice* getDevice() = 0;
    virtual wavrel::ISoundEngine* getSoundEngine() = 0;
    // A new simulation for the device, owned by the caller; reserved true gives null.
    virtual physics::IPhysicsSimulation* createPhysicsSimulation(bool reserved) = 0;
    // A new script engine for the device, without sound engine, printing results; owned by
    // the caller, null when it cannot be made.
    virtual IScriptEngine* createScriptEngine(bool flag, bool registerNatives) = 0;
    // Operations of the authoring tool: nothing in the player, 0.
    virtual s32 editorOperation(s32, s32, s32, s32, s32, s32) = 0;
    virtual s32 editorQuery(s32, s32, s32, s32, s32, s32) = 0;
    // The current user's registry (see registry.h).
    virtual bool readRegistryDword(const c8* subKey, const c8* valueName, u32* value) = 0;
    virtual bool readRegistryString(const c8* subKey, const c8* valueName, c8* buffer, u32 bufferSize) = 0;
    virtual bool writeRegistryDword(const c8* subKey, const c8* valueName, u32 value) = 0;
    virtual bool writeRegistryString(const c8* subKey, const c8* valueName, const c8* text) = 0;
};

// The services object, no reference added; null before the first and after the last.
MorvikServices* getServicesInstance();

} // namespace morvik
} // namespace tarn

#endif // PLAYER_DOCUMENT_MORVIK_SERVICES_H
