// libFuzzer entry point for the per-user registry file.
#include "fuzz/fuzzRegistryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzRegistryFile(data, size);
    return 0;
}
