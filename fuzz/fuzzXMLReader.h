// Runs the XML readers and the attribute set's XML reading over arbitrary bytes: the body
// of the XML fuzzer, and of the regular test that replays its seed corpus.
#ifndef TARN_FUZZ_FUZZ_XML_READER_H
#define TARN_FUZZ_FUZZ_XML_READER_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace fuzz {

// Reads every node with the wide and the narrow reader, asking every getter, then reads
// the bytes as an attribute set.
void fuzzXMLReader(const u8* data, std::size_t size);

} // namespace fuzz
} // namespace tarn

#endif // TARN_FUZZ_FUZZ_XML_READER_H
