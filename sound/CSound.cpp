#include "sound/CSound.h"

#include "sound/CSoundEngine.h"

namespace wavrel {

namespace {

// Holds the engine lock of a sound for a scope, when the sound reaches an engine.
class SSoundLock
{
public:
    explicit SSoundLock(CSoundEngine* engine) : Mutex(engine ? engine->getMutex() : nullptr)
    {
        if (Mutex)
            Mutex->lock();
    }
    ~SSoundLock()
    {
        if (Mutex)
            Mutex->unlock();
    }
    SSoundLock(const SSoundLock&) = delete;
    SSoundLock& operator=(const SSoundLock&) = delete;

    explicit operator bool() const { return Mutex != nullptr; }

private:
    IMutex* Mutex;
};

} // namespace

CSound::CSound(ISoundSource* source, bool loop, f32 minDistance, f32 maxDistance)
    : Volume(1.0f), Pan(0.0f), MinDistance(minDistance), MaxDistance(maxDistance),
      Source(source), StopReceiver(nullptr), ReceiverUserValue(nullptr), Paused(true),
      Is3D(false), Looped(loop), StoppedByUser(false)
{
    if (Source)
        Source->grab();
}

CSound::~CSound()
{
    if (Source)
        Source->drop();
}

CSoundEngine* CSound::getEngine() const
{
    return Source ? Source->getEngine() : nullptr;
}

template <class T>
T CSound::readLocked(const T& field, T fallback)
{
    SSoundLock lock(getEngine());
    return lock ? field : fallback;
}

template <class T>
void CSound::writeLocked(T& field, const T& value)
{
    SSoundLock lock(getEngine());
    if (lock)
        field = value;
}

void CSound::setPaused(bool paused)
{
    CSoundEngine* engine = getEngine();
    SSoundLock lock(engine);
    if (!lock || paused == Paused)
        return;
    if (paused) {
        driverPause();
    } else {
        // Apply the current listener first, so that no sample plays at a stale volume.
        engine->tickSound(this);
        driverPlay();
    }
    Paused = paused;
}

void CSound::stop()
{
    SSoundLock lock(getEngine());
    if (!lock)
        return;
    StoppedByUser = true;
    driverStop();
}

f32 CSound::getVolume() { return readLocked(Volume, 0.0f); }
void CSound::setVolume(f32 volume) { writeLocked(Volume, volume); }
void CSound::setPan(f32 pan) { writeLocked(Pan, pan); }
f32 CSound::getPan() { return readLocked(Pan, 0.0f); }
bool CSound::isLooped() { return readLocked(Looped, false); }
void CSound::setLooped(bool looped) { writeLocked(Looped, looped); }

bool CSound::isFinished()
{
    SSoundLock lock(getEngine());
    return !lock || hasDriverStopped();
}

void CSound::setMinDistance(f32 distance) { writeLocked(MinDistance, distance); }
f32 CSound::getMinDistance() { return readLocked(MinDistance, 0.0f); }
void CSound::setMaxDistance(f32 distance) { writeLocked(MaxDistance, distance); }
f32 CSound::getMaxDistance() { return readLocked(MaxDistance, 0.0f); }
void CSound::setPosition(const vector3df& position) { writeLocked(Position, position); }
vector3df CSound::getPosition() { return readLocked(Position, vector3df()); }
void CSound::setVelocity(const vector3df& velocity) { writeLocked(Velocity, velocity); }
vector3df CSound::getVelocity() { return readLocked(Velocity, vector3df()); }

s32 CSound::getPlayLength()
{
    SSoundLock lock(getEngine());
    return lock ? Source->getPlayLength() : 0;
}

void CSound::setStopReceiver(ISoundStopReceiver* receiver, void* userValue)
{
    SSoundLock lock(getEngine());
    if (!lock)
        return;
    StopReceiver = receiver;
    ReceiverUserValue = userValue;
}

void CSound::tellStopReceiver(bool sourceRemoved)
{
    if (!StopReceiver)
        return;
    const s32 reason = sourceRemoved ? ESEC_SOUND_STOPPED_BY_SOURCE_REMOVAL
        : StoppedByUser ? ESEC_SOUND_STOPPED_BY_USER : ESEC_SOUND_FINISHED_PLAYING;
    StopReceiver->onSoundStopped(this, reason, ReceiverUserValue);
}

} // namespace wavrel
