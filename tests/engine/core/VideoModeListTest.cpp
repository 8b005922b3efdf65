#include "engine/core/CVideoModeList.h"

#include <gtest/gtest.h>

namespace {

using tarn::s32;
using tarn::core::dimension2d;
using tarn::video::CVideoModeList;

typedef dimension2d<s32> size2;

TEST(VideoModeList, KeepsModesUniqueAndSortedByWidthHeightDepth)
{
    CVideoModeList list;
    list.addMode(size2(800, 600), 32);
    list.addMode(size2(640, 480), 16);
    list.addMode(size2(800, 600), 16);
    list.addMode(size2(640, 480), 16);
    list.addMode(size2(640, 500), 8);

    struct Expected
    {
        s32 width, height, depth;
    };
    const Expected expected[] = {{640, 480, 16}, {640, 500, 8}, {800, 600, 16}, {800, 600, 32}};
    ASSERT_EQ(list.getVideoModeCount(), 4);
    for (s32 i = 0; i < 4; ++i) {
        EXPECT_EQ(list.getVideoModeResolution(i), size2(expected[i].width, expected[i].height)) << i;
        EXPECT_EQ(list.getVideoModeDepth(i), expected[i].depth) << i;
    }

    EXPECT_EQ(list.getVideoModeDepth(4), 0);
    EXPECT_EQ(list.getVideoModeDepth(-1), 0);
    EXPECT_EQ(list.getVideoModeResolution(4), size2(0, 0));
    EXPECT_EQ(list.getVideoModeResolution(-1), size2(0, 0));
}

TEST(VideoModeList, PicksTheLargestFittingModeElseTheNearestInPixels)
{
    CVideoModeList list;
    list.addMode(size2(1280, 1024), 32);
    list.addMode(size2(640, 480), 32);
    list.addMode(size2(800, 600), 32);

    struct Case
    {
        size2 minSize, maxSize, expected;
    };
    const Case cases[] = {
        {size2(640, 480), size2(1024, 768), size2(800, 600)},
        {size2(1600, 1200), size2(2000, 1500), size2(1280, 1024)},
        {size2(1, 1), size2(2, 2), size2(640, 480)},
        // Huge bounds: the pixel counts do not fit 32 bits.
        {size2(100000, 100000), size2(200000, 200000), size2(1280, 1024)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.getVideoModeResolution(c.minSize, c.maxSize), c.expected)
            << c.minSize.Width << " to " << c.maxSize.Width;
}

TEST(VideoModeList, NearestModeTieKeepsTheEarlierMode)
{
    CVideoModeList list;
    list.addMode(size2(100, 100), 32);
    list.addMode(size2(300, 100), 32);
    // 20000 pixels lie 10000 away from both modes; neither mode fits the bounds.
    EXPECT_EQ(list.getVideoModeResolution(size2(200, 100), size2(200, 100)), size2(100, 100));
}

TEST(VideoModeList, WithOneModeOrNoneTheFirstIndexAnswers)
{
    CVideoModeList list;
    EXPECT_EQ(list.getVideoModeResolution(size2(640, 480), size2(800, 600)), size2(0, 0));
    list.addMode(size2(320, 200), 8);
    EXPECT_EQ(list.getVideoModeResolution(size2(640, 480), size2(800, 600)), size2(320, 200));
}

TEST(VideoModeList, RecordsTheDesktopMode)
{
    CVideoModeList list;
    EXPECT_EQ(list.getDesktopResolution(), size2(0, 0));
    EXPECT_EQ(list.getDesktopDepth(), 0);
    list.setDesktop(24, size2(1920, 1080));
    EXPECT_EQ(list.getDesktopResolution(), size2(1920, 1080));
    EXPECT_EQ(list.getDesktopDepth(), 24);
}

} // namespace
