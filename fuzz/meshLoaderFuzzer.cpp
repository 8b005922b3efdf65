// libFuzzer entry point for the mesh loaders.
#include "fuzz/fuzzMeshLoaders.h"

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzMeshLoaders(data, size);
    return 0;
}
