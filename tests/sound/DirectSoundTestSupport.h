// What the DirectSound tests share: the system's device behind a scripted wrapper that can
// fail calls, counts buffer creation and can hand out recording buffers, and helpers that
// play tones on it.
#ifndef TARN_TESTS_SOUND_DIRECT_SOUND_TEST_SUPPORT_H
#define TARN_TESTS_SOUND_DIRECT_SOUND_TEST_SUPPORT_H

#include "sound/CSoundDirectSoundBuffered.h"
#include "sound/CSoundEngineDirectSound.h"
#include "sound/wavrel.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/sound/SoundTestSupport.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace wavrel_test {

using namespace wavrel;

// One SetAllParameters call an effect object received.
struct SEffectParameters
{
    GUID Interface;
    std::string Bytes;
};

// A system buffer whose effect calls are recorded instead of passed on: SetFX keeps the
// list of effect classes and succeeds, and the effect objects record their parameters.
class RecordingBuffer final : public IDirectSoundBuffer8
{
public:
    explicit RecordingBuffer(IDirectSoundBuffer* buffer) : Buffer(buffer) {}
    virtual ~RecordingBuffer() = default;

    std::vector<std::vector<GUID>> EffectLists; // every SetFX call
    std::vector<SEffectParameters> Parameters;
    s32 Stops = 0;

    HRESULT WINAPI QueryInterface(REFIID id, void** object) override
    {
        if (IsEqualGUID(id, IID_IDirectSoundBuffer8) || IsEqualGUID(id, IID_IDirectSoundBuffer)
            || IsEqualGUID(id, IID_IUnknown)) {
            AddRef();
            *object = this;
            return S_OK;
        }
        return Buffer->QueryInterface(id, object);
    }
    ULONG WINAPI AddRef() override { return ++References; }
    ULONG WINAPI Release() override
    {
        const ULONG left = --References;
        if (left == 0) {
            Buffer->Release();
            delete this;
        }
        return left;
    }
    HRESULT WINAPI GetCaps(DSBCAPS* caps) override { return Buffer->GetCaps(caps); }
    HRESULT WINAPI GetCurrentPosition(DWORD* play, DWORD* write) override
    {
        return Buffer->GetCurrentPosition(play, write);
    }
    HRESULT WINAPI GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) override
    {
        return Buffer->GetFormat(format, size, written);
    }
    HRESULT WINAPI GetVolume(LONG* volume) override { return Buffer->GetVolume(volume); }
    HRESULT WINAPI GetPan(LONG* pan) override { return Buffer->GetPan(pan); }
    HRESULT WINAPI GetFrequency(DWORD* frequency) override
    {
        return Buffer->GetFrequency(frequency);
    }
    HRESULT WINAPI GetStatus(DWORD* status) override { return Buffer->GetStatus(status); }
    HRESULT WINAPI Initialize(IDirectSound* device, const DSBUFFERDESC* description) override
    {
        return Buffer->Initialize(device, description);
    }
    HRESULT WINAPI Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second,
                        DWORD* secondBytes, DWORD flags) override
    {
        return Buffer->Lock(offset, bytes, first, firstBytes, second, secondBytes, flags);
    }
    HRESULT WINAPI Play(DWORD reserved, DWORD priority, DWORD flags) override
    {
        return Buffer->Play(reserved, priority, flags);
    }
    HRESULT WINAPI SetCurrentPosition(DWORD position) override
    {
        return Buffer->SetCurrentPosition(position);
    }
    HRESULT WINAPI SetFormat(const WAVEFORMATEX* format) override
    {
        return Buffer->SetFormat(format);
    }
    HRESULT WINAPI SetVolume(LONG volume) override { return Buffer->SetVolume(volume); }
    HRESULT WINAPI SetPan(LONG pan) override { return Buffer->SetPan(pan); }
    HRESULT WINAPI SetFrequency(DWORD frequency) override
    {
        return Buffer->SetFrequency(frequency);
    }
    HRESULT WINAPI Stop() override
    {
        ++Stops;
        return Buffer->Stop();
    }
    HRESULT WINAPI Unlock(void* first, DWORD firstBytes, void* second, DWORD secondBytes) override
    {
        return Buffer->Unlock(first, firstBytes, second, secondBytes);
    }
    HRESULT WINAPI Restore() override { return Buffer->Restore(); }
    HRESULT WINAPI SetFX(DWORD count, DSEFFECTDESC* descriptions, DWORD* results) override
    {
        std::vector<GUID> classes;
        for (DWORD i = 0; i < count; ++i) {
            if (descriptions[i].dwSize != sizeof(DSEFFECTDESC))
                return E_INVALIDARG;
            classes.push_back(descriptions[i].guidDSFXClass);
            if (results)
                results[i] = DSFXR_LOCSOFTWARE;
        }
        EffectLists.push_back(classes);
        return DS_OK;
    }
    HRESULT WINAPI AcquireResources(DWORD, DWORD, DWORD*) override { return E_NOTIMPL; }
    HRESULT WINAPI GetObjectInPath(REFGUID, DWORD index, REFGUID interfaceId,
                                   void** object) override
    {
        if (index != 0)
            return DSERR_OBJECTNOTFOUND;
        *object = new RecordingEffect(*this, interfaceId);
        return DS_OK;
    }

    // The parameters last set through the effect interface, as that kind's structure.
    template <class T>
    bool lastParameters(REFGUID interfaceId, T& parameters) const
    {
        for (auto it = Parameters.rbegin(); it != Parameters.rend(); ++it) {
            if (IsEqualGUID(it->Interface, interfaceId) && it->Bytes.size() == sizeof(T)) {
                std::memcpy(&parameters, it->Bytes.data(), sizeof(T));
                return true;
            }
        }
        return false;
    }

private:
    // Stands in for every effect interface: they all begin with SetAllParameters.
    class RecordingEffect final : public IDirectSoundFXChorus8
    {
    public:
        RecordingEffect(RecordingBuffer& buffer, REFGUID interfaceId)
            : Buffer(buffer), Interface(interfaceId)
        {
        }
        virtual ~RecordingEffect() = default;

        HRESULT WINAPI QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        ULONG WINAPI AddRef() override { return ++References; }
        ULONG WINAPI Release() override
        {
            const ULONG left = --References;
            if (left == 0)
                delete this;
            return left;
        }
        HRESULT WINAPI SetAllParameters(const DSFXChorus* parameters) override
        {
            const char* bytes = reinterpret_cast<const char*>(parameters);
            Buffer.Parameters.push_back({Interface, std::string(bytes, bytes + sizeOfParameters())});
            return DS_OK;
        }
        HRESULT WINAPI GetAllParameters(DSFXChorus*) override { return E_NOTIMPL; }

    private:
        size_t sizeOfParameters() const
        {
            const struct
            {
                const GUID* Interface;
                size_t Size;
            } sizes[] = {
                {&IID_IDirectSoundFXChorus8, sizeof(DSFXChorus)},
                {&IID_IDirectSoundFXCompressor8, sizeof(DSFXCompressor)},
                {&IID_IDirectSoundFXDistortion8, sizeof(DSFXDistortion)},
                {&IID_IDirectSoundFXEcho8, sizeof(DSFXEcho)},
                {&IID_IDirectSoundFXFlanger8, sizeof(DSFXFlanger)},
                {&IID_IDirectSoundFXGargle8, sizeof(DSFXGargle)},
                {&IID_IDirectSoundFXI3DL2Reverb8, sizeof(DSFXI3DL2Reverb)},
                {&IID_IDirectSoundFXParamEq8, sizeof(DSFXParamEq)},
                {&IID_IDirectSoundFXWavesReverb8, sizeof(DSFXWavesReverb)},
            };
            for (const auto& entry : sizes)
                if (IsEqualGUID(*entry.Interface, Interface))
                    return entry.Size;
            return 0;
        }

        RecordingBuffer& Buffer;
        GUID Interface;
        ULONG References = 1;
    };

    IDirectSoundBuffer* Buffer;
    ULONG References = 1;
};

// The system's device with some of its calls made to fail, its buffer calls counted and,
// on demand, its new buffers recording.
class ScriptedDevice final : public IDirectSound8
{
public:
    explicit ScriptedDevice(IDirectSound8* device) : Device(device) {}
    virtual ~ScriptedDevice() = default;

    static inline bool FailInitialize = false;
    static inline bool FailCooperativeLevel = false;
    static inline bool RecordBuffers = false;
    static inline s32 Created = 0;
    static inline s32 Duplicated = 0;

    static void reset()
    {
        FailInitialize = false;
        FailCooperativeLevel = false;
        RecordBuffers = false;
        Created = 0;
        Duplicated = 0;
    }

    HRESULT WINAPI QueryInterface(REFIID id, void** object) override
    {
        return Device->QueryInterface(id, object);
    }
    ULONG WINAPI AddRef() override { return ++References; }
    ULONG WINAPI Release() override
    {
        const ULONG left = --References;
        if (left == 0) {
            Device->Release();
            delete this;
        }
        return left;
    }
    HRESULT WINAPI CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                                     IUnknown* outer) override
    {
        ++Created;
        const HRESULT result = Device->CreateSoundBuffer(description, buffer, outer);
        const bool secondary = !(description->dwFlags & DSBCAPS_PRIMARYBUFFER);
        if (SUCCEEDED(result) && RecordBuffers && secondary)
            *buffer = reinterpret_cast<IDirectSoundBuffer*>(new RecordingBuffer(*buffer));
        return result;
    }
    HRESULT WINAPI GetCaps(DSCAPS* caps) override { return Device->GetCaps(caps); }
    HRESULT WINAPI DuplicateSoundBuffer(IDirectSoundBuffer* original,
                                        IDirectSoundBuffer** duplicate) override
    {
        ++Duplicated;
        return Device->DuplicateSoundBuffer(original, duplicate);
    }
    HRESULT WINAPI SetCooperativeLevel(HWND window, DWORD level) override
    {
        return FailCooperativeLevel ? DSERR_GENERIC : Device->SetCooperativeLevel(window, level);
    }
    HRESULT WINAPI Compact() override { return Device->Compact(); }
    HRESULT WINAPI GetSpeakerConfig(DWORD* config) override
    {
        return Device->GetSpeakerConfig(config);
    }
    HRESULT WINAPI SetSpeakerConfig(DWORD config) override
    {
        return Device->SetSpeakerConfig(config);
    }
    HRESULT WINAPI Initialize(const GUID* device) override
    {
        return FailInitialize ? DSERR_NODRIVER : Device->Initialize(device);
    }
    HRESULT WINAPI VerifyCertification(DWORD* certified) override
    {
        return Device->VerifyCertification(certified);
    }

private:
    IDirectSound8* Device;
    ULONG References = 1;
};

inline HRESULT createScripted(REFCLSID classId, REFIID interfaceId, void** object)
{
    void* device = nullptr;
    const HRESULT result = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER,
                                            interfaceId, &device);
    if (FAILED(result))
        return result;
    // Both device interfaces share the layout of the DirectSound 8 one up to its end.
    *object = reinterpret_cast<IDirectSound*>(
        new ScriptedDevice(static_cast<IDirectSound8*>(device)));
    return result;
}

inline HRESULT failCreation(REFCLSID, REFIID, void** object)
{
    *object = nullptr;
    return REGDB_E_CLASSNOTREG;
}

// Engines of the test open the scripted device.
class DirectSoundTest : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        ScriptedDevice::reset();
        setDirectSoundCreator(createScripted);
    }
    void TearDown() override
    {
        setDirectSoundCreator(nullptr);
        SoundTest::TearDown();
    }
};

// A tone of 16-bit samples, the same on every channel.
inline ISoundSource* addTone(ISoundEngine* engine, const char* name, s32 channels, s32 frames)
{
    std::vector<s16> samples;
    for (s32 i = 0; i < frames; ++i)
        for (s32 c = 0; c < channels; ++c)
            samples.push_back(static_cast<s16>(8000.0 * std::sin(i * 0.0627)));
    const std::string file = wavFile(channels, 44100, 16, sampleBytes(samples));
    return engine->addMemorySource(file.data(), static_cast<s32>(file.size()), name, true);
}

inline IDirectSoundBuffer* bufferOf(ISound* sound)
{
    CSoundDirectSoundBuffered* played = dynamic_cast<CSoundDirectSoundBuffered*>(sound);
    return played ? played->getBuffer() : nullptr;
}

// Updates the engine until the condition holds; the device plays in real time, so the
// wait is generous.
inline bool updateUntil(ISoundEngine* engine, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        engine->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline ISoundEngine* createDirectSound8(u32 options)
{
    return createSoundEngine(EOD_DIRECT_SOUND_8, options, nullptr, WAVREL_SDK_VERSION);
}

} // namespace wavrel_test

#endif // TARN_TESTS_SOUND_DIRECT_SOUND_TEST_SUPPORT_H
