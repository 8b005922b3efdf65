// libFuzzer entry point for the WAV reader and the sound stream choice by content.
#include "fuzz/fuzzSoundStreams.h"

// libvorbisfile itself leaks a few bytes when ov_open_callbacks refuses some malformed
// streams; leaks whose allocation does not pass through that library are still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvorbisfile.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const wavrel::u8* data, std::size_t size)
{
    wavrel::fuzz::fuzzSoundStreams(data, size);
    return 0;
}
