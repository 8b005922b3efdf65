// The DirectSound output driver (driver type 2), and the base of the DirectSound 8 driver,
// which differs in the device it creates, its messages, where it publishes the device and
// the COM apartment of its update thread. The driver owns a hidden window for the
// cooperative level, the device object and, with USE_3D_BUFFERS, the 3D listener.
#ifndef TARN_SOUND_C_SOUND_ENGINE_DIRECT_SOUND_H
#define TARN_SOUND_C_SOUND_ENGINE_DIRECT_SOUND_H

#include "sound/CSoundEngine.h"

#include <windows.h>
#include <dsound.h>

namespace wavrel {

// Creates a COM object in process; tests put their own in place to fail or wrap the
// DirectSound device.
using DirectSoundCreator = HRESULT (*)(REFCLSID classId, REFIID interfaceId, void** object);
// Null restores CoCreateInstance.
void setDirectSoundCreator(DirectSoundCreator creator);

class CSoundEngineDirectSound : public CSoundEngine
{
public:
    // Opens the device; when a step fails the driver stays uninitialised (logged). Does not
    // start the update thread.
    CSoundEngineDirectSound(IFileAccess* fileAccess, u32 options, const c8* deviceName);
    ~CSoundEngineDirectSound() override;

    const c8* getDriverName() override { return "DirectSound"; }
    bool isDriverInitialised() override { return Device != nullptr; }
    void updateDriver() override;
    void setRolloffFactor(f32 factor) override;
    void setDopplerParameters(f32 dopplerFactor, f32 distanceFactor) override;
    ISound* createBufferedSound(CSampleData* sampleData, ISoundSource* source, bool loop,
                                bool is3D, f32 minDistance, f32 maxDistance,
                                bool enableEffects) override;
    ISound* createStreamedSound(IPcmStream* stream, ISoundSource* source, bool loop, bool is3D,
                                f32 minDistance, f32 maxDistance, bool enableEffects) override;

protected:
    // What tells the two DirectSound drivers apart.
    struct SDriverKind
    {
        const GUID* ClassId;
        const GUID* InterfaceId;
        const c8* Name; // as the messages have it: "DirectSound8"
        void* SDriverObjects::*Slot;
    };

    CSoundEngineDirectSound(IFileAccess* fileAccess, u32 options, const c8* deviceName,
                            const SDriverKind& kind);

    IDirectSound* getDevice() const { return Device; }
    bool hasGlobalFocus() const { return (Options & MUTE_WHEN_UNFOCUSED) == 0; }
    bool usesHardware3D(bool is3D) const { return is3D && (Options & USE_3D_BUFFERS); }

private:
    void open(const c8* deviceName, const SDriverKind& kind);
    bool createHiddenWindow();
    GUID findDevice(const c8* deviceName);
    void createListener();
    void releaseDevice();

    IDirectSound* Device;
    IDirectSound3DListener* Listener;
    HWND Window;
    bool ComInitialised;
    const c8* KindName;
};

} // namespace wavrel

#endif // TARN_SOUND_C_SOUND_ENGINE_DIRECT_SOUND_H
