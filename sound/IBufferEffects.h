// The audio effects of a sound, where its driver has them: each kind is switched on with
// its parameters (again, to change them), off, or asked about. Sounds without effects
// give no effect control at all (ISound::getEffectControl is null).
#ifndef TARN_SOUND_I_BUFFER_EFFECTS_H
#define TARN_SOUND_I_BUFFER_EFFECTS_H

#include "sound/wavrelTypes.h"

namespace wavrel {

class IBufferEffects
{
public:
    virtual ~IBufferEffects() {}

    virtual void disableAllEffects() = 0;

    // phase: -180, -90, 0, 90 or 180 degrees (anything else counts as 90).
    virtual bool enableChorus(f32 wetDryMix, f32 depth, f32 feedback, f32 frequency,
                              bool sinusWaveForm, f32 delay, s32 phase) = 0;
    virtual void disableChorus() = 0;
    virtual bool isChorusEnabled() = 0;

    virtual bool enableCompressor(f32 gain, f32 attack, f32 release, f32 threshold, f32 ratio,
                                  f32 preDelay) = 0;
    virtual void disableCompressor() = 0;
    virtual bool isCompressorEnabled() = 0;

    virtual bool enableDistortion(f32 gain, f32 edge, f32 postEqCenterFrequency,
                                  f32 postEqBandwidth, f32 preLowpassCutoff) = 0;
    virtual void disableDistortion() = 0;
    virtual bool isDistortionEnabled() = 0;

    virtual bool enableEcho(f32 wetDryMix, f32 feedback, f32 leftDelay, f32 rightDelay,
                            s32 panDelay) = 0;
    virtual void disableEcho() = 0;
    virtual bool isEchoEnabled() = 0;

    virtual bool enableFlanger(f32 wetDryMix, f32 depth, f32 feedback, f32 frequency,
                               bool sinusWaveForm, f32 delay, s32 phase) = 0;
    virtual void disableFlanger() = 0;
    virtual bool isFlangerEnabled() = 0;

    virtual bool enableGargle(u32 rateHz, bool triangleWave) = 0;
    virtual void disableGargle() = 0;
    virtual bool isGargleEnabled() = 0;

    virtual bool enableI3DL2Reverb(s32 room, s32 roomHighFrequency, f32 roomRolloffFactor,
                                   f32 decayTime, f32 decayHighFrequencyRatio, s32 reflections,
                                   f32 reflectionsDelay, s32 reverb, f32 reverbDelay,
                                   f32 diffusion, f32 density, f32 highFrequencyReference) = 0;
    virtual void disableI3DL2Reverb() = 0;
    virtual bool isI3DL2ReverbEnabled() = 0;

    virtual bool enableParamEq(f32 center, f32 bandwidth, f32 gain) = 0;
    virtual void disableParamEq() = 0;
    virtual bool isParamEqEnabled() = 0;

    virtual bool enableWavesReverb(f32 inGain, f32 reverbMix, f32 reverbTime,
                                   f32 highFrequencyRtRatio) = 0;
    virtual void disableWavesReverb() = 0;
    virtual bool isWavesReverbEnabled() = 0;
};

} // namespace wavrel

#endif // TARN_SOUND_I_BUFFER_EFFECTS_H
