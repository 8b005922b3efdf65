#include <gtest/gtest.h>

#include "engine/video/software/IZBuffer.h"

namespace tarn {
namespace video {
namespace {

TEST(ZBufferTest, ResizingDiscardsCellsOnlyWhenTheSizeChanges)
{
    IZBuffer* buffer = createZBuffer({4, 3});
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->getSize(), core::dimension2d<s32>(4, 3));
    buffer->clear();
    s16* cells = buffer->lock();
    for (s32 i = 0; i < 12; ++i)
        EXPECT_EQ(cells[i], 0);
    cells[11] = 77;

    buffer->setSize({4, 3});
    EXPECT_EQ(buffer->lock(), cells);
    EXPECT_EQ(buffer->lock()[11], 77);

    buffer->setSize({8, 8});
    EXPECT_EQ(buffer->getSize(), core::dimension2d<s32>(8, 8));
    buffer->clear();
    EXPECT_EQ(buffer->lock()[63], 0);
    buffer->unlock();

    // Empty or negative sizes hold no cells; clear does nothing then.
    buffer->setSize({-5, 10});
    buffer->clear();
    EXPECT_EQ(buffer->lock(), nullptr);
    buffer->drop();
}

} // namespace
} // namespace video
} // namespace tarn
