// The format of PCM audio: interleaved frames of 8-bit unsigned or 16-bit signed
// little-endian samples.
#ifndef TARN_SOUND_S_PCM_FORMAT_H
#define TARN_SOUND_S_PCM_FORMAT_H

#include "sound/wavrelTypes.h"

namespace wavrel {

enum E_SAMPLE_TYPE
{
    EST_UNSIGNED_8_BIT = 0,
    EST_SIGNED_16_BIT = 1
};

struct SPcmFormat
{
    SPcmFormat() : ChannelCount(0), FrameCount(0), SampleRate(0), SampleType(0) {}

    s32 getBytesPerFrame() const
    {
        return ChannelCount * (SampleType == EST_UNSIGNED_8_BIT ? 1 : 2);
    }

    // Byte size of a number of frames, in 64 bits: the counts come from file headers.
    s64 getByteSize(s32 frames) const
    {
        return static_cast<s64>(frames) * ChannelCount * (SampleType == EST_UNSIGNED_8_BIT ? 1 : 2);
    }

    s32 ChannelCount;
    s32 FrameCount;  // negative when the stream cannot tell its length
    s32 SampleRate;  // frames per second
    s32 SampleType;  // E_SAMPLE_TYPE
};

} // namespace wavrel

#endif // TARN_SOUND_S_PCM_FORMAT_H
