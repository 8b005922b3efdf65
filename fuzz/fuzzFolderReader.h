// Packs arbitrary bytes as a document folder: the body of the folder reader fuzzer, and of the
// regular test that replays its seed corpus. The bytes are cut at each zero byte into the files
// document.xml, scenes/a.xml, scenes/b.xml, files/a.ppm, script.js, a.obj, files/b.wav and
// files/c, in that order.
#ifndef TARN_FUZZ_FUZZ_FOLDER_READER_H
#define TARN_FUZZ_FUZZ_FOLDER_READER_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

void fuzzFolderReader(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_FOLDER_READER_H
