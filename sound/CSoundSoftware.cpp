#include "sound/CSoundSoftware.h"

#include "engine/core/CAllocationOwner.h"
#include "sound/ISampleProvider.h"
#include "sound/ISoundSource.h"

#include <algorithm>
#include <cmath>

namespace wavrel {

namespace {

constexpr f32 MIN_SPEED = 0.01f;
constexpr f32 MAX_SPEED = 5.0f;
// Gains this close to 1 leave the samples untouched.
constexpr f32 UNITY_TOLERANCE = 0.000001f;

// Truncates toward zero; values out of range (and NaN) give the lowest value.
s32 truncateToS32(f64 value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return -2147483647 - 1;
    return static_cast<s32>(value);
}

// Source time advanced by frames at a speed; a sound that plays for many hours stays at
// the largest count instead of overflowing.
s32 advancedCounter(s32 counter, s32 frames, f32 speed)
{
    const s64 sum = static_cast<s64>(counter) + truncateToS32(frames * static_cast<f64>(speed));
    return static_cast<s32>(std::min<s64>(sum, 0x7FFFFFFF));
}

// The sample loops go in steps of a fixed number of samples, which the compiler turns into
// vector instructions, and end with the samples left over.
constexpr s32 STEP_SAMPLES = 16;

void addFrames(s32* sums, const s16* frames, s32 count)
{
    const s32 samples = count * 2;
    s32 i = 0;
    for (; i + STEP_SAMPLES <= samples; i += STEP_SAMPLES)
        for (s32 k = 0; k < STEP_SAMPLES; ++k)
            sums[i + k] += frames[i + k];
    for (; i < samples; ++i)
        sums[i] += frames[i];
}

// The sample scaled, limited to the 16-bit range and truncated toward zero.
s32 scaledSample(s16 sample, f32 gain)
{
    f32 value = sample * gain;
    value = value < -32768.0f ? -32768.0f : value;
    value = value > 32767.0f ? 32767.0f : value;
    return static_cast<s32>(value);
}

// Each sample is scaled before it is added, as if the sound had been rendered at its gains
// first. The gains are not NaN.
void addScaledFrames(s32* sums, const s16* frames, s32 count, f32 left, f32 right)
{
    f32 gains[STEP_SAMPLES];
    for (s32 k = 0; k < STEP_SAMPLES; ++k)
        gains[k] = k % 2 ? right : left;
    const s32 samples = count * 2;
    s32 i = 0;
    for (; i + STEP_SAMPLES <= samples; i += STEP_SAMPLES)
        for (s32 k = 0; k < STEP_SAMPLES; ++k)
            sums[i + k] += scaledSample(frames[i + k], gains[k]);
    for (; i < samples; ++i)
        sums[i] += scaledSample(frames[i], gains[i % 2]);
}

} // namespace

CSoundSoftware::CSoundSoftware(ISoundSource* source, bool loop, f32 minDistance,
                               f32 maxDistance, ISampleProvider* provider, s32 outputRate)
    : CSound(source, loop, minDistance, maxDistance), AppliedVolume(1.0f), AppliedPan(0.0f),
      PlaybackSpeed(1.0f), PositionCounter(0), OutputRate(outputRate), Provider(provider)
{
}

CSoundSoftware::~CSoundSoftware()
{
    if (Provider)
        Provider->drop();
}

s32 CSoundSoftware::getPlayPosition()
{
    SSoundLock lock(getEngine());
    if (!lock || !Provider || OutputRate <= 0)
        return -1;
    return static_cast<s32>(static_cast<s64>(PositionCounter) * 1000 / OutputRate);
}

bool CSoundSoftware::setPlayPosition(s32 milliseconds)
{
    SSoundLock lock(getEngine());
    if (!lock || !Provider)
        return false;
    const SPcmFormat format = Source->getFormat();
    if (format.FrameCount <= 0 || format.SampleRate <= 0)
        return false;
    const s32 frame = std::min(
        truncateToS32(static_cast<f64>(format.SampleRate) * milliseconds * 0.001), format.FrameCount);
    if (!Provider->setPosition(frame))
        return false;
    PositionCounter = static_cast<s32>(static_cast<s64>(frame) * OutputRate / format.SampleRate);
    return true;
}

bool CSoundSoftware::setPlaybackSpeed(f32 speed)
{
    SSoundLock lock(getEngine());
    if (!lock || !Provider)
        return false;
    PlaybackSpeed = std::min(std::max(speed, MIN_SPEED), MAX_SPEED);
    return true;
}

f32 CSoundSoftware::getPlaybackSpeed()
{
    SSoundLock lock(getEngine());
    return lock ? PlaybackSpeed : 1.0f;
}

void CSoundSoftware::updateTick(f32 masterVolume, const vector3df& listenerPosition,
                                const vector3df& listenerLookDirection,
                                const vector3df& listenerUpVector, bool linearRolloff, f32)
{
    if (Provider)
        emulate3D(masterVolume, listenerPosition, listenerLookDirection, listenerUpVector,
                  linearRolloff);
}

void CSoundSoftware::driverStop()
{
    if (Provider) {
        Provider->drop();
        Provider = nullptr;
    }
    PositionCounter = 0;
}

void CSoundSoftware::mixFrames(s32* sums, s16* scratch, s32 count)
{
    // What decoding allocates counts for whoever started the sound; for a sound of no one's it
    // counts as the thread's allocations do.
    using tarn::core::CAllocationOwner;
    const CAllocationOwner allocating(getOwner() ? getOwner() : CAllocationOwner::current());
    const s32 rendered = Provider ? readLooping(scratch, count) : 0;
    if (rendered < count)
        driverStop();
    if (AppliedVolume == 0.0f || rendered <= 0)
        return;

    // Panning turns one side down, ten times as fast as the pan grows: from 0.1 on that
    // side is silent.
    f32 left = 1.0f, right = 1.0f;
    if (AppliedPan > 0.0f)
        right = std::min(std::max(1.0f - 10.0f * AppliedPan, 0.0f), 1.0f);
    else if (AppliedPan < 0.0f)
        left = std::min(std::max(1.0f + 10.0f * AppliedPan, 0.0f), 1.0f);
    left *= AppliedVolume;
    right *= AppliedVolume;
    if (std::fabs(left - 1.0f) <= UNITY_TOLERANCE && std::fabs(right - 1.0f) <= UNITY_TOLERANCE)
        addFrames(sums, scratch, rendered);
    else if (left == left && right == right)
        addScaledFrames(sums, scratch, rendered, left, right);
}

s32 CSoundSoftware::readLooping(s16* frames, s32 count)
{
    s32 rendered = std::max(Provider->readFrames(frames, count, PlaybackSpeed), 0);
    PositionCounter = advancedCounter(PositionCounter, rendered, PlaybackSpeed);
    // A source shorter than the rest of the block is started over as often as it takes;
    // one that delivers nothing after a rewind (or cannot rewind) ends instead.
    while (rendered < count && Looped && Provider->setPosition(0)) {
        const s32 pass = Provider->readFrames(frames + rendered * 2, count - rendered,
                                              PlaybackSpeed);
        if (pass <= 0)
            break;
        rendered += pass;
        PositionCounter = truncateToS32(pass * static_cast<f64>(PlaybackSpeed));
    }
    return rendered;
}

} // namespace wavrel
