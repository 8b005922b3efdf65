// Runs the zip and pak readers over arbitrary bytes: the body of the archive fuzzer, and
// of the regular test that replays its seed corpus.
#ifndef TARN_FUZZ_FUZZ_ARCHIVE_READERS_H
#define TARN_FUZZ_FUZZ_ARCHIVE_READERS_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

// Opens the bytes as a zip and as a pak archive and reads every entry.
void fuzzArchiveReaders(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_ARCHIVE_READERS_H
