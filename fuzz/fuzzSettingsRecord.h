// Reads arbitrary bytes as a published player program: the settings record at its end, the
// document window the record names, the loading text, the section that holds them in a
// Windows program, and the end of a Linux or Windows program's image as its headers say. The body of the settings record
// fuzzer, and of the regular test that replays its seed corpus.
#ifndef TARN_FUZZ_FUZZ_SETTINGS_RECORD_H
#define TARN_FUZZ_FUZZ_SETTINGS_RECORD_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

void fuzzSettingsRecord(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_SETTINGS_RECORD_H
