// Reads a fuzz target's seed corpus, tests/data/fuzz/<name>, for the regular tests that
// replay it.
#ifndef TARN_TESTS_SEED_CORPUS_H
#define TARN_TESTS_SEED_CORPUS_H

#include "tests/support/buildPaths.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarn {
namespace test {

inline std::vector<std::vector<std::uint8_t>> readSeedCorpus(const std::string& name)
{
    const std::filesystem::path corpus = std::filesystem::path(TARN_TEST_DATA_FOLDER) / "fuzz" / name;
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_SEED_CORPUS_H
