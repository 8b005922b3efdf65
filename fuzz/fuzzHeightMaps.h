// Reads arbitrary bytes as a terrain height map, RAW samples or an image, and walks the
// loaded terrain: heights, patch indices, the level copy and the triangle selector. The
// first two bytes choose the sample format, the patch size and the RAW width; the rest is
// the file. The body of the height-map fuzzer, and of the regular test that replays its
// seed corpus.
#ifndef TARN_FUZZ_FUZZ_HEIGHT_MAPS_H
#define TARN_FUZZ_FUZZ_HEIGHT_MAPS_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

void fuzzHeightMaps(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_HEIGHT_MAPS_H
