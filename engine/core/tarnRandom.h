// The engine's one pseudo-random generator. The seed is process-wide and starts at the
// same value in every run, so the sequence repeats from run to run.
#ifndef TARN_CORE_TARN_RANDOM_H
#define TARN_CORE_TARN_RANDOM_H

#include "engine/core/tarnTypes.h"

namespace tarn {

// Advances the seed (seed = 40692 * seed mod 2147483399) and returns it; the value lies in
// 1 to 2147483398. Callers reduce it with '%'. Not thread-safe.
s32 nextRandom();

// The C runtime's rand() of the original platform, the same on every system: a process-wide
// seed starting at 1, seed = seed * 214013 + 2531011, result (seed >> 16) & 0x7FFF, so
// 0 to 32767. Not thread-safe.
s32 runtimeRandom();

// The seeds both generators start every run with.
const s32 RANDOM_START_SEED = 0x0F0F0F0F;
const u32 RUNTIME_RANDOM_START_SEED = 1;

// Restart a generator from a seed, so that a sequence can be replayed. A nextRandom seed
// outside 1 to 2147483398 gives the start seed.
void setRandomSeed(s32 seed);
void setRuntimeRandomSeed(u32 seed);

} // namespace tarn

#endif // TARN_CORE_TARN_RANDOM_H
