#include "sound/CSound.h"

#include "engine/core/CAllocationOwner.h"
#include "sound/CSoundEngine.h"

#include <algorithm>
#include <cmath>

namespace wavrel {

namespace {

f32 distanceBetween(const vector3df& a, const vector3df& b)
{
    const f32 x = a.X - b.X, y = a.Y - b.Y, z = a.Z - b.Z;
    return std::sqrt(x * x + y * y + z * z);
}

// The volume at a distance: as it is up to the minimum distance, then falling linearly to 0
// at the maximum, or by the inverse law (n / (d - n)) up to the maximum; capped at 1 beyond
// the minimum. A maximum at or below the minimum leaves the factor at 1.
f32 attenuate(f32 volume, f32 distance, f32 minDistance, f32 maxDistance, bool linearRolloff)
{
    if (distance < minDistance)
        return volume;
    const f32 range = maxDistance - minDistance;
    f32 factor = 1.0f;
    if (range > 0.0f) {
        const f32 beyond = std::min(distance - minDistance, range);
        if (linearRolloff)
            factor = 1.0f - beyond / range;
        else if (beyond != 0.0f)
            factor = minDistance / beyond;
    }
    return std::min(factor * volume, 1.0f);
}

// Angle of the vector (a, -b) counter-clockwise from the positive a axis, in degrees.
f32 azimuth(f32 a, f32 b)
{
    if (b == 0.0f)
        return a < 0.0f ? 180.0f : 0.0f;
    if (a == 0.0f)
        return b < 0.0f ? 90.0f : 270.0f;
    const f32 c = b / std::sqrt(a * a + b * b);
    const f32 t = static_cast<f32>(std::atan(std::sqrt(1.0f - c * c) / c) * 57.29577951308232);
    if (a > 0.0f)
        return b > 0.0f ? t + 270.0f : t + 90.0f;
    return b < 0.0f ? 90.0f - t : 270.0f - t;
}

f32 wrapDegrees(f32 degrees)
{
    return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f);
}

// -1..1 from the listener's look direction to the sound, in the plane across the up
// vector's dominant axis: 0 ahead, 0.5 a quarter turn left, -1 behind. Comparing squares
// does not depend on the up vector's length, so it is not normalised first.
f32 panTowards(const vector3df& listener, const vector3df& look, const vector3df& up,
               const vector3df& position)
{
    const f32 x2 = up.X * up.X, y2 = up.Y * up.Y, z2 = up.Z * up.Z;
    const vector3df toSound(position.X - listener.X, position.Y - listener.Y,
                            position.Z - listener.Z);
    f32 lookAzimuth, soundAzimuth;
    if (y2 >= x2 && y2 >= z2) {
        lookAzimuth = azimuth(look.X, look.Z);
        soundAzimuth = azimuth(toSound.X, toSound.Z);
    } else if (x2 >= y2 && x2 >= z2) {
        lookAzimuth = azimuth(look.Y, look.Z);
        soundAzimuth = azimuth(toSound.Y, toSound.Z);
    } else {
        lookAzimuth = azimuth(look.X, look.Y);
        soundAzimuth = azimuth(toSound.X, toSound.Y);
    }
    const f32 difference = wrapDegrees(lookAzimuth) - wrapDegrees(soundAzimuth);
    return (std::fmod(difference + 1260.0f, 360.0f) - 180.0f) * 0.0055555557f;
}

} // namespace

CSound::SSoundLock::SSoundLock(CSoundEngine* engine)
    : Mutex(engine ? engine->getMutex() : nullptr)
{
    if (Mutex)
        Mutex->lock();
}

CSound::SSoundLock::~SSoundLock()
{
    if (Mutex)
        Mutex->unlock();
}

CSound::CSound(ISoundSource* source, bool loop, f32 minDistance, f32 maxDistance)
    : Volume(1.0f), Pan(0.0f), MinDistance(minDistance), MaxDistance(maxDistance),
      Source(source), StopReceiver(nullptr), ReceiverUserValue(nullptr), Paused(true),
      Is3D(false), Looped(loop), StoppedByUser(false), Owner(tarn::core::CAllocationOwner::current())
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

void CSound::emulate3D(f32 masterVolume, const vector3df& listenerPosition,
                       const vector3df& listenerLookDirection, const vector3df& listenerUpVector,
                       bool linearRolloff)
{
    const f32 volume = masterVolume * Volume;
    if (!Is3D) {
        applyPan(Pan);
        applyVolume(volume);
        return;
    }
    applyPan(panTowards(listenerPosition, listenerLookDirection, listenerUpVector, Position));
    applyVolume(attenuate(volume, distanceBetween(listenerPosition, Position), MinDistance,
                          MaxDistance, linearRolloff));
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
