// The still documents played by this platform's player: the known pixels and the text that
// the Windows player's picture is compared against, and the counter's stored variable.
#include "tests/player/tools/publishedPlay.h"
#include "tests/player/tools/stillDocument.h"

#include "player/document/registry.h"
#include "tests/support/ScopedEnvironment.h"

using namespace tarn;
using namespace tarn::playertest;

namespace {

class StillDocument : public PublishedPlayTest
{
};

TEST_F(StillDocument, ShowsTheKnownPixelsAndText)
{
    const std::string document = Folder.file("still.qelt");
    CStillDocumentWriter().writeStill(document);
    play(publishDocument(document, STILL_SCREEN_WIDTH, STILL_SCREEN_HEIGHT), [](CPlayer&, video::IImage& shot) {
        for (const SKnownPixel& known : STILL_PIXELS)
            EXPECT_TRUE(isNear(shot.getPixel(known.X, known.Y), known.Colour))
                << known.Name << ": " << std::hex << shot.getPixel(known.X, known.Y).color;
        const u32 text = countTextPixels([&shot](s32 x, s32 y) { return shot.getPixel(x, y); });
        EXPECT_GE(text, STILL_TEXT_PIXELS_AT_LEAST);
    });
}

TEST_F(StillDocument, TheCounterAddsOneToItsStoredVariableEachRun)
{
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", Folder.file("config"));
    const std::string document = Folder.file("counter.qelt");
    CStillDocumentWriter().writeCounter(document);
    const std::string program = publishDocument(document);
    for (const c8* expected : {"1", "2"}) {
        play(program, [](CPlayer&, video::IImage&) {});
        c8 text[8] = {};
        EXPECT_TRUE(morvik::readRegistryString(COUNTER_STORE_KEY, COUNTER_VARIABLE, text, sizeof(text) - 1));
        EXPECT_STREQ(expected, text);
    }
}

} // namespace
