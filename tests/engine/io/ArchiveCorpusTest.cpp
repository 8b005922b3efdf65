// Replays the archive fuzzer's seed corpus through the zip and pak readers.
#include "fuzz/fuzzArchiveReaders.h"
#include "tests/engine/io/testFiles.h"
#include "tests/seedCorpus.h"

#include <gtest/gtest.h>

namespace tarn {
namespace test {
namespace {

TEST(ArchiveCorpus, EverySeedReadsCleanly)
{
    const std::vector<Bytes> seeds = readSeedCorpus("archives");
    EXPECT_FALSE(seeds.empty());
    for (const Bytes& seed : seeds)
        fuzz::fuzzArchiveReaders(seed.data(), seed.size());
}

} // namespace
} // namespace test
} // namespace tarn
