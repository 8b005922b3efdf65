// The player's editor services. The player makes exactly one, right after the sound engine.
#ifndef PLAYER_DOCUMENT_C_MORVIK_SERVICES_H
#define PLAYER_DOCUMENT_C_MORVIK_SERVICES_H

#include "player/document/MorvikServices.h"

namespace tarn {
namespace morvik {

class CMorvikServices : public MorvikServices
{
public:
    // Grabs the device and the sound engine when they are not null; becomes the instance.
    CMorvikServices(TarnwickDevice* device, wavrel::ISoundEngine* soundEngine);
    ~CMorvikServices() override;

    void setDocument(CQueltDocument* document) override { Document = document; }
    CQueltDocument* getDocument() override { return Document; }
    IVQControlInterface* getControlInterface() override { return ControlInterface; }
    void setControlInterface(IVQControlInterface* controlInterface) override { ControlInterface = controlInterface; }
    TarnwickDevice* getDevice() override { return Device; }
    wavrel::ISoundEngine* getSoundEngine() override { return SoundEngine; }
    physics::IPhysicsSimulation* createPhysicsSimulation(bool reserved) override;
    IScriptEngine* createScriptEngine(bool flag, bool registerNatives) override;
    s32 editorOperation(s32, s32, s32, s32, s32, s32) override { return 0; }
    s32 editorQuery(s32, s32, s32, s32, s32, s32) override { return 0; }
    bool readRegistryDword(const c8* subKey, const c8* valueName, u32* value) override;
    bool readRegistryString(const c8* subKey, const c8* valueName, c8* buffer, u32 bufferSize) override;
    bool writeRegistryDword(const c8* subKey, const c8* valueName, u32 value) override;
    bool writeRegistryString(const c8* subKey, const c8* valueName, const c8* text) override;

private:
    TarnwickDevice* Device;
    wavrel::ISoundEngine* SoundEngine;
    // Neither is grabbed.
    CQueltDocument* Document;
    IVQControlInterface* ControlInterface;
};

} // namespace morvik
} // namespace tarn

#endif // PLAYER_DOCUMENT_C_MORVIK_SERVICES_H
