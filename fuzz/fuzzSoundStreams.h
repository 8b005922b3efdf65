// Runs the WAV reader and the sound library's stream choice by content over arbitrary
// bytes: the body of the sound stream fuzzer, and of the regular test that replays its
// seed corpus.
#ifndef TARN_FUZZ_FUZZ_SOUND_STREAMS_H
#define TARN_FUZZ_FUZZ_SOUND_STREAMS_H

#include "sound/wavrelTypes.h"

#include <cstddef>

namespace wavrel {
namespace fuzz {

// Reads the bytes as a WAV file, then lets a null engine's loaders choose a stream for them
// (a name without extension, so every loader is given the data) and reads from it, directly
// and through a resampling sample provider.
void fuzzSoundStreams(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace wavrel

#endif // TARN_FUZZ_FUZZ_SOUND_STREAMS_H
