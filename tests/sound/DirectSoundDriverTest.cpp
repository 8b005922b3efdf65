// The DirectSound drivers and their sounds on the system's DirectSound (wine's, in CI).
#include "sound/CDirectSoundDeviceList.h"
#include "sound/CSoundDirectSoundBuffered.h"
#include "sound/CSoundEngineDirectSound.h"
#include "sound/wavrel.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/sound/SoundTestSupport.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

using namespace wavrel;
using namespace wavrel_test;

namespace {

const std::string BANNER = "Wavrel 3D Sound Engine version 1.1.3";

// The system's device with some of its calls made to fail, and its buffer calls counted.
class ScriptedDevice final : public IDirectSound8
{
public:
    explicit ScriptedDevice(IDirectSound8* device) : Device(device) {}
    virtual ~ScriptedDevice() = default;

    static bool FailInitialize;
    static bool FailCooperativeLevel;
    static s32 Created;
    static s32 Duplicated;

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
        return Device->CreateSoundBuffer(description, buffer, outer);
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

bool ScriptedDevice::FailInitialize = false;
bool ScriptedDevice::FailCooperativeLevel = false;
s32 ScriptedDevice::Created = 0;
s32 ScriptedDevice::Duplicated = 0;

HRESULT createScripted(REFCLSID classId, REFIID interfaceId, void** object)
{
    void* device = nullptr;
    const HRESULT result = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER,
                                            interfaceId, &device);
    if (FAILED(result))
        return result;
    // Both device interfaces share the layout of the DirectSound 8 one up to its end.
    *object = static_cast<IDirectSound*>(
        reinterpret_cast<IDirectSound*>(new ScriptedDevice(static_cast<IDirectSound8*>(device))));
    return result;
}

HRESULT failCreation(REFCLSID, REFIID, void** object)
{
    *object = nullptr;
    return REGDB_E_CLASSNOTREG;
}

class DirectSoundDriver : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        ScriptedDevice::FailInitialize = false;
        ScriptedDevice::FailCooperativeLevel = false;
        ScriptedDevice::Created = 0;
        ScriptedDevice::Duplicated = 0;
        setDirectSoundCreator(createScripted);
    }
    void TearDown() override
    {
        setDirectSoundCreator(nullptr);
        SoundTest::TearDown();
    }
};

// A tone of 16-bit samples, the same on every channel.
ISoundSource* addTone(ISoundEngine* engine, const char* name, s32 channels, s32 frames)
{
    std::vector<s16> samples;
    for (s32 i = 0; i < frames; ++i)
        for (s32 c = 0; c < channels; ++c)
            samples.push_back(static_cast<s16>(8000.0 * std::sin(i * 0.0627)));
    const std::string file = wavFile(channels, 44100, 16, sampleBytes(samples));
    return engine->addMemorySource(file.data(), static_cast<s32>(file.size()), name, true);
}

IDirectSoundBuffer* bufferOf(ISound* sound)
{
    CSoundDirectSoundBuffered* played = dynamic_cast<CSoundDirectSoundBuffered*>(sound);
    return played ? played->getBuffer() : nullptr;
}

// Updates the engine until the condition holds; the device plays in real time, so the
// wait is generous.
bool updateUntil(ISoundEngine* engine, const std::function<bool()>& condition)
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

ISoundEngine* createDirectSound8(u32 options)
{
    return createSoundEngine(EOD_DIRECT_SOUND_8, options, nullptr, WAVREL_SDK_VERSION);
}

} // namespace

TEST_F(DirectSoundDriver, AutomaticChoiceTakesDirectSound8)
{
    ISoundEngine* engine = createSoundEngine(EOD_AUTO_DETECT, 0x3D, nullptr, "1.1.3");
    ASSERT_NE(engine, nullptr);
    EXPECT_STREQ(engine->getDriverName(), "DirectSound8");
    EXPECT_EQ(Log->texts(), (std::vector<std::string>{BANNER, "Using DirectSound8 driver"}));
    EXPECT_NE(engine->getDriverObjects()->DirectSound8, nullptr);
    EXPECT_EQ(engine->getDriverObjects()->DirectSound, nullptr);
    engine->drop();

    engine = createSoundEngine(EOD_DIRECT_SOUND, 0, nullptr, WAVREL_SDK_VERSION);
    ASSERT_NE(engine, nullptr);
    EXPECT_STREQ(engine->getDriverName(), "DirectSound");
    EXPECT_NE(engine->getDriverObjects()->DirectSound, nullptr);
    engine->drop();
}

TEST_F(DirectSoundDriver, FailuresLeaveNoEngineAndTryNoOtherDriver)
{
    const struct
    {
        DirectSoundCreator Creator;
        bool FailInitialize;
        bool FailCooperativeLevel;
        std::vector<std::string> Lines;
    } cases[] = {
        {failCreation, false, false, {BANNER, "Could not create DirectSound8 object"}},
        {createScripted, true, false, {BANNER, "Could not init DirectSound8 object"}},
        {createScripted, false, true,
         {BANNER, "Could not set coop level for DirectSound8 object", "Using DirectSound8 driver"}},
    };
    for (const auto& c : cases) {
        setDirectSoundCreator(c.Creator);
        ScriptedDevice::FailInitialize = c.FailInitialize;
        ScriptedDevice::FailCooperativeLevel = c.FailCooperativeLevel;
        Log->clear();
        EXPECT_EQ(createSoundEngine(EOD_AUTO_DETECT, 0x3D, nullptr, WAVREL_SDK_VERSION), nullptr);
        EXPECT_EQ(Log->texts(), c.Lines);
    }
}

TEST_F(DirectSoundDriver, LinearRolloffTurnsThe3DBuffersOff)
{
    ISoundEngine* engine = createDirectSound8(0x7D);
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(Log->contains("Warning: linear falloff not supported together with "
                              "USE_3D_BUFFERS, disabling USE_3D_BUFFERS"));
    ISound* sound = engine->playSourceAt(addTone(engine, "mono.wav", 1, 4410), vector3df(1, 0, 0),
                                         false, true, true, false);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(dynamic_cast<CSoundDirectSoundBuffered*>(sound)->get3DBuffer(), nullptr);
    sound->drop();
    engine->drop();
}

TEST_F(DirectSoundDriver, DeviceList)
{
    const GUID guid{0xA, 0xB, 0xC0, {0, 0xF, 0x10, 0xAB, 1, 2, 3, 4}};
    EXPECT_EQ(CDirectSoundDeviceList::makeDeviceId(guid), "a-b-c0-0f-10ab1234");

    CDirectSoundDeviceList* list = new CDirectSoundDeviceList();
    ASSERT_GE(list->getDeviceCount(), 1);
    EXPECT_STREQ(list->getDeviceId(0), "");
    EXPECT_STREQ(list->getDeviceDescription(0), "default device");
    EXPECT_EQ(list->getDeviceId(-1), nullptr);
    EXPECT_EQ(list->getDeviceDescription(list->getDeviceCount()), nullptr);

    // An unknown name plays on the default device without a word; a known one is named.
    ISoundEngine* engine =
        createSoundEngine(EOD_DIRECT_SOUND_8, 0, "no-such-device", WAVREL_SDK_VERSION);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(Log->texts(), (std::vector<std::string>{BANNER, "Using DirectSound8 driver"}));
    engine->drop();
    if (list->getDeviceCount() > 1) {
        Log->clear();
        engine = createSoundEngine(EOD_DIRECT_SOUND_8, 0, list->getDeviceId(1), WAVREL_SDK_VERSION);
        ASSERT_NE(engine, nullptr);
        EXPECT_TRUE(Log->contains(std::string("Using device: ") + list->getDeviceDescription(1)));
        engine->drop();
    }
    list->drop();
}

TEST_F(DirectSoundDriver, BufferedToneFinishesAndSharesItsBuffer)
{
    ISoundEngine* engine = createDirectSound8(0);
    ASSERT_NE(engine, nullptr);
    ISoundSource* tone = addTone(engine, "second.wav", 1, 44100);
    ISound* first = engine->playSource(tone, false, false, true, false);
    ASSERT_NE(first, nullptr);
    DSBCAPS caps{};
    caps.dwSize = sizeof(caps);
    ASSERT_EQ(bufferOf(first)->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwFlags & 0x180E2u, 0x180E2u) << std::hex << caps.dwFlags;
    EXPECT_EQ(ScriptedDevice::Created, 1);

    ISound* second = engine->playSource(tone, false, true, true, false);
    ASSERT_NE(bufferOf(second), nullptr);
    EXPECT_EQ(ScriptedDevice::Created, 1);
    EXPECT_EQ(ScriptedDevice::Duplicated, 1);
    second->drop();

    EXPECT_TRUE(updateUntil(engine, [&] { return first->isFinished(); }));
    first->drop();
    engine->stopAll();
    engine->update();

    // Once the source's sounds are gone, the next one makes a buffer of its own again.
    ISound* third = engine->playSource(tone, false, true, true, false);
    EXPECT_EQ(ScriptedDevice::Created, 2);
    third->drop();
    engine->drop();
}

TEST_F(DirectSoundDriver, VolumeAndPanReachTheBuffer)
{
    ISoundEngine* engine = createDirectSound8(0);
    ASSERT_NE(engine, nullptr);
    ISound* sound = engine->playSource(addTone(engine, "tone.wav", 2, 4410), true, true, true,
                                       false);
    ASSERT_NE(bufferOf(sound), nullptr);
    const struct
    {
        f32 Volume;
        LONG Expected;
    } volumes[] = {{1.0f, 0}, {0.5f, -693}, {0.1f, -2302}, {0.00004f, -10000}};
    for (const auto& c : volumes) {
        sound->setVolume(c.Volume);
        engine->update();
        LONG volume = 1;
        ASSERT_EQ(bufferOf(sound)->GetVolume(&volume), DS_OK);
        EXPECT_EQ(volume, c.Expected) << c.Volume;
    }
    sound->setPan(1.0f);
    engine->update();
    LONG pan = 0;
    ASSERT_EQ(bufferOf(sound)->GetPan(&pan), DS_OK);
    EXPECT_EQ(pan, -10000);
    sound->drop();
    engine->drop();
}
