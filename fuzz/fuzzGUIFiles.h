// Reads arbitrary bytes as an XML font, as an image font and as a GUI file in an
// environment on the null driver: the body of the GUI fuzzer, and of the regular test that
// replays its seed corpus.
#ifndef TARN_FUZZ_FUZZ_GUI_FILES_H
#define TARN_FUZZ_FUZZ_GUI_FILES_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

void fuzzGUIFiles(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_GUI_FILES_H
