// The DirectSound drivers and their sounds on the system's DirectSound (wine's, in CI).
#include "sound/CDirectSoundDeviceList.h"
#include "tests/sound/DirectSoundTestSupport.h"

using namespace wavrel;
using namespace wavrel_test;

namespace {

const std::string BANNER = "Wavrel 3D Sound Engine version 1.1.3";

} // namespace

using DirectSoundDriver = DirectSoundTest;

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

TEST_F(DirectSoundDriver, StreamedTonesEndOrLoopWithinTheirLength)
{
    ISoundEngine* engine = createDirectSound8(0);
    ASSERT_NE(engine, nullptr);
    ISoundSource* half = addTone(engine, "half.wav", 1, 22050);
    half->setStreamMode(ESM_STREAMING);
    ISound* once = engine->playSource(half, false, false, true, false);
    ASSERT_NE(bufferOf(once), nullptr);
    EXPECT_TRUE(updateUntil(engine, [&] { return once->isFinished(); }));
    once->drop();

    ISoundSource* long3 = addTone(engine, "three.wav", 2, 3 * 44100);
    long3->setStreamMode(ESM_STREAMING);
    ISound* looped = engine->playSource(long3, true, false, true, false);
    ASSERT_NE(bufferOf(looped), nullptr);
    // Round the end of the stream once: the position comes back to the start.
    s32 highest = -1;
    s32 previous = -1;
    bool wrapped = false;
    EXPECT_TRUE(updateUntil(engine, [&] {
        const s32 position = looped->getPlayPosition();
        highest = std::max(highest, position);
        wrapped = wrapped || (previous > 2000 && position < previous);
        previous = position;
        return wrapped && position > 500;
    }));
    EXPECT_LT(highest, 3000);
    EXPECT_FALSE(looped->isFinished());
    looped->drop();
    engine->drop();
}

TEST_F(DirectSoundDriver, StreamedSoundSeeks)
{
    ISoundEngine* engine = createDirectSound8(0);
    ASSERT_NE(engine, nullptr);
    ISoundSource* tone = addTone(engine, "seek.wav", 1, 44100);
    tone->setStreamMode(ESM_STREAMING);
    ISound* sound = engine->playSource(tone, false, true, true, false);
    ASSERT_NE(bufferOf(sound), nullptr);
    EXPECT_TRUE(sound->setPlayPosition(500));
    EXPECT_EQ(sound->getPlayPosition(), 500);
    sound->drop();
    engine->drop();
}

TEST_F(DirectSoundDriver, HardwareBuffersTakeTheListenerAndTheSound)
{
    ISoundEngine* engine = createDirectSound8(0x3C);
    ASSERT_NE(engine, nullptr);
    engine->setListener(vector3df(1, 2, 3), vector3df(0, 0, 1), vector3df(), vector3df(0, 1, 0));
    ISound* sound = engine->playSourceAt(addTone(engine, "mono.wav", 1, 4410), vector3df(4, 5, 6),
                                         true, true, true, false);
    ASSERT_NE(sound, nullptr);
    sound->setMinDistance(2.0f);
    sound->setMaxDistance(50.0f);
    engine->update();

    IDirectSound3DBuffer* buffer3D = dynamic_cast<CSoundDirectSoundBuffered*>(sound)->get3DBuffer();
    ASSERT_NE(buffer3D, nullptr);
    D3DVECTOR position{};
    ASSERT_EQ(buffer3D->GetPosition(&position), DS_OK);
    EXPECT_EQ(position.x, 4.0f);
    EXPECT_EQ(position.z, 6.0f);
    D3DVALUE distance = 0;
    ASSERT_EQ(buffer3D->GetMinDistance(&distance), DS_OK);
    EXPECT_EQ(distance, 2.0f);
    ASSERT_EQ(buffer3D->GetMaxDistance(&distance), DS_OK);
    EXPECT_EQ(distance, 50.0f);

    // The device's one listener, reached through a primary buffer of its own.
    IDirectSound* device = static_cast<IDirectSound*>(engine->getDriverObjects()->DirectSound8);
    DSBUFFERDESC description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&description, &primary, nullptr), DS_OK);
    IDirectSound3DListener* listener = nullptr;
    ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener,
                                      reinterpret_cast<void**>(&listener)), DS_OK);
    ASSERT_EQ(listener->GetPosition(&position), DS_OK);
    EXPECT_EQ(position.y, 2.0f);
    D3DVECTOR front{}, top{};
    ASSERT_EQ(listener->GetOrientation(&front, &top), DS_OK);
    EXPECT_EQ(front.z, 1.0f);
    listener->Release();
    primary->Release();
    sound->drop();
    engine->drop();
}

TEST_F(DirectSoundDriver, EmulatedSoundsPanAndFadeWithDistance)
{
    ISoundEngine* engine = createDirectSound8(0x34);
    ASSERT_NE(engine, nullptr);
    engine->setListener(vector3df(), vector3df(1, 0, 0), vector3df(), vector3df(0, 1, 0));
    ISound* sound = engine->playSourceAt(addTone(engine, "mono.wav", 1, 4410), vector3df(0, 0, 5),
                                         true, true, true, false);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(dynamic_cast<CSoundDirectSoundBuffered*>(sound)->get3DBuffer(), nullptr);
    sound->setMinDistance(1.0f);
    sound->setMaxDistance(100.0f);
    const struct
    {
        vector3df Position;
        LONG Pan;
    } pans[] = {{vector3df(0, 0, 5), -5000}, {vector3df(-5, 0, 0), 10000}};
    for (const auto& c : pans) {
        sound->setPosition(c.Position);
        engine->update();
        LONG pan = 0;
        ASSERT_EQ(bufferOf(sound)->GetPan(&pan), DS_OK);
        EXPECT_EQ(pan, c.Pan);
    }
    sound->setPosition(vector3df(3, 0, 0));
    engine->update();
    LONG volume = 0;
    ASSERT_EQ(bufferOf(sound)->GetVolume(&volume), DS_OK);
    EXPECT_EQ(volume, -693);
    sound->drop();
    engine->drop();
}

TEST_F(DirectSoundDriver, StereoSourcesInHardware3D)
{
    // DirectSound 8 keeps the first channel in a mono buffer.
    ISoundEngine* engine = createDirectSound8(0x3C);
    ASSERT_NE(engine, nullptr);
    ISound* sound = engine->playSourceAt(addTone(engine, "stereo.wav", 2, 44100),
                                         vector3df(1, 0, 0), false, true, true, false);
    ASSERT_NE(bufferOf(sound), nullptr);
    WAVEFORMATEX format{};
    ASSERT_EQ(bufferOf(sound)->GetFormat(&format, sizeof(format), nullptr), DS_OK);
    EXPECT_EQ(format.nChannels, 1);
    EXPECT_NE(dynamic_cast<CSoundDirectSoundBuffered*>(sound)->get3DBuffer(), nullptr);
    ASSERT_TRUE(sound->setPlayPosition(500));
    EXPECT_EQ(sound->getPlayPosition(), 500) << "milliseconds of the mono buffer";
    sound->drop();
    engine->drop();

    // DirectSound keeps both channels: a system without 3D buffers of two channels makes
    // none (wine makes one).
    engine = createSoundEngine(EOD_DIRECT_SOUND, 0x3C, nullptr, WAVREL_SDK_VERSION);
    ASSERT_NE(engine, nullptr);
    Log->clear();
    sound = engine->playSourceAt(addTone(engine, "stereo.wav", 2, 44100), vector3df(1, 0, 0),
                                 false, true, true, false);
    ASSERT_NE(sound, nullptr);
    if (bufferOf(sound)) {
        ASSERT_EQ(bufferOf(sound)->GetFormat(&format, sizeof(format), nullptr), DS_OK);
        EXPECT_EQ(format.nChannels, 2);
    } else {
        EXPECT_TRUE(Log->contains("Could not create sound buffer"));
    }
    sound->drop();
    engine->drop();
}
