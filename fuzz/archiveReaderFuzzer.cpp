// libFuzzer entry point for the zip and pak readers.
#include "fuzz/fuzzArchiveReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzArchiveReaders(data, size);
    return 0;
}
