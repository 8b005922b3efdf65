#include "sound/CSoundDirectSound8Buffered.h"

#include "sound/wavrelLog.h"

#include <algorithm>

namespace wavrel {

namespace {

// The effect class and the interface of each kind of parameters.
template <class T>
struct SEffectKind;

template <>
struct SEffectKind<DSFXChorus>
{
    using Interface = IDirectSoundFXChorus8;
    static const GUID& classId() { return GUID_DSFX_STANDARD_CHORUS; }
    static const GUID& interfaceId() { return IID_IDirectSoundFXChorus8; }
};

template <>
struct SEffectKind<DSFXCompressor>
{
    using Interface = IDirectSoundFXCompressor8;
    static const GUID& classId() { return GUID_DSFX_STANDARD_COMPRESSOR; }
    static const GUID& interfaceId() { return IID_IDirectSoundFXCompressor8; }
};

template <>
struct SEffectKind<DSFXDistortion>
{
    using Interface = IDirectSoundFXDistortion8;
    static const GUID& classId() { return GUID_DSFX_STANDARD_DISTORTION; }
    static const GUID& interfaceId() { return IID_IDirectSoundFXDistortion8; }
};

template <>
struct SEffectKind<DSFXEcho>
{
    using Interface = IDirectSoundFXEcho8;
    static const GUID& classId() { return GUID_DSFX_STANDARD_ECHO; }
    static const GUID& interfaceId() { return IID_IDirectSoundFXEcho8; }
};

template <>
struct SEffectKind<DSFXFlanger>
{
    using Interface = IDirectSoundFXFlanger8;
    static const GUID& classId() { return GUID_DSFX_STANDARD_FLANGER; }
    static const GUID& interfaceId() { return IID_IDirectSoundFXFlanger8; }
};

template <>
struct SEffectKind<DSFXGargle>
{
    using Interface = IDirectSoundFXGargle8;
    static const GUID& classId() { return GUID_DSFX_STANDARD_GARGLE; }
    static const GUID& interfaceId() { return IID_IDirectSoundFXGargle8; }
};

template <>
struct SEffectKind<DSFXI3DL2Reverb>
{
    using Interface = IDirectSoundFXI3DL2Reverb8;
    static const GUID& classId() { return GUID_DSFX_STANDARD_I3DL2REVERB; }
    static const GUID& interfaceId() { return IID_IDirectSoundFXI3DL2Reverb8; }
};

template <>
struct SEffectKind<DSFXParamEq>
{
    using Interface = IDirectSoundFXParamEq8;
    static const GUID& classId() { return GUID_DSFX_STANDARD_PARAMEQ; }
    static const GUID& interfaceId() { return IID_IDirectSoundFXParamEq8; }
};

template <>
struct SEffectKind<DSFXWavesReverb>
{
    using Interface = IDirectSoundFXWavesReverb8;
    static const GUID& classId() { return GUID_DSFX_WAVES_REVERB; }
    static const GUID& interfaceId() { return IID_IDirectSoundFXWavesReverb8; }
};

// -180, -90, 0, 90 and 180 degrees; anything else counts as 90.
LONG chorusPhase(s32 degrees)
{
    switch (degrees) {
    case -180:
        return DSFXCHORUS_PHASE_NEG_180;
    case -90:
        return DSFXCHORUS_PHASE_NEG_90;
    case 0:
        return DSFXCHORUS_PHASE_ZERO;
    case 180:
        return DSFXCHORUS_PHASE_180;
    default:
        return DSFXCHORUS_PHASE_90;
    }
}

} // namespace

CSoundDirectSound8Buffered::CSoundDirectSound8Buffered(ISoundSource* source, IDirectSound* device,
                                                       CSampleData* data, bool globalFocus,
                                                       bool loop, bool hardware3D,
                                                       f32 minDistance, f32 maxDistance,
                                                       bool enableEffects)
    : CSoundDirectSound8Buffered(source, loop, minDistance, maxDistance, enableEffects)
{
    createFilled(device, data, globalFocus, hardware3D);
}

CSoundDirectSound8Buffered::CSoundDirectSound8Buffered(ISoundSource* source, bool loop,
                                                       f32 minDistance, f32 maxDistance,
                                                       bool enableEffects)
    : CSoundDirectSoundBuffered(source, loop, minDistance, maxDistance,
                                SBufferKind{true, enableEffects})
{
}

IDirectSoundBuffer8* CSoundDirectSound8Buffered::getBuffer8() const
{
    // The buffer was queried as IDirectSoundBuffer8.
    return reinterpret_cast<IDirectSoundBuffer8*>(Buffer);
}

template <class T>
std::vector<CSoundDirectSound8Buffered::SEffect>::iterator CSoundDirectSound8Buffered::find()
{
    return std::find_if(Effects.begin(), Effects.end(),
                        [](const SEffect& effect) { return std::holds_alternative<T>(effect); });
}

template <class T>
bool CSoundDirectSound8Buffered::enable(const T& parameters)
{
    SSoundLock lock(getEngine());
    if (!lock || !Buffer)
        return false;
    const auto found = find<T>();
    if (found == Effects.end()) {
        Effects.push_back(parameters);
        return applyEffects();
    }
    // Only new parameters: the buffer keeps playing.
    *found = parameters;
    setParameters(*found);
    return true;
}

template <class T>
void CSoundDirectSound8Buffered::disable()
{
    SSoundLock lock(getEngine());
    if (!lock || !Buffer)
        return;
    const auto found = find<T>();
    if (found == Effects.end())
        return;
    Effects.erase(found);
    applyEffects();
}

template <class T>
bool CSoundDirectSound8Buffered::isEnabled()
{
    SSoundLock lock(getEngine());
    return lock && Buffer && find<T>() != Effects.end();
}

bool CSoundDirectSound8Buffered::applyEffects()
{
    if (Effects.empty()) {
        removeEffectsFromBuffer();
        return true;
    }
    const bool playing = !Paused;
    if (playing)
        Buffer->Stop();
    std::vector<DSEFFECTDESC> descriptions(Effects.size());
    for (size_t i = 0; i < Effects.size(); ++i) {
        descriptions[i].dwSize = sizeof(DSEFFECTDESC);
        descriptions[i].guidDSFXClass = std::visit(
            [](const auto& parameters) -> GUID {
                return SEffectKind<std::decay_t<decltype(parameters)>>::classId();
            },
            Effects[i]);
    }
    if (FAILED(getBuffer8()->SetFX(static_cast<DWORD>(descriptions.size()), descriptions.data(),
                                   nullptr))) {
        logMessage("Could not set effects", nullptr, ELL_INFORMATION);
    } else {
        for (const SEffect& effect : Effects)
            setParameters(effect);
    }
    if (playing)
        driverPlay();
    return true;
}

void CSoundDirectSound8Buffered::removeEffectsFromBuffer()
{
    const bool playing = !Paused;
    if (playing)
        Buffer->Stop();
    if (FAILED(getBuffer8()->SetFX(0, nullptr, nullptr)))
        logMessage("Could not disable effects", nullptr, ELL_INFORMATION);
    Effects.clear();
    if (playing)
        driverPlay();
}

void CSoundDirectSound8Buffered::setParameters(const SEffect& effect)
{
    std::visit(
        [this](const auto& parameters) {
            using Kind = SEffectKind<std::decay_t<decltype(parameters)>>;
            typename Kind::Interface* object = nullptr;
            if (SUCCEEDED(getBuffer8()->GetObjectInPath(Kind::classId(), 0, Kind::interfaceId(),
                                                        reinterpret_cast<void**>(&object)))
                && object) {
                object->SetAllParameters(&parameters);
                object->Release();
            }
        },
        effect);
}

void CSoundDirectSound8Buffered::disableAllEffects()
{
    SSoundLock lock(getEngine());
    if (lock && Buffer)
        removeEffectsFromBuffer();
}

bool CSoundDirectSound8Buffered::enableChorus(f32 wetDryMix, f32 depth, f32 feedback,
                                              f32 frequency, bool sinusWaveForm, f32 delay,
                                              s32 phase)
{
    return enable(DSFXChorus{wetDryMix, depth, feedback, frequency,
                             sinusWaveForm ? DSFXCHORUS_WAVE_SIN : DSFXCHORUS_WAVE_TRIANGLE, delay,
                             chorusPhase(phase)});
}

void CSoundDirectSound8Buffered::disableChorus() { disable<DSFXChorus>(); }
bool CSoundDirectSound8Buffered::isChorusEnabled() { return isEnabled<DSFXChorus>(); }

bool CSoundDirectSound8Buffered::enableCompressor(f32 gain, f32 attack, f32 release,
                                                  f32 threshold, f32 ratio, f32 preDelay)
{
    return enable(DSFXCompressor{gain, attack, release, threshold, ratio, preDelay});
}

void CSoundDirectSound8Buffered::disableCompressor() { disable<DSFXCompressor>(); }
bool CSoundDirectSound8Buffered::isCompressorEnabled() { return isEnabled<DSFXCompressor>(); }

bool CSoundDirectSound8Buffered::enableDistortion(f32 gain, f32 edge, f32 postEqCenterFrequency,
                                                  f32 postEqBandwidth, f32 preLowpassCutoff)
{
    return enable(
        DSFXDistortion{gain, edge, postEqCenterFrequency, postEqBandwidth, preLowpassCutoff});
}

void CSoundDirectSound8Buffered::disableDistortion() { disable<DSFXDistortion>(); }
bool CSoundDirectSound8Buffered::isDistortionEnabled() { return isEnabled<DSFXDistortion>(); }

bool CSoundDirectSound8Buffered::enableEcho(f32 wetDryMix, f32 feedback, f32 leftDelay,
                                            f32 rightDelay, s32 panDelay)
{
    return enable(DSFXEcho{wetDryMix, feedback, leftDelay, rightDelay, panDelay});
}

void CSoundDirectSound8Buffered::disableEcho() { disable<DSFXEcho>(); }
bool CSoundDirectSound8Buffered::isEchoEnabled() { return isEnabled<DSFXEcho>(); }

bool CSoundDirectSound8Buffered::enableFlanger(f32 wetDryMix, f32 depth, f32 feedback,
                                               f32 frequency, bool sinusWaveForm, f32 delay,
                                               s32 phase)
{
    return enable(DSFXFlanger{wetDryMix, depth, feedback, frequency,
                              sinusWaveForm ? DSFXFLANGER_WAVE_SIN : DSFXFLANGER_WAVE_TRIANGLE,
                              delay, phase});
}

void CSoundDirectSound8Buffered::disableFlanger() { disable<DSFXFlanger>(); }
bool CSoundDirectSound8Buffered::isFlangerEnabled() { return isEnabled<DSFXFlanger>(); }

bool CSoundDirectSound8Buffered::enableGargle(u32 rateHz, bool triangleWave)
{
    return enable(DSFXGargle{rateHz, static_cast<DWORD>(triangleWave ? DSFXGARGLE_WAVE_TRIANGLE
                                                                     : DSFXGARGLE_WAVE_SQUARE)});
}

void CSoundDirectSound8Buffered::disableGargle() { disable<DSFXGargle>(); }
bool CSoundDirectSound8Buffered::isGargleEnabled() { return isEnabled<DSFXGargle>(); }

bool CSoundDirectSound8Buffered::enableI3DL2Reverb(s32 room, s32 roomHighFrequency,
                                                   f32 roomRolloffFactor, f32 decayTime,
                                                   f32 decayHighFrequencyRatio, s32 reflections,
                                                   f32 reflectionsDelay, s32 reverb,
                                                   f32 reverbDelay, f32 diffusion, f32 density,
                                                   f32 highFrequencyReference)
{
    return enable(DSFXI3DL2Reverb{room, roomHighFrequency, roomRolloffFactor, decayTime,
                                  decayHighFrequencyRatio, reflections, reflectionsDelay, reverb,
                                  reverbDelay, diffusion, density, highFrequencyReference});
}

void CSoundDirectSound8Buffered::disableI3DL2Reverb() { disable<DSFXI3DL2Reverb>(); }
bool CSoundDirectSound8Buffered::isI3DL2ReverbEnabled() { return isEnabled<DSFXI3DL2Reverb>(); }

bool CSoundDirectSound8Buffered::enableParamEq(f32 center, f32 bandwidth, f32 gain)
{
    return enable(DSFXParamEq{center, bandwidth, gain});
}

void CSoundDirectSound8Buffered::disableParamEq() { disable<DSFXParamEq>(); }
bool CSoundDirectSound8Buffered::isParamEqEnabled() { return isEnabled<DSFXParamEq>(); }

bool CSoundDirectSound8Buffered::enableWavesReverb(f32 inGain, f32 reverbMix, f32 reverbTime,
                                                   f32 highFrequencyRtRatio)
{
    return enable(DSFXWavesReverb{inGain, reverbMix, reverbTime, highFrequencyRtRatio});
}

void CSoundDirectSound8Buffered::disableWavesReverb() { disable<DSFXWavesReverb>(); }
bool CSoundDirectSound8Buffered::isWavesReverbEnabled() { return isEnabled<DSFXWavesReverb>(); }

} // namespace wavrel
