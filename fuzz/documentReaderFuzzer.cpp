// libFuzzer entry point for the scene document reader.
#include "fuzz/fuzzDocumentReader.h"
#include "player/nodes/ISystemFontRasterizer.h"

#include <sanitizer/lsan_interface.h>

// fontconfig keeps part of its one-time configuration where LeakSanitizer cannot see it;
// it is loaded here, with leak tracking off, instead of under the first input with text.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    __lsan_disable();
    createSystemFontRasterizer(12, "", false, false);
    __lsan_enable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzDocumentReader(data, size);
    return 0;
}
