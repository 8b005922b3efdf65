#include "engine/core/tarnRandom.h"

#include <gtest/gtest.h>

namespace {

// One test: the seed is process-wide, so the known start of the sequence must be read
// before anything else draws from it.
TEST(Random, SequenceStartsWithKnownValuesAndStaysInRange)
{
    EXPECT_EQ(tarn::nextRandom(), 632802407);
    EXPECT_EQ(tarn::nextRandom(), 1669591634);
    EXPECT_EQ(tarn::nextRandom(), 1237959964);

    for (int i = 0; i < 100000; ++i) {
        const tarn::s32 value = tarn::nextRandom();
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 2147483398);
    }
}

TEST(Random, RuntimeRandomRepeatsTheOriginalRuntimeSequence)
{
    // The first values of that runtime's rand() after start-up.
    EXPECT_EQ(tarn::runtimeRandom(), 41);
    EXPECT_EQ(tarn::runtimeRandom(), 18467);
    EXPECT_EQ(tarn::runtimeRandom(), 6334);
    EXPECT_EQ(tarn::runtimeRandom(), 26500);
}

} // namespace
