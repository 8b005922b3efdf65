// Replays the document fuzzer's seed corpus, whole and cut at every length.
#include <gtest/gtest.h>

#include "fuzz/fuzzDocumentReader.h"
#include "tests/seedCorpus.h"

TEST(DocumentSeedCorpus, EverySeedAndEveryCutReadsCleanly)
{
    const auto seeds = tarn::test::readSeedCorpus("document");
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds)
        for (size_t length = 0; length <= seed.size(); ++length)
            tarn::fuzz::fuzzDocumentReader(seed.data(), length);
}
