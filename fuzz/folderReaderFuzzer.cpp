// libFuzzer entry point for the document folder reader.
#include "fuzz/fuzzFolderReader.h"

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzFolderReader(data, size);
    return 0;
}
