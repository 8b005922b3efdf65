// libFuzzer entry point for the WAV reader and the sound stream choice by content.
#include "fuzz/fuzzSoundStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const wavrel::u8* data, std::size_t size)
{
    wavrel::fuzz::fuzzSoundStreams(data, size);
    return 0;
}
