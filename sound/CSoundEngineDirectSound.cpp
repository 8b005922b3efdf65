#include "sound/CSoundEngineDirectSound.h"

#include "sound/CDirectSoundDeviceList.h"
#include "sound/CSoundDirectSoundStreamed.h"
#include "sound/releaseCom.h"
#include "sound/wavrelLog.h"

#include <cstring>
#include <string>

namespace wavrel {

namespace {

HRESULT createInProcess(REFCLSID classId, REFIID interfaceId, void** object)
{
    return CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, interfaceId, object);
}

DirectSoundCreator Creator = createInProcess;

void logLine(const std::string& text)
{
    logMessage(text.c_str(), nullptr, ELL_INFORMATION);
}

} // namespace

void setDirectSoundCreator(DirectSoundCreator creator)
{
    Creator = creator ? creator : createInProcess;
}

CSoundEngineDirectSound::CSoundEngineDirectSound(IFileAccess* fileAccess, u32 options,
                                                 const c8* deviceName)
    : CSoundEngineDirectSound(fileAccess, options, deviceName,
                              SDriverKind{&CLSID_DirectSound, &IID_IDirectSound, "DirectSound",
                                          &SDriverObjects::DirectSound})
{
}

CSoundEngineDirectSound::CSoundEngineDirectSound(IFileAccess* fileAccess, u32 options,
                                                 const c8* deviceName, const SDriverKind& kind)
    : CSoundEngine(fileAccess, options), Device(nullptr), Listener(nullptr), Window(nullptr),
      ComInitialised(false), KindName(kind.Name)
{
    open(deviceName, kind);
}

CSoundEngineDirectSound::~CSoundEngineDirectSound()
{
    stopUpdateThread();
    removeAllSources();
    releaseDevice();
    if (Window)
        DestroyWindow(Window);
    if (ComInitialised)
        CoUninitialize();
}

void CSoundEngineDirectSound::open(const c8* deviceName, const SDriverKind& kind)
{
    const std::string name(kind.Name);
    if (!createHiddenWindow()) {
        logLine("Could not create hidden window for Wavrel object");
        return;
    }
    ComInitialised = SUCCEEDED(CoInitialize(nullptr));
    void* device = nullptr;
    if (FAILED(Creator(*kind.ClassId, *kind.InterfaceId, &device)) || !device) {
        logLine("Could not create " + name + " object");
        return;
    }
    Device = static_cast<IDirectSound*>(device);
    const GUID deviceGuid = findDevice(deviceName);
    if (FAILED(Device->Initialize(&deviceGuid))) {
        logLine("Could not init " + name + " object");
        releaseDevice();
        return;
    }
    if ((Options & LINEAR_ROLLOFF) && (Options & USE_3D_BUFFERS)) {
        Options &= ~static_cast<u32>(USE_3D_BUFFERS);
        logLine("Warning: linear falloff not supported together with USE_3D_BUFFERS, "
                "disabling USE_3D_BUFFERS");
    }
    if (Options & USE_3D_BUFFERS)
        createListener();
    if (FAILED(Device->SetCooperativeLevel(Window, DSSCL_NORMAL))) {
        logLine("Could not set coop level for " + name + " object");
        releaseDevice();
    }
    DriverObjects.*kind.Slot = Device;
    logLine("Using " + name + " driver");
}

bool CSoundEngineDirectSound::createHiddenWindow()
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "WavrelWindow";
    // Registered again by every engine: a second registration fails harmlessly.
    RegisterClassA(&windowClass);
    Window = CreateWindowA("WavrelWindow", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           instance, nullptr);
    return Window != nullptr;
}

GUID CSoundEngineDirectSound::findDevice(const c8* deviceName)
{
    GUID guid{};
    if (!deviceName || !*deviceName)
        return guid;
    CDirectSoundDeviceList* list = new CDirectSoundDeviceList();
    for (s32 i = 0; i < list->getDeviceCount(); ++i) {
        if (std::strcmp(list->getDeviceId(i), deviceName) == 0) {
            guid = list->getDeviceGuid(i);
            logMessage("Using device", list->getDeviceDescription(i), ELL_INFORMATION);
            break;
        }
    }
    list->drop();
    return guid;
}

void CSoundEngineDirectSound::createListener()
{
    DSBUFFERDESC description{};
    description.dwSize = sizeof(DSBUFFERDESC);
    description.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    IDirectSoundBuffer* primary = nullptr;
    if (FAILED(Device->CreateSoundBuffer(&description, &primary, nullptr)) || !primary) {
        Options &= ~static_cast<u32>(USE_3D_BUFFERS);
        logLine("Could not create primary sound buffer for 3d, switching to software emulation");
        return;
    }
    if (FAILED(primary->QueryInterface(IID_IDirectSound3DListener,
                                       reinterpret_cast<void**>(&Listener)))) {
        Listener = nullptr;
        Options &= ~static_cast<u32>(USE_3D_BUFFERS);
        logLine("Could not create 3d sound listener, switching to software emulation");
    }
    primary->Release();
}

void CSoundEngineDirectSound::releaseDevice()
{
    releaseCom(Listener);
    releaseCom(Device);
}

void CSoundEngineDirectSound::updateDriver()
{
    SMutexGuard guard(getMutex());
    updateSounds();
    tellFinishedSounds();
    if (!Listener)
        return;
    const vector3df position = getListenerPosition();
    const vector3df look = getListenerLookDirection();
    const vector3df up = getListenerUpVector();
    Listener->SetPosition(position.X, position.Y, position.Z, DS3D_DEFERRED);
    Listener->SetOrientation(look.X, look.Y, look.Z, up.X, up.Y, up.Z, DS3D_DEFERRED);
    Listener->CommitDeferredSettings();
}

void CSoundEngineDirectSound::setRolloffFactor(f32 factor)
{
    SMutexGuard guard(getMutex());
    CSoundEngine::setRolloffFactor(factor);
    if (Listener)
        Listener->SetRolloffFactor(getRolloffFactor(), DS3D_IMMEDIATE);
}

void CSoundEngineDirectSound::setDopplerParameters(f32 dopplerFactor, f32 distanceFactor)
{
    if (!Listener)
        return;
    Listener->SetDopplerFactor(dopplerFactor, DS3D_IMMEDIATE);
    Listener->SetDistanceFactor(distanceFactor, DS3D_IMMEDIATE);
}

ISound* CSoundEngineDirectSound::createBufferedSound(CSampleData* sampleData, ISoundSource* source,
                                                    bool loop, bool is3D, f32 minDistance,
                                                    f32 maxDistance, bool)
{
    return new CSoundDirectSoundBuffered(source, Device, sampleData, hasGlobalFocus(), loop,
                                         usesHardware3D(is3D), minDistance, maxDistance);
}

ISound* CSoundEngineDirectSound::createStreamedSound(IPcmStream* stream, ISoundSource* source,
                                                    bool loop, bool is3D, f32 minDistance,
                                                    f32 maxDistance, bool)
{
    return new CSoundDirectSoundStreamed(source, Device, stream, hasGlobalFocus(), loop,
                                         usesHardware3D(is3D), minDistance, maxDistance);
}

} // namespace wavrel
