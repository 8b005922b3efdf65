#include "sound/CLogger.h"
#include "sound/wavrel.h"
#include "tests/sound/SoundTestSupport.h"

using namespace wavrel;
using namespace wavrel_test;

namespace {

// Standard output of one call, with the standard-output switch on.
template <class F>
std::string captureOutput(F call)
{
    setStandardOutput(true);
    ::testing::internal::CaptureStdout();
    call();
    return ::testing::internal::GetCapturedStdout();
}

} // namespace

TEST(Logger, WritesTextWithDetailAndFiltersByLevel)
{
    CLogger* logger = new CLogger();
    EXPECT_EQ(logger->getLogLevel(), 0);
    EXPECT_EQ(captureOutput([&] {
                  logger->log("Loaded plugin", "wvp_ogg.so", 0, true);
                  logger->log("no detail", nullptr, 2, true);
                  logger->log("100% of %s %d", 1, false);
              }),
              "Loaded plugin: wvp_ogg.so\nno detail\n100% of %s %d");

    logger->setLogLevel(1);
    EXPECT_EQ(captureOutput([&] {
                  logger->log("dropped", 0, true);
                  logger->log("kept", 1, true);
              }),
              "kept\n");
    logger->drop();
}

TEST(Logger, StandardOutputSwitch)
{
    EXPECT_EQ(captureOutput([] {
                  setStandardOutput(false);
                  writeLogOutput("hidden", true);
                  setStandardOutput(true);
                  writeLogOutput("shown", true);
              }),
              "shown\n");
}

TEST(Logger, EngineOptionsSetTheOutputSwitches)
{
    setProcessLogger(nullptr);
    ISoundEngine* quiet = createSoundEngine(EOD_NULL, 0, nullptr, WAVREL_SDK_VERSION);
    EXPECT_FALSE(isStandardOutputEnabled());
    const std::string loud = captureOutput([] {
        ISoundEngine* engine =
            createSoundEngine(EOD_NULL, DEBUG_OUTPUT_TO_STDOUT, nullptr, WAVREL_SDK_VERSION);
        engine->drop();
    });
    EXPECT_EQ(loud, "Wavrel 3D Sound Engine version 1.1.3\nUsing NULL driver\n");
    EXPECT_TRUE(isStandardOutputEnabled());
    quiet->drop();
}

TEST(Logger, ProcessLoggerLivesAsLongAsAnyEngine)
{
    setProcessLogger(nullptr);
    ISoundEngine* first = createSoundEngine(EOD_NULL, 0, nullptr, WAVREL_SDK_VERSION);
    ILogger* shared = getProcessLogger();
    ASSERT_NE(shared, nullptr);
    ISoundEngine* second = createSoundEngine(EOD_NULL, 0, nullptr, WAVREL_SDK_VERSION);
    EXPECT_EQ(getProcessLogger(), shared);
    EXPECT_EQ(shared->getReferenceCount(), 2);

    // The creating engine goes first; the logger stays published for the second one.
    first->drop();
    EXPECT_EQ(getProcessLogger(), shared);
    second->playMusic("x");
    second->drop();
    EXPECT_EQ(getProcessLogger(), nullptr);
}

TEST(Logger, MessagesWithoutLoggerAreDropped)
{
    setProcessLogger(nullptr);
    EXPECT_EQ(captureOutput([] { logMessage("lost", nullptr, 2); }), "");
}
