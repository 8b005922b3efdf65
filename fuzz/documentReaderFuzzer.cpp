// libFuzzer entry point for the scene document reader.
#include "fuzz/fuzzDocumentReader.h"

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzDocumentReader(data, size);
    return 0;
}
