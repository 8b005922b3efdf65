// Reads arbitrary bytes as a text file, narrowed as scripts and the engine read text files. The
// body of the text file fuzzer, and of the regular test that replays its seed corpus.
#ifndef TARN_FUZZ_FUZZ_TEXT_FILES_H
#define TARN_FUZZ_FUZZ_TEXT_FILES_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

void fuzzTextFiles(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_TEXT_FILES_H
