// Replays the document seed corpus through the action list fuzzer, whole and cut at every
// length.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/fuzzActionList.h"
#include "tests/player/actions/actionTestSupport.h"
#include "tests/seedCorpus.h"
#include "tests/support/buildPaths.h"

TEST(ActionSeedCorpus, EverySeedAndEveryCutReadsCleanly)
{
    const auto seeds = tarn::test::readSeedCorpus("document");
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds)
        for (size_t length = 0; length <= seed.size(); ++length)
            tarn::fuzz::fuzzActionList(seed.data(), length);
}

TEST(ActionSeedCorpus, TheActionSeedHoldsEveryActionOfThisBuild)
{
    std::ifstream in(std::filesystem::path(TARN_TEST_DATA_FOLDER) / "fuzz" / "document" / "actionList.qelt",
                     std::ios::binary);
    const doctest::Bytes seed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(seed.size(), 12u);
    CVQActionHandler* list = actiontest::readActionList(doctest::Bytes(seed.begin() + 12, seed.end()));
    EXPECT_EQ(27, list->getActionCount());
    list->drop();
}
