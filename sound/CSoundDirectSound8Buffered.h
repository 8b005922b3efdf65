// A buffered sound of the DirectSound 8 driver: its buffer is an IDirectSoundBuffer8, a
// hardware 3D sound of several channels keeps only the first one (3D buffers are mono),
// and a sound created with effects carries them (getEffectControl). Effects can only be
// changed on a stopped buffer, so a playing sound is stopped and started again around it.
#ifndef TARN_SOUND_C_SOUND_DIRECT_SOUND_8_BUFFERED_H
#define TARN_SOUND_C_SOUND_DIRECT_SOUND_8_BUFFERED_H

#include "sound/CSoundDirectSoundBuffered.h"
#include "sound/IBufferEffects.h"

#include <variant>
#include <vector>

namespace wavrel {

class CSoundDirectSound8Buffered : public CSoundDirectSoundBuffered, public IBufferEffects
{
public:
    CSoundDirectSound8Buffered(ISoundSource* source, IDirectSound* device, CSampleData* data,
                               bool globalFocus, bool loop, bool hardware3D, f32 minDistance,
                               f32 maxDistance, bool enableEffects);

    IBufferEffects* getEffectControl() override { return Kind.Effects ? this : nullptr; }

    void disableAllEffects() override;
    bool enableChorus(f32 wetDryMix, f32 depth, f32 feedback, f32 frequency, bool sinusWaveForm,
                      f32 delay, s32 phase) override;
    void disableChorus() override;
    bool isChorusEnabled() override;
    bool enableCompressor(f32 gain, f32 attack, f32 release, f32 threshold, f32 ratio,
                          f32 preDelay) override;
    void disableCompressor() override;
    bool isCompressorEnabled() override;
    bool enableDistortion(f32 gain, f32 edge, f32 postEqCenterFrequency, f32 postEqBandwidth,
                          f32 preLowpassCutoff) override;
    void disableDistortion() override;
    bool isDistortionEnabled() override;
    bool enableEcho(f32 wetDryMix, f32 feedback, f32 leftDelay, f32 rightDelay,
                    s32 panDelay) override;
    void disableEcho() override;
    bool isEchoEnabled() override;
    bool enableFlanger(f32 wetDryMix, f32 depth, f32 feedback, f32 frequency, bool sinusWaveForm,
                       f32 delay, s32 phase) override;
    void disableFlanger() override;
    bool isFlangerEnabled() override;
    bool enableGargle(u32 rateHz, bool triangleWave) override;
    void disableGargle() override;
    bool isGargleEnabled() override;
    bool enableI3DL2Reverb(s32 room, s32 roomHighFrequency, f32 roomRolloffFactor,
                           f32 decayTime, f32 decayHighFrequencyRatio, s32 reflections,
                           f32 reflectionsDelay, s32 reverb, f32 reverbDelay, f32 diffusion,
                           f32 density, f32 highFrequencyReference) override;
    void disableI3DL2Reverb() override;
    bool isI3DL2ReverbEnabled() override;
    bool enableParamEq(f32 center, f32 bandwidth, f32 gain) override;
    void disableParamEq() override;
    bool isParamEqEnabled() override;
    bool enableWavesReverb(f32 inGain, f32 reverbMix, f32 reverbTime,
                           f32 highFrequencyRtRatio) override;
    void disableWavesReverb() override;
    bool isWavesReverbEnabled() override;

protected:
    // Creates no buffer yet.
    CSoundDirectSound8Buffered(ISoundSource* source, bool loop, f32 minDistance,
                               f32 maxDistance, bool enableEffects);

private:
    // The parameters of one active effect; its kind is the type it holds.
    using SEffect = std::variant<DSFXChorus, DSFXCompressor, DSFXDistortion, DSFXEcho,
                                 DSFXFlanger, DSFXGargle, DSFXI3DL2Reverb, DSFXParamEq,
                                 DSFXWavesReverb>;

    template <class T>
    bool enable(const T& parameters);
    template <class T>
    void disable();
    template <class T>
    bool isEnabled();
    template <class T>
    std::vector<SEffect>::iterator find();

    // Hands the whole list to the buffer; true unless the sound has lost its buffer.
    bool applyEffects();
    void removeEffectsFromBuffer();
    void setParameters(const SEffect& effect);
    IDirectSoundBuffer8* getBuffer8() const;

    // In the order they were first enabled, one per kind.
    std::vector<SEffect> Effects;
};

} // namespace wavrel

#endif // TARN_SOUND_C_SOUND_DIRECT_SOUND_8_BUFFERED_H
