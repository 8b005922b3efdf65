// Reads arbitrary bytes as a document of action lists: the body of the action list fuzzer,
// and of the regular test that replays its seed corpus.
#ifndef TARN_FUZZ_FUZZ_ACTION_LIST_H
#define TARN_FUZZ_FUZZ_ACTION_LIST_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

// Reads the document header, then one action list per top-level chunk (other chunks are
// skipped by the list); each list is cloned, has its node ids replaced and runs without
// node, scene or player.
void fuzzActionList(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_ACTION_LIST_H
