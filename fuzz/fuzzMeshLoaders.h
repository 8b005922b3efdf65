// Runs the mesh loaders over arbitrary bytes through a scene manager's getMesh: the body of
// the mesh loader fuzzer, and of the regular test that replays its seed corpus.
#ifndef TARN_FUZZ_FUZZ_MESH_LOADERS_H
#define TARN_FUZZ_FUZZ_MESH_LOADERS_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

// The file names the first byte chooses from (modulo their count): each one's extension
// picks a loader. New formats are appended, so the seeds keep their loader.
extern const c8* const MeshFuzzFileNames[];
extern const u8 MeshFuzzFileNameCount;

// The first byte picks the file name; the other bytes are the file, served from memory. For
// "fuzz.material" and "fuzz.skeleton" they are a u16 length, an Ogre mesh of that length and
// the file that lies beside it, written to a folder of the process. Walks the frames,
// vertices, indices and tags of the mesh that loads.
void fuzzMeshLoaders(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_MESH_LOADERS_H
