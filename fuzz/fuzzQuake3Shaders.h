// Parses arbitrary bytes as a Quake 3 shader script and runs a shader node for every block:
// its stage updates at several times, its pass choice and its drawing on the null driver.
// The body of the Quake 3 shader fuzzer, and of the regular test that replays its seed
// corpus.
#ifndef TARN_FUZZ_FUZZ_QUAKE3_SHADERS_H
#define TARN_FUZZ_FUZZ_QUAKE3_SHADERS_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

void fuzzQuake3Shaders(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_QUAKE3_SHADERS_H
