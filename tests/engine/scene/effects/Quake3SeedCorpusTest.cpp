// Replays the Quake 3 fuzzers' seed corpora: each seed whole and cut short. Small seeds are
// cut at every length, larger ones at a stride and near their end.
#include <gtest/gtest.h>

#include "fuzz/fuzzQuake3Level.h"
#include "fuzz/fuzzQuake3Shaders.h"
#include "tests/seedCorpus.h"

namespace {

template <class TFuzz>
void replayCuts(const char* corpus, TFuzz fuzz)
{
    const auto seeds = tarn::test::readSeedCorpus(corpus);
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds) {
        const size_t stride = seed.size() <= 4096 ? 1 : 509;
        for (size_t length = 0; length < seed.size(); length += stride)
            fuzz(seed.data(), length);
        for (size_t cut = 0; cut <= 16 && cut <= seed.size(); ++cut)
            fuzz(seed.data(), seed.size() - cut);
    }
}

TEST(Quake3SeedCorpus, EveryLevelSeedAndCutLoadsCleanly)
{
    replayCuts("quake3-levels", tarn::fuzz::fuzzQuake3Level);
}

TEST(Quake3SeedCorpus, EveryShaderSeedAndCutRunsCleanly)
{
    replayCuts("quake3-shaders", tarn::fuzz::fuzzQuake3Shaders);
}

} // namespace
