// The effects of DirectSound 8 sounds: the list handed to a recording buffer, and what the
// system's effects (wine's, in CI) make of each kind.
#include "sound/IBufferEffects.h"
#include "tests/sound/DirectSoundTestSupport.h"

#include <functional>

using namespace wavrel;
using namespace wavrel_test;

namespace {

// Effect buffers hold at least 150 ms.
constexpr s32 TONE_FRAMES = 44100 / 4;

class DirectSoundEffects : public DirectSoundTest
{
protected:
    void SetUp() override
    {
        DirectSoundTest::SetUp();
        Engine = createDirectSound8(0);
        ASSERT_NE(Engine, nullptr);
        Tone = addTone(Engine, "tone.wav", 2, TONE_FRAMES);
    }
    void TearDown() override
    {
        if (Sound)
            Sound->drop();
        if (Engine)
            Engine->drop();
        DirectSoundTest::TearDown();
    }

    // A playing sound with effects; its buffer records them when asked to.
    IBufferEffects* playWithEffects(bool recording)
    {
        ScriptedDevice::RecordBuffers = recording;
        Sound = Engine->playSource(Tone, true, false, true, true);
        ScriptedDevice::RecordBuffers = false;
        return Sound ? Sound->getEffectControl() : nullptr;
    }

    RecordingBuffer* recorder() const
    {
        return reinterpret_cast<RecordingBuffer*>(bufferOf(Sound));
    }

    ISoundEngine* Engine = nullptr;
    ISoundSource* Tone = nullptr;
    ISound* Sound = nullptr;
};

bool sameClasses(const std::vector<GUID>& list, std::initializer_list<const GUID*> expected)
{
    if (list.size() != expected.size())
        return false;
    size_t i = 0;
    for (const GUID* guid : expected)
        if (!IsEqualGUID(list[i++], *guid))
            return false;
    return true;
}

TEST_F(DirectSoundEffects, OnlySoundsStartedWithEffectsHaveThem)
{
    ISound* plain = Engine->playSource(Tone, false, true, true, false);
    EXPECT_EQ(plain->getEffectControl(), nullptr);
    plain->drop();

    ASSERT_NE(playWithEffects(false), nullptr);
    DSBCAPS caps{};
    caps.dwSize = sizeof(caps);
    ASSERT_EQ(bufferOf(Sound)->GetCaps(&caps), DS_OK);
    EXPECT_TRUE(caps.dwFlags & DSBCAPS_CTRLFX);
    EXPECT_FALSE(caps.dwFlags & DSBCAPS_STATIC);
    // Neither duplicated nor kept for others.
    ISound* another = Engine->playSource(Tone, false, true, true, true);
    EXPECT_EQ(ScriptedDevice::Duplicated, 0);
    EXPECT_EQ(ScriptedDevice::Created, 3);
    another->drop();

    ISoundEngine* older = createSoundEngine(EOD_DIRECT_SOUND, 0, nullptr, WAVREL_SDK_VERSION);
    ISound* oldSound = older->playSource(addTone(older, "t.wav", 1, TONE_FRAMES), false, true,
                                         true, true);
    EXPECT_EQ(oldSound->getEffectControl(), nullptr);
    oldSound->drop();
    older->drop();
}

TEST_F(DirectSoundEffects, ChorusPhases)
{
    IBufferEffects* effects = playWithEffects(true);
    ASSERT_NE(effects, nullptr);
    const struct
    {
        s32 Degrees;
        LONG Phase;
    } cases[] = {{-180, 0}, {-90, 1}, {0, 2}, {90, 3}, {180, 4}, {45, 3}};
    for (const auto& c : cases) {
        EXPECT_TRUE(effects->enableChorus(50, 10, 25, 1.1f, true, 16, c.Degrees));
        DSFXChorus chorus{};
        ASSERT_TRUE(recorder()->lastParameters(IID_IDirectSoundFXChorus8, chorus));
        EXPECT_EQ(chorus.lPhase, c.Phase) << c.Degrees;
        EXPECT_EQ(chorus.lWaveform, DSFXCHORUS_WAVE_SIN);
        EXPECT_EQ(chorus.fDelay, 16.0f);
    }
    EXPECT_EQ(recorder()->EffectLists.size(), 1u) << "one list; later calls change parameters";
}

TEST_F(DirectSoundEffects, EnablingAgainOnlyChangesTheParameters)
{
    IBufferEffects* effects = playWithEffects(true);
    ASSERT_NE(effects, nullptr);
    ASSERT_TRUE(effects->enableEcho(50, 50, 300, 400, 1));
    const s32 stops = recorder()->Stops;
    EXPECT_EQ(stops, 1) << "effects change on a stopped buffer";
    ASSERT_TRUE(effects->enableEcho(50, 50, 100, 200, 0));
    EXPECT_EQ(recorder()->Stops, stops);
    EXPECT_EQ(recorder()->EffectLists.size(), 1u);
    DSFXEcho echo{};
    ASSERT_TRUE(recorder()->lastParameters(IID_IDirectSoundFXEcho8, echo));
    EXPECT_EQ(echo.fLeftDelay, 100.0f);
    EXPECT_EQ(echo.lPanDelay, 0);
    EXPECT_FALSE(Sound->isFinished()) << "playing on";
}

TEST_F(DirectSoundEffects, TheListKeepsItsOrder)
{
    IBufferEffects* effects = playWithEffects(true);
    ASSERT_NE(effects, nullptr);
    effects->enableChorus(50, 10, 25, 1.1f, true, 16, 90);
    effects->enableFlanger(50, 100, -50, 0.25f, false, 2, 2);
    effects->enableGargle(20, true);
    effects->disableChorus();
    const std::vector<std::vector<GUID>>& lists = recorder()->EffectLists;
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_TRUE(sameClasses(lists[1], {&GUID_DSFX_STANDARD_CHORUS, &GUID_DSFX_STANDARD_FLANGER}));
    EXPECT_TRUE(sameClasses(lists[3], {&GUID_DSFX_STANDARD_FLANGER, &GUID_DSFX_STANDARD_GARGLE}));
    EXPECT_FALSE(effects->isChorusEnabled());
    EXPECT_TRUE(effects->isFlangerEnabled());
    DSFXFlanger flanger{};
    ASSERT_TRUE(recorder()->lastParameters(IID_IDirectSoundFXFlanger8, flanger));
    EXPECT_EQ(flanger.lWaveform, DSFXFLANGER_WAVE_TRIANGLE);
    EXPECT_EQ(flanger.lPhase, 2);
    DSFXGargle gargle{};
    ASSERT_TRUE(recorder()->lastParameters(IID_IDirectSoundFXGargle8, gargle));
    EXPECT_EQ(gargle.dwWaveShape, static_cast<DWORD>(DSFXGARGLE_WAVE_TRIANGLE));

    effects->disableAllEffects();
    EXPECT_TRUE(lists.back().empty());
    EXPECT_FALSE(effects->isFlangerEnabled());
}

// What the system's effects read back, for the kinds whose parameters do.
template <class TInterface, class TParameters>
bool readBack(ISound* sound, REFGUID classId, REFIID interfaceId, TParameters& parameters)
{
    IDirectSoundBuffer8* buffer = reinterpret_cast<IDirectSoundBuffer8*>(bufferOf(sound));
    TInterface* effect = nullptr;
    if (FAILED(buffer->GetObjectInPath(classId, 0, interfaceId, reinterpret_cast<void**>(&effect))))
        return false;
    const bool read = SUCCEEDED(effect->GetAllParameters(&parameters));
    effect->Release();
    return read;
}

// Wine 8.0's effects: chorus, distortion, flanger and gargle are missing, so setting them
// fails, and the sound still counts them as on. The others are set; of those, only the
// equaliser and the I3DL2 reverb give their parameters back (the rest are stubs there).
TEST_F(DirectSoundEffects, SystemEffects)
{
    IBufferEffects* effects = playWithEffects(false);
    ASSERT_NE(effects, nullptr);
    const struct
    {
        const char* Kind;
        bool Missing;
        std::function<bool()> Enable;
        std::function<bool()> IsEnabled;
    } kinds[] = {
        {"chorus", true, [&] { return effects->enableChorus(50, 10, 25, 1.1f, true, 16, 90); },
         [&] { return effects->isChorusEnabled(); }},
        {"compressor", false, [&] { return effects->enableCompressor(0, 10, 200, -20, 3, 4); },
         [&] { return effects->isCompressorEnabled(); }},
        {"distortion", true, [&] { return effects->enableDistortion(-18, 15, 2400, 2400, 8000); },
         [&] { return effects->isDistortionEnabled(); }},
        {"echo", false, [&] { return effects->enableEcho(50, 50, 500, 500, 0); },
         [&] { return effects->isEchoEnabled(); }},
        {"flanger", true, [&] { return effects->enableFlanger(50, 100, -50, 0.25f, true, 2, 2); },
         [&] { return effects->isFlangerEnabled(); }},
        {"gargle", true, [&] { return effects->enableGargle(20, true); },
         [&] { return effects->isGargleEnabled(); }},
        {"I3DL2 reverb", false,
         [&] {
             return effects->enableI3DL2Reverb(-1000, -100, 0, 1.49f, 0.83f, -2602, 0.007f, 200,
                                               0.011f, 100, 100, 5000);
         },
         [&] { return effects->isI3DL2ReverbEnabled(); }},
        {"parametric equaliser", false, [&] { return effects->enableParamEq(8000, 12, 6); },
         [&] { return effects->isParamEqEnabled(); }},
        {"Waves reverb", false, [&] { return effects->enableWavesReverb(-2, -3, 1000, 0.25f); },
         [&] { return effects->isWavesReverbEnabled(); }},
    };
    for (const auto& kind : kinds) {
        effects->disableAllEffects();
        Log->clear();
        EXPECT_TRUE(kind.Enable()) << kind.Kind;
        EXPECT_TRUE(kind.IsEnabled()) << kind.Kind;
        EXPECT_EQ(Log->contains("Could not set effects"), kind.Missing) << kind.Kind;
    }

    effects->disableAllEffects();
    ASSERT_TRUE(effects->enableParamEq(8000, 12, 6));
    ASSERT_TRUE(effects->enableI3DL2Reverb(-1000, -100, 0, 1.49f, 0.83f, -2602, 0.007f, 200,
                                           0.011f, 100, 100, 5000));
    DSFXParamEq equaliser{};
    ASSERT_TRUE(readBack<IDirectSoundFXParamEq8>(Sound, GUID_DSFX_STANDARD_PARAMEQ,
                                                 IID_IDirectSoundFXParamEq8, equaliser));
    EXPECT_EQ(equaliser.fCenter, 8000.0f);
    EXPECT_EQ(equaliser.fGain, 6.0f);
    DSFXI3DL2Reverb reverb{};
    ASSERT_TRUE(readBack<IDirectSoundFXI3DL2Reverb8>(Sound, GUID_DSFX_STANDARD_I3DL2REVERB,
                                                     IID_IDirectSoundFXI3DL2Reverb8, reverb));
    EXPECT_EQ(reverb.lRoom, -1000);
    EXPECT_EQ(reverb.flDecayTime, 1.49f);
}

} // namespace
