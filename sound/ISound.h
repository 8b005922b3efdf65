// One playback of a sound source, and the receiver that learns when it has stopped.
#ifndef TARN_SOUND_I_SOUND_H
#define TARN_SOUND_I_SOUND_H

#include "sound/ISharedObject.h"

namespace wavrel {

class ISound;
class ISoundSource;

// Why a sound stopped.
enum E_STOP_EVENT_CAUSE
{
    ESEC_SOUND_FINISHED_PLAYING = 0, // ended by itself, or by stopAll
    ESEC_SOUND_STOPPED_BY_USER = 1,  // stopped by its stop
    ESEC_SOUND_STOPPED_BY_SOURCE_REMOVAL = 2
};

class ISoundStopReceiver
{
public:
    virtual ~ISoundStopReceiver() {}
    // Called once per stopped sound, with the engine lock held, on the thread that noticed
    // the stop; may call engine and sound operations but must not wait for another thread.
    virtual void onSoundStopped(ISound* sound, s32 reason, void* userValue) = 0;
};

class IBufferEffects;

class ISound : public ISharedObject
{
public:
    virtual ISoundSource* getSource() = 0;
    virtual void setPaused(bool paused) = 0;
    virtual bool isPaused() = 0;
    virtual void stop() = 0;
    virtual f32 getVolume() = 0;
    virtual void setVolume(f32 volume) = 0;
    virtual void setPan(f32 pan) = 0;
    virtual f32 getPan() = 0;
    virtual bool isLooped() = 0;
    virtual void setLooped(bool looped) = 0;
    virtual bool isFinished() = 0;
    virtual void setMinDistance(f32 distance) = 0;
    virtual f32 getMinDistance() = 0;
    virtual void setMaxDistance(f32 distance) = 0;
    virtual f32 getMaxDistance() = 0;
    virtual void setPosition(const vector3df& position) = 0;
    virtual vector3df getPosition() = 0;
    virtual void setVelocity(const vector3df& velocity) = 0;
    virtual vector3df getVelocity() = 0;
    virtual s32 getPlayPosition() = 0;
    virtual bool setPlayPosition(s32 milliseconds) = 0;
    virtual bool setPlaybackSpeed(f32 speed) = 0;
    virtual f32 getPlaybackSpeed() = 0;
    virtual s32 getPlayLength() = 0;
    virtual IBufferEffects* getEffectControl() = 0;
    virtual void setStopReceiver(ISoundStopReceiver* receiver, void* userValue) = 0;

    // Driver hooks, called with the engine lock held.
    virtual void updateTick(f32 masterVolume, const vector3df& listenerPosition,
                            const vector3df& listenerLookDirection,
                            const vector3df& listenerUpVector, bool linearRolloff,
                            f32 rolloffFactor) = 0;
    virtual void driverPause() = 0;
    virtual void driverPlay() = 0;
    virtual void driverStop() = 0;
    virtual bool hasDriverStopped() = 0;
    virtual void applyPan(f32 pan) = 0;
    virtual void applyVolume(f32 volume) = 0;
};

} // namespace wavrel

#endif // TARN_SOUND_I_SOUND_H
