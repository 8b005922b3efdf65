// libFuzzer entry point for the image loaders.
#include "fuzz/fuzzImageLoaders.h"

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzImageLoaders(data, size);
    return 0;
}
