// libFuzzer entry point for the XML readers and the XML form of attribute sets.
#include "fuzz/fuzzXMLReader.h"

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzXMLReader(data, size);
    return 0;
}
