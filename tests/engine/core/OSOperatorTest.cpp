#include "engine/core/COSOperator.h"

#include <gtest/gtest.h>

#include <cwchar>

#if !defined(_WIN32)
#include <SDL.h>
#endif

namespace {

using tarn::COSOperator;
using tarn::u32;

// Empty and null texts leave the clipboard as it is.
void expectClipboardRoundTrip()
{
    const COSOperator os("");
    os.copyToClipboard("first % text");
    os.copyToClipboard("");
    os.copyToClipboard(nullptr);
    const char* text = os.getTextFromClipboard();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "first % text");
}

TEST(OSOperator, KeepsTheVersionTextWidenedWithSignExtension)
{
    const COSOperator os("Linux 6.1 \xE9");
    // Wide characters are 16-bit units: 0xE9 becomes 0xFFE9.
    EXPECT_EQ(std::wcscmp(os.getOperatingSystemVersion(), L"Linux 6.1 \xFFE9"), 0);
}

#if !defined(_WIN32)
TEST(OSOperator, ClipboardFailsCleanlyWhileTheDeviceHasNotStartedVideo)
{
    const COSOperator os("");
    os.copyToClipboard("lost");
    EXPECT_EQ(os.getTextFromClipboard(), nullptr);
}

// On Linux the clipboard lives in SDL's video subsystem, which a device starts; the test
// starts it itself (headless under SDL's offscreen driver).
TEST(OSOperator, ClipboardRoundTripOnceVideoRuns)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();

    expectClipboardRoundTrip();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The engine's one-byte text is Latin-1; other programs see UTF-8 on the clipboard.
TEST(OSOperator, ClipboardTextIsLatin1InsideAndUTF8Outside)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();

    const COSOperator os("");
    os.copyToClipboard("caf\xE9");
    char* shared = SDL_GetClipboardText();
    EXPECT_STREQ(shared, "caf\xC3\xA9");
    SDL_free(shared);
    EXPECT_STREQ(os.getTextFromClipboard(), "caf\xE9");

    SDL_SetClipboardText("\xE2\x82\xAC 5 \xC3");
    EXPECT_STREQ(os.getTextFromClipboard(), "? 5 ?");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
#else
// The Win32 clipboard needs no window.
TEST(OSOperator, ClipboardRoundTrip)
{
    expectClipboardRoundTrip();
}
#endif

TEST(OSOperator, ReportsMemoryAndAcceptsNullTargets)
{
    const COSOperator os("");
    u32 total = 0;
    u32 available = 0;
    ASSERT_TRUE(os.getSystemMemory(&total, &available));
    EXPECT_GT(total, 0u);
    EXPECT_LE(available, total);
    EXPECT_TRUE(os.getSystemMemory(nullptr, nullptr));

    // Not every processor reports its speed; when it does, the value is plausible.
    u32 mhz = 0;
    if (os.getProcessorSpeedMHz(&mhz)) {
        EXPECT_GT(mhz, 0u);
        EXPECT_TRUE(os.getProcessorSpeedMHz(nullptr));
    }
}

} // namespace
