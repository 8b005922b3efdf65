// The player's logger of the sound library: a line logged again and again is written once and
// counted, and the player's sound engine logs through it.
#include "player/shell/CPlayer.h"
#include "player/shell/CRepeatedSoundLines.h"
#include "sound/ISoundEngine.h"
#include "sound/wavrelLog.h"

#include <gtest/gtest.h>

using namespace tarn;

TEST(RepeatedSoundLines, ALineLoggedAgainIsWrittenOnceAndCountedAtTheEnd)
{
    const bool standardOutput = wavrel::isStandardOutputEnabled();
    wavrel::setStandardOutput(true);
    testing::internal::CaptureStdout();
    CRepeatedSoundLines* lines = new CRepeatedSoundLines();
    for (int time = 0; time < 3; ++time)
        lines->log("Ogg Vorbis file refused, its pages are damaged or missing", "markers.ogg", wavrel::ELL_INFORMATION,
                   true);
    lines->log("Using winMM driver", wavrel::ELL_INFORMATION, true);
    lines->setLogLevel(wavrel::ELL_WARNING);
    lines->log("Below the logger's level", wavrel::ELL_INFORMATION, true);
    lines->drop();
    const std::string written = testing::internal::GetCapturedStdout();
    wavrel::setStandardOutput(standardOutput);
    const std::string refused = "Ogg Vorbis file refused, its pages are damaged or missing: markers.ogg";
    EXPECT_EQ(written, refused + "\nUsing winMM driver\n" + refused + " (repeated 2 more times)\n");
}

TEST(RepeatedSoundLines, ThePlayersSoundEngineLogsThroughThem)
{
    ASSERT_EQ(wavrel::getProcessLogger(), nullptr);
    testing::internal::CaptureStdout();
    wavrel::ISoundEngine* engine = SPlayerFactories().CreateSoundEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(dynamic_cast<CRepeatedSoundLines*>(wavrel::getProcessLogger()), nullptr);
    engine->drop();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(wavrel::getProcessLogger(), nullptr) << "gone with the engine";
}
