// Runs every image loader over arbitrary bytes: the body of the image fuzzer, and of the
// regular test that replays its seed corpus.
#ifndef TARN_FUZZ_FUZZ_IMAGE_LOADERS_H
#define TARN_FUZZ_FUZZ_IMAGE_LOADERS_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

// Offers the bytes to each loader, by content and unconditionally, and touches every pixel
// of each image that loads.
void fuzzImageLoaders(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_IMAGE_LOADERS_H
