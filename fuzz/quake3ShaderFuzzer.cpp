// libFuzzer entry point for Quake 3 shader scripts and their stages.
#include "fuzz/fuzzQuake3Shaders.h"

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzQuake3Shaders(data, size);
    return 0;
}
