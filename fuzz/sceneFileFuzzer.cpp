// libFuzzer entry point for scene files.
#include "fuzz/fuzzSceneFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzSceneFiles(data, size);
    return 0;
}
