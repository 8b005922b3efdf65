// libFuzzer entry point for the player's settings record and document window.
#include "fuzz/fuzzSettingsRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzSettingsRecord(data, size);
    return 0;
}
