// The sound base every driver's sounds derive from. Every operation runs under the engine
// lock, reached through the source; a sound whose source has no engine (or no source)
// answers with defaults and changes nothing. Sounds are created paused.
#ifndef TARN_SOUND_C_SOUND_H
#define TARN_SOUND_C_SOUND_H

#include "sound/ISound.h"

#include <atomic>

namespace wavrel {

class CSoundEngine;
class IMutex;

class CSound : public ISound
{
public:
    // Grabs the source.
    CSound(ISoundSource* source, bool loop, f32 minDistance, f32 maxDistance);
    ~CSound() override;

    ISoundSource* getSource() override { return Source; }
    void setPaused(bool paused) override;
    bool isPaused() override { return Paused; }
    void stop() override;
    f32 getVolume() override;
    void setVolume(f32 volume) override;
    void setPan(f32 pan) override;
    f32 getPan() override;
    bool isLooped() override;
    void setLooped(bool looped) override;
    bool isFinished() override;
    void setMinDistance(f32 distance) override;
    f32 getMinDistance() override;
    void setMaxDistance(f32 distance) override;
    f32 getMaxDistance() override;
    void setPosition(const vector3df& position) override;
    vector3df getPosition() override;
    void setVelocity(const vector3df& velocity) override;
    vector3df getVelocity() override;
    s32 getPlayPosition() override { return -1; }
    bool setPlayPosition(s32) override { return false; }
    bool setPlaybackSpeed(f32) override { return false; }
    f32 getPlaybackSpeed() override { return 1.0f; }
    s32 getPlayLength() override;
    IBufferEffects* getEffectControl() override { return nullptr; }
    void setStopReceiver(ISoundStopReceiver* receiver, void* userValue) override;

    void updateTick(f32, const vector3df&, const vector3df&, const vector3df&, bool,
                    f32) override
    {
    }
    void driverPause() override {}
    void driverPlay() override {}
    void driverStop() override {}
    bool hasDriverStopped() override { return false; }
    void applyPan(f32) override {}
    void applyVolume(f32) override {}

    // Set by the engine's play core for sounds played at a position.
    void setIs3D(bool is3D) { Is3D = is3D; }
    bool is3D() const { return Is3D; }

    bool hasStopReceiver() const { return StopReceiver != nullptr; }

    // Whom the sound's allocations count for: the owner its creating thread allocated for.
    u32 getOwner() const { return Owner; }

    // Tells the stop receiver, if any, why the sound stopped; called by the engine with its
    // lock held.
    void tellStopReceiver(bool sourceRemoved);

protected:
    // Holds the engine lock for a scope, when the sound reaches an engine; false without.
    class SSoundLock
    {
    public:
        explicit SSoundLock(CSoundEngine* engine);
        ~SSoundLock();
        SSoundLock(const SSoundLock&) = delete;
        SSoundLock& operator=(const SSoundLock&) = delete;

        explicit operator bool() const { return Mutex != nullptr; }

    private:
        IMutex* Mutex;
    };

    // The engine of the source, or null.
    CSoundEngine* getEngine() const;

    // Turns the listener and the sound's 3D state into a volume and a pan and hands them to
    // applyVolume and applyPan; for sounds without a hardware 3D buffer. The rolloff factor
    // plays no part here.
    void emulate3D(f32 masterVolume, const vector3df& listenerPosition,
                   const vector3df& listenerLookDirection, const vector3df& listenerUpVector,
                   bool linearRolloff);

    // Field access under the engine lock; without an engine the read gives the fallback and
    // the write does nothing.
    template <class T>
    T readLocked(const T& field, T fallback);
    template <class T>
    void writeLocked(T& field, const T& value);

    vector3df Position;
    vector3df Velocity;
    f32 Volume;
    f32 Pan;
    f32 MinDistance;
    f32 MaxDistance;
    ISoundSource* Source;
    ISoundStopReceiver* StopReceiver;
    void* ReceiverUserValue;
    // Read without the lock by isPaused.
    std::atomic<bool> Paused;
    bool Is3D;
    bool Looped;
    bool StoppedByUser;
    const u32 Owner;
};

} // namespace wavrel

#endif // TARN_SOUND_C_SOUND_H
