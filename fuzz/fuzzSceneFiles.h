// Loads arbitrary bytes as a scene file into a scene manager on the null driver, then saves
// what was read: the body of the scene file fuzzer, and of the regular test that replays its
// seed corpus.
#ifndef TARN_FUZZ_FUZZ_SCENE_FILES_H
#define TARN_FUZZ_FUZZ_SCENE_FILES_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

void fuzzSceneFiles(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_SCENE_FILES_H
