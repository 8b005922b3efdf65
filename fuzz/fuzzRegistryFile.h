// Reads arbitrary bytes as the per-user registry file, looks a value up, sets it and writes
// the file again: the body of the registry file fuzzer, and of the regular test that replays
// its seed corpus.
#ifndef TARN_FUZZ_FUZZ_REGISTRY_FILE_H
#define TARN_FUZZ_FUZZ_REGISTRY_FILE_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

void fuzzRegistryFile(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_REGISTRY_FILE_H
