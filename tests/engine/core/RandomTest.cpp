#include "engine/core/tarnRandom.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, SequenceStartsWithKnownValuesAndStaysInRange)
{
    tarn::setRandomSeed(tarn::RANDOM_START_SEED);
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
    tarn::setRuntimeRandomSeed(tarn::RUNTIME_RANDOM_START_SEED);
    EXPECT_EQ(tarn::runtimeRandom(), 41);
    EXPECT_EQ(tarn::runtimeRandom(), 18467);
    EXPECT_EQ(tarn::runtimeRandom(), 6334);
    EXPECT_EQ(tarn::runtimeRandom(), 26500);
}

TEST(Random, ReseedingReplaysASequence)
{
    tarn::setRandomSeed(tarn::RANDOM_START_SEED);
    const tarn::s32 first = tarn::nextRandom();
    tarn::setRandomSeed(0);
    EXPECT_EQ(tarn::nextRandom(), first) << "an impossible seed gives the start seed";
    tarn::setRuntimeRandomSeed(7);
    const tarn::s32 runtimeFirst = tarn::runtimeRandom();
    tarn::setRuntimeRandomSeed(7);
    EXPECT_EQ(tarn::runtimeRandom(), runtimeFirst);
}

} // namespace
