// Passes a stream's frames on unchanged, ignoring the speed.
#ifndef TARN_SOUND_C_DIRECT_SAMPLE_PROVIDER_H
#define TARN_SOUND_C_DIRECT_SAMPLE_PROVIDER_H

#include "sound/ISampleProvider.h"

namespace wavrel {

class CDirectSampleProvider : public ISampleProvider
{
public:
    // Grabs the stream, which may be null (then nothing is delivered).
    explicit CDirectSampleProvider(IPcmStream* stream);
    ~CDirectSampleProvider() override;

    s32 readFrames(void* buffer, s32 frames, f32 speed) override;
    bool setPosition(s32 frame) override;

private:
    IPcmStream* Stream;
};

} // namespace wavrel

#endif // TARN_SOUND_C_DIRECT_SAMPLE_PROVIDER_H
