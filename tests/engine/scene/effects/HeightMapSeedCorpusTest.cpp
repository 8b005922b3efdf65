// Replays the height-map fuzzer's seed corpus, whole and cut at every length.
#include <gtest/gtest.h>

#include "fuzz/fuzzHeightMaps.h"
#include "tests/seedCorpus.h"

TEST(HeightMapSeedCorpus, EverySeedAndEveryCutLoadsCleanly)
{
    const auto seeds = tarn::test::readSeedCorpus("heightmaps");
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds)
        for (size_t length = 0; length <= seed.size(); ++length)
            tarn::fuzz::fuzzHeightMaps(seed.data(), length);
}
