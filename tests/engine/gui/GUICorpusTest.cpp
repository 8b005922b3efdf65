// Replays the GUI fuzzer's seed corpus.
#include "fuzz/fuzzGUIFiles.h"
#include "tests/seedCorpus.h"

#include <gtest/gtest.h>

namespace {

TEST(GUICorpus, EverySeedReadsCleanlyAsFontAndGUIFile)
{
    const auto seeds = tarn::test::readSeedCorpus("gui");
    EXPECT_FALSE(seeds.empty());
    for (const auto& seed : seeds)
        tarn::fuzz::fuzzGUIFiles(seed.data(), seed.size());
}

} // namespace
