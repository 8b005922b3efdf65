// libFuzzer entry point for XML fonts, image fonts and GUI files.
#include "fuzz/fuzzGUIFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzGUIFiles(data, size);
    return 0;
}
