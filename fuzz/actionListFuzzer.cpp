// libFuzzer entry point for the action list reader.
#include "fuzz/fuzzActionList.h"

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzActionList(data, size);
    return 0;
}
