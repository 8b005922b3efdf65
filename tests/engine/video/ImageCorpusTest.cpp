// Replays the image fuzzer's seed corpus through every loader.
#include "fuzz/fuzzImageLoaders.h"
#include "tests/seedCorpus.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageCorpus, EverySeedLoadsCleanlyThroughEveryLoader)
{
    const auto seeds = tarn::test::readSeedCorpus("images");
    EXPECT_FALSE(seeds.empty());
    for (const auto& seed : seeds)
        tarn::fuzz::fuzzImageLoaders(seed.data(), seed.size());
}

} // namespace
