// libFuzzer entry point for the script engine.
#include "fuzz/fuzzScriptEngine.h"

// The script library keeps blocks that are reachable only from its collector's own mapped
// heap, which the leak checker does not scan, so a check between inputs reports them all.
// Everything is freed at exit; the tests replay the seeds with the leak check at exit.
extern "C" int __lsan_is_turned_off()
{
    return 1;
}

extern "C" int LLVMFuzzerTestOneInput(const tarn::u8* data, std::size_t size)
{
    tarn::fuzz::fuzzScriptEngine(data, size);
    return 0;
}
