// Delivers a stream's audio as 16-bit stereo frames at the mixer's rate and any speed.
#ifndef TARN_SOUND_I_SAMPLE_PROVIDER_H
#define TARN_SOUND_I_SAMPLE_PROVIDER_H

#include "sound/IPcmStream.h"

namespace wavrel {

class ISampleProvider : public virtual ICountedObject
{
public:
    // Fills the buffer with up to that many 16-bit stereo frames, playing the stream at
    // speed times its own rate; fewer at the end of the stream.
    virtual s32 readFrames(void* buffer, s32 frames, f32 speed) = 0;
    // Moves to a frame of the stream; false when not possible.
    virtual bool setPosition(s32 frame) = 0;
};

// A resampling provider over the stream (which it grabs), or, without a stream, a provider
// that delivers nothing. The caller owns the result.
ISampleProvider* createSampleProvider(s32 outputRate, IPcmStream* stream);

} // namespace wavrel

#endif // TARN_SOUND_I_SAMPLE_PROVIDER_H
