// libFuzzer entry point for Quake 3 levels.
#include "fuzz/fuzzQuake3Level.h"

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzQuake3Level(data, size);
    return 0;
}
