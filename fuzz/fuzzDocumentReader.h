// Runs the scene document reader over arbitrary bytes: the body of the document fuzzer,
// and of the regular test that replays its seed corpus.
#ifndef TARN_FUZZ_FUZZ_DOCUMENT_READER_H
#define TARN_FUZZ_FUZZ_DOCUMENT_READER_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

// Reads the header, then walks every chunk: meshes, mesh buffers, materials, metadata and
// embedded skinned meshes go to their readers, every other chunk is walked as a container.
// Then the bytes are loaded as a whole document, with its 2D overlays, hotspots and
// on-screen input controls and the behaviours of those and of its root nodes, its embedded
// textures and sounds are decoded, and its first scene is reloaded.
void fuzzDocumentReader(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_DOCUMENT_READER_H
