// libFuzzer entry point for the narrow reading of text files.
#include "fuzz/fuzzTextFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzTextFiles(data, size);
    return 0;
}
