// Runs the MD2 and MD3 loaders over arbitrary bytes through a scene manager's getMesh: the
// body of the mesh loader fuzzer, and of the regular test that replays its seed corpus.
#ifndef TARN_FUZZ_FUZZ_MESH_LOADERS_H
#define TARN_FUZZ_FUZZ_MESH_LOADERS_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

// Offers the bytes as an MD2 and as an MD3 file, and walks the frames, vertices, indices
// and tags of each mesh that loads.
void fuzzMeshLoaders(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_MESH_LOADERS_H
