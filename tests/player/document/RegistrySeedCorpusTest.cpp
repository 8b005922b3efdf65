// Replays the registry file fuzzer's seed corpus, whole and cut at every length.
#include <gtest/gtest.h>

#include "fuzz/fuzzRegistryFile.h"
#include "tests/seedCorpus.h"

TEST(RegistrySeedCorpus, EverySeedAndEveryCutReadsCleanly)
{
    const auto seeds = tarn::test::readSeedCorpus("registry");
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds)
        for (size_t length = 0; length <= seed.size(); ++length)
            tarn::fuzz::fuzzRegistryFile(seed.data(), length);
}
