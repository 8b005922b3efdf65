// Runs arbitrary bytes as script through a fresh engine with a short time budget and a
// native that reads its arguments and answers with each kind of result: the body of the
// script fuzzer, and of the regular test that replays its seed corpus.
#ifndef TARN_FUZZ_FUZZ_SCRIPT_ENGINE_H
#define TARN_FUZZ_FUZZ_SCRIPT_ENGINE_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

void fuzzScriptEngine(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_SCRIPT_ENGINE_H
