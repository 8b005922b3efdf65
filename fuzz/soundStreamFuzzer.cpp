// libFuzzer entry point for the WAV reader and the sound stream choice by content.
#include "fuzz/fuzzSoundStreams.h"

// libvorbisfile itself leaks a few bytes when ov_open_callbacks refuses some malformed
// streams, and the module library's XM reader a block when it refuses some malformed modules;
// leaks whose allocation does not pass through those are still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvorbisfile.so\nleak:dumb_read_xm_quick\n";
}

extern "C" int LLVMFuzzerTestOneInput(const wavrel::u8* data, std::size_t size)
{
    wavrel::fuzz::fuzzSoundStreams(data, size);
    return 0;
}
