// The engine base of drivers that mix every sound themselves into one 16-bit stereo
// stream. Its sounds read through resampling sample providers at the output rate.
#ifndef TARN_SOUND_C_SOUND_ENGINE_SOFTWARE_H
#define TARN_SOUND_C_SOUND_ENGINE_SOFTWARE_H

#include "sound/CSoundEngine.h"

namespace wavrel {

class CSoundEngineSoftware : public CSoundEngine
{
public:
    // The mixer works in blocks of at most this many frames.
    static constexpr s32 MIX_BLOCK_FRAMES = 2048;

    CSoundEngineSoftware(IFileAccess* fileAccess, u32 options);

    // Frames per second of the mixed stream.
    virtual s32 getOutputSampleRate() = 0;

    ISound* createBufferedSound(CSampleData* sampleData, ISoundSource* source, bool loop,
                                bool is3D, f32 minDistance, f32 maxDistance,
                                bool enableEffects) override;
    ISound* createStreamedSound(IPcmStream* stream, ISoundSource* source, bool loop, bool is3D,
                                f32 minDistance, f32 maxDistance, bool enableEffects) override;

    // Mixes the next frames of every playing, unpaused sound into 16-bit stereo output:
    // sums clamped to the 16-bit range, silence when nothing is audible. Allocates nothing.
    void mixFrames(s16* output, s32 frames);

private:
    bool isAnySoundAudible() const;
    void mixBlock(s16* output, s32 frames);
};

} // namespace wavrel

#endif // TARN_SOUND_C_SOUND_ENGINE_SOFTWARE_H
