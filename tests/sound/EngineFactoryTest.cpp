#include "sound/wavrel.h"
#include "tests/sound/SoundTestSupport.h"

using namespace wavrel;
using namespace wavrel_test;

using EngineFactory = SoundTest;

TEST_F(EngineFactory, DriverTypes)
{
    const std::string banner = "Wavrel 3D Sound Engine version 1.1.3";
    const std::string invalid = "Invalid sound driver specified.";
    const std::string noDs8 = "Could not create DirectSound8 object";
    const std::string noDs = "Could not create DirectSound object";
    const std::string winMM = "Using winMM driver";
    const struct
    {
        s32 Driver;
        const char* Name; // null: no engine
        std::vector<std::string> Lines;
    } cases[] = {
        {EOD_NULL, "NULL", {banner, "Using NULL driver"}},
        {EOD_ALSA, nullptr, {"ALSA is not supported on this system.", invalid}},
        {EOD_CORE_AUDIO, nullptr, {"CoreAudio is not supported on this system.", invalid}},
        {7, nullptr, {invalid}},
        {-1, nullptr, {invalid}},
#ifdef _WIN32
        {EOD_DIRECT_SOUND_8, "DirectSound8", {banner, "Using DirectSound8 driver"}},
        {EOD_DIRECT_SOUND, "DirectSound", {banner, "Using DirectSound driver"}},
        {EOD_WIN_MM, "winMM", {banner, winMM}},
        // Automatic choice takes DirectSound 8.
        {EOD_AUTO_DETECT, "DirectSound8", {banner, "Using DirectSound8 driver"}},
#else
        {EOD_DIRECT_SOUND_8, nullptr, {noDs8}},
        {EOD_DIRECT_SOUND, nullptr, {noDs}},
        // The test's SDL audio driver plays to nowhere.
        {EOD_WIN_MM, "winMM", {banner, winMM}},
        // Automatic choice walks DirectSound 8, DirectSound and wave-out.
        {EOD_AUTO_DETECT, "winMM", {noDs8, noDs, banner, winMM}},
#endif
    };
    for (const auto& c : cases) {
        Log->clear();
        ISoundEngine* engine = createSoundEngine(c.Driver, 0, nullptr, WAVREL_SDK_VERSION);
        EXPECT_EQ(Log->texts(), c.Lines) << "driver " << c.Driver;
        if (!c.Name) {
            EXPECT_EQ(engine, nullptr) << "driver " << c.Driver;
            continue;
        }
        ASSERT_NE(engine, nullptr);
        EXPECT_STREQ(engine->getDriverName(), c.Name);
        EXPECT_TRUE(engine->isDriverInitialised());
        engine->drop();
    }
}

TEST_F(EngineFactory, LevelsOfTheRefusals)
{
    createSoundEngine(EOD_ALSA, 0, nullptr, WAVREL_SDK_VERSION);
    const std::vector<LogLine> lines = Log->lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Level, 0);
    EXPECT_EQ(lines[1].Level, 1);
}

TEST_F(EngineFactory, SuccessorsOfAutomaticChoice)
{
    EXPECT_EQ(nextSoundDriver(EOD_AUTO_DETECT), EOD_DIRECT_SOUND_8);
    EXPECT_EQ(nextSoundDriver(EOD_DIRECT_SOUND), EOD_WIN_MM);
#ifdef _WIN32
    // DirectSound 8 alone: nothing follows it.
    EXPECT_EQ(nextSoundDriver(EOD_DIRECT_SOUND_8), EOD_AUTO_DETECT);
#else
    EXPECT_EQ(nextSoundDriver(EOD_DIRECT_SOUND_8), EOD_DIRECT_SOUND);
#endif
    for (s32 driver : {s32(EOD_WIN_MM), s32(EOD_ALSA), s32(EOD_CORE_AUDIO), s32(EOD_NULL), 99})
        EXPECT_EQ(nextSoundDriver(driver), EOD_AUTO_DETECT) << driver;
}

TEST_F(EngineFactory, DriverFactoryTakesAGivenFileAccess)
{
    CFileAccess* access = new CFileAccess();
    ISoundEngine* engine = createSoundDriverEngine(EOD_NULL, 0, nullptr, access);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(access->getReferenceCount(), 2);
    engine->drop();
    EXPECT_EQ(access->getReferenceCount(), 1);
    access->drop();
}

TEST_F(EngineFactory, VersionCheckWritesStraightToTheOutput)
{
    const struct
    {
        const char* Version;
        const char* Output;
    } cases[] = {
        {"1.1.3", ""},
        {"1.0", "Warning: The library version of Wavrel (1.1.3) does not match the version the "
                "application was compiled with (1.0). This may cause problems.\n"},
        {nullptr, "Warning: The library version of Wavrel (1.1.3) does not match the version "
                  "the application was compiled with (). This may cause problems.\n"},
    };
    for (const auto& c : cases) {
        setStandardOutput(true);
        ::testing::internal::CaptureStdout();
        // The engine turns standard output off (no DEBUG_OUTPUT_TO_STDOUT) only after the check.
        ISoundEngine* engine = createSoundEngine(EOD_NULL, 0, nullptr, c.Version);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.Output);
        ASSERT_NE(engine, nullptr) << "the engine is created all the same";
        engine->drop();
    }
}

TEST_F(EngineFactory, OptionBits)
{
    ISoundEngine* single = createSoundEngine(EOD_NULL, 0, nullptr, WAVREL_SDK_VERSION);
    EXPECT_FALSE(single->isMultiThreaded());
    single->drop();
    ISoundEngine* multi = createSoundEngine(EOD_NULL, MULTI_THREADED | USE_3D_BUFFERS, nullptr,
                                            WAVREL_SDK_VERSION);
    EXPECT_TRUE(multi->isMultiThreaded());
    multi->drop();
}

TEST_F(EngineFactory, SettingsAndTheirLimits)
{
    ISoundEngine* engine = createSoundEngine(EOD_NULL, 0, nullptr, WAVREL_SDK_VERSION);
    EXPECT_EQ(engine->getDefaultMinDistance(), 1.0f);
    EXPECT_EQ(engine->getDefaultMaxDistance(), 1000000000.0f);
    engine->setDefaultMinDistance(-1.0f);
    engine->setDefaultMaxDistance(0.0f);
    EXPECT_EQ(engine->getDefaultMinDistance(), 1.0f);
    EXPECT_EQ(engine->getDefaultMaxDistance(), 1000000000.0f);
    engine->setDefaultMinDistance(0.0f);
    engine->setDefaultMaxDistance(50.0f);
    EXPECT_EQ(engine->getDefaultMinDistance(), 0.0f);
    EXPECT_EQ(engine->getDefaultMaxDistance(), 50.0f);

    EXPECT_EQ(engine->getMasterVolume(), 1.0f);
    engine->setMasterVolume(3.0f);
    EXPECT_EQ(engine->getMasterVolume(), 3.0f) << "no clamping";
    EXPECT_EQ(engine->getSpareFactor(), 1.0f);
    engine->setSpareFactor(0.25f);
    EXPECT_EQ(engine->getSpareFactor(), 0.25f);
    EXPECT_EQ(engine->getReservedObject(0), nullptr);

    EXPECT_EQ(engine->playMusic("theme.ogg"), nullptr);
    EXPECT_TRUE(Log->contains("playMusic() is not implemented in this version, yet. Sorry"));

    const SDriverObjects* objects = engine->getDriverObjects();
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->DirectSound8, nullptr);
    EXPECT_EQ(objects->WaveOut, nullptr);
    engine->drop();
}
