// A sound of the software mixer, buffered or streamed alike: it reads 16-bit stereo frames
// at the mixer's rate from a sample provider and applies its volume and pan itself.
#ifndef TARN_SOUND_C_SOUND_SOFTWARE_H
#define TARN_SOUND_C_SOUND_SOFTWARE_H

#include "sound/CSound.h"

namespace wavrel {

class ISampleProvider;

class CSoundSoftware : public CSound
{
public:
    // Takes over the provider's reference (the provider may be null: the sound then ends at
    // its first rendering).
    CSoundSoftware(ISoundSource* source, bool loop, f32 minDistance, f32 maxDistance,
                   ISampleProvider* provider, s32 outputRate);
    ~CSoundSoftware() override;

    s32 getPlayPosition() override;
    bool setPlayPosition(s32 milliseconds) override;
    bool setPlaybackSpeed(f32 speed) override;
    f32 getPlaybackSpeed() override;

    void updateTick(f32 masterVolume, const vector3df& listenerPosition,
                    const vector3df& listenerLookDirection, const vector3df& listenerUpVector,
                    bool linearRolloff, f32 rolloffFactor) override;
    void driverStop() override;
    bool hasDriverStopped() override { return Provider == nullptr; }
    void applyPan(f32 pan) override { AppliedPan = pan; }
    void applyVolume(f32 volume) override { AppliedVolume = volume; }

    f32 getAppliedVolume() const { return AppliedVolume; }
    f32 getAppliedPan() const { return AppliedPan; }

    // Renders the next frames as 16-bit stereo into the scratch frames and adds them, with
    // volume and pan applied, to the stereo sums; a sound at volume 0 moves on but adds
    // nothing. A looped sound starts over as often as the frames need, any other one is
    // silent after its end and stops. Call with the engine lock held.
    void mixFrames(s32* sums, s16* scratch, s32 count);

private:
    // Reads frames from the provider, rewinding a looped sound at its end; how many came.
    s32 readLooping(s16* frames, s32 count);

    f32 AppliedVolume;
    f32 AppliedPan;
    f32 PlaybackSpeed;
    s32 PositionCounter; // source time in frames at the output rate
    s32 OutputRate;
    ISampleProvider* Provider;
};

} // namespace wavrel

#endif // TARN_SOUND_C_SOUND_SOFTWARE_H
