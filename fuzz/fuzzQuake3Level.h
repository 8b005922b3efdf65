// Loads arbitrary bytes as a Quake 3 level through the scene manager's mesh loaders and
// walks what loads: every buffer's vertices and indices, and a shader node over each shaded
// surface. The body of the Quake 3 level fuzzer, and of the regular test that replays its
// seed corpus.
#ifndef TARN_FUZZ_FUZZ_QUAKE3_LEVEL_H
#define TARN_FUZZ_FUZZ_QUAKE3_LEVEL_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

void fuzzQuake3Level(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_QUAKE3_LEVEL_H
