// The engine's pseudo-random generator (a multiplicative congruential generator).
#include "engine/core/tarnRandom.h"

namespace tarn {

namespace {

const s64 Multiplier = 40692;
const s64 Modulus = 2147483399;

s32 Seed = RANDOM_START_SEED;

u32 RuntimeSeed = RUNTIME_RANDOM_START_SEED;

} // namespace

s32 nextRandom()
{
    // The generator used to be written as 40692 * seed - (seed / 52774) * 2147483399 in
    // 32-bit arithmetic, which overflows. The exact 64-bit remainder gives the same value
    // for every seed the sequence reaches (its period is the full 2147483398) without
    // relying on overflow.
    Seed = static_cast<s32>((Multiplier * Seed) % Modulus);
    return Seed;
}

s32 runtimeRandom()
{
    RuntimeSeed = RuntimeSeed * 214013u + 2531011u;
    return static_cast<s32>((RuntimeSeed >> 16) & 0x7FFF);
}

void setRandomSeed(s32 seed)
{
    Seed = seed >= 1 && seed < Modulus ? seed : RANDOM_START_SEED;
}

void setRuntimeRandomSeed(u32 seed)
{
    RuntimeSeed = seed;
}

} // namespace tarn
