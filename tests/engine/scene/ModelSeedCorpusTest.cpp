// Replays the mesh loader fuzzer's seed corpus, whole and cut at every length.
#include <gtest/gtest.h>

#include "fuzz/fuzzMeshLoaders.h"
#include "tests/seedCorpus.h"

TEST(ModelSeedCorpus, EverySeedAndEveryCutLoadsCleanly)
{
    const auto seeds = tarn::test::readSeedCorpus("models");
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds)
        for (size_t length = 0; length <= seed.size(); ++length)
            tarn::fuzz::fuzzMeshLoaders(seed.data(), length);
}
