// libFuzzer entry point for the terrain's height maps.
#include "fuzz/fuzzHeightMaps.h"

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzHeightMaps(data, size);
    return 0;
}
