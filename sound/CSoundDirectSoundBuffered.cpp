#include "sound/CSoundDirectSoundBuffered.h"

#include "sound/CDirectSoundRing.h"
#include "sound/CDirectSoundStream.h"
#include "sound/CSampleData.h"
#include "sound/CSourceBufferCache.h"
#include "sound/releaseCom.h"
#include "sound/wavrelLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wavrel {

namespace {

constexpr f32 SILENCE_THRESHOLD = 0.00004539993f; // e^-10

WAVEFORMATEX waveFormatOf(const SPcmFormat& format, s32 channels)
{
    WAVEFORMATEX wave{};
    wave.wFormatTag = WAVE_FORMAT_PCM;
    wave.nChannels = static_cast<WORD>(channels);
    wave.nSamplesPerSec = static_cast<DWORD>(format.SampleRate);
    wave.wBitsPerSample = format.SampleType == EST_UNSIGNED_8_BIT ? 8 : 16;
    wave.nBlockAlign = static_cast<WORD>(wave.wBitsPerSample / 8 * channels);
    wave.nAvgBytesPerSec = wave.nBlockAlign * wave.nSamplesPerSec;
    wave.cbSize = 18;
    return wave;
}

} // namespace

LONG toDirectSoundVolume(f32 volume)
{
    if (!(volume > SILENCE_THRESHOLD))
        return DSBVOLUME_MIN;
    const f64 hundredths = std::trunc(1000.0 * std::log(static_cast<f64>(volume)));
    return static_cast<LONG>(std::min(std::max(hundredths, -10000.0), 0.0));
}

CSoundDirectSoundBuffered::CSoundDirectSoundBuffered(ISoundSource* source, IDirectSound* device,
                                                     CSampleData* data, bool globalFocus,
                                                     bool loop, bool hardware3D,
                                                     f32 minDistance, f32 maxDistance)
    : CSoundDirectSoundBuffered(source, loop, minDistance, maxDistance, SBufferKind{false, false})
{
    createFilled(device, data, globalFocus, hardware3D);
}

CSoundDirectSoundBuffered::CSoundDirectSoundBuffered(ISoundSource* source, bool loop,
                                                     f32 minDistance, f32 maxDistance,
                                                     const SBufferKind& kind)
    : CSound(source, loop, minDistance, maxDistance), Kind(kind), Buffer(nullptr),
      Buffer3D(nullptr), BytesPerSecond(0), CreationFrequency(0), ReducedToMono(false),
      Cache(nullptr), Stream(nullptr)
{
}

CSoundDirectSoundBuffered::~CSoundDirectSoundBuffered()
{
    // The last sound of a source may go on the update thread while the program plays the
    // source again: the cache's count changes under the engine lock.
    SSoundLock lock(getEngine());
    releaseBuffers();
    delete Stream;
    if (Cache)
        Cache->drop();
}

void CSoundDirectSoundBuffered::createFilled(IDirectSound* device, CSampleData* data,
                                             bool globalFocus, bool hardware3D)
{
    if (!Kind.Effects && CSourceBufferCache::of(Source) && duplicateCached(device, hardware3D)) {
        Cache = CSourceBufferCache::grabFor(Source);
        return;
    }
    const SPcmFormat& format = data->getFormat();
    if (!createBuffer(device, format, format.FrameCount, globalFocus, hardware3D,
                      !Kind.Effects))
        return;
    if (!copySamples(data)) {
        logInformation("Could not lock sound buffer");
        releaseBuffers();
        return;
    }
    // Buffers with effects are never shared.
    if (Kind.Effects)
        return;
    Cache = CSourceBufferCache::grabFor(Source);
    Cache->setBuffer(Buffer3D != nullptr, Buffer);
}

void CSoundDirectSoundBuffered::createStreamed(IDirectSound* device, IPcmStream* stream,
                                               bool globalFocus, bool hardware3D)
{
    const SPcmFormat format = stream->getFormat();
    const bool created = createBuffer(device, format, format.SampleRate, globalFocus,
                                      hardware3D, false);
    Stream = new CDirectSoundStream(stream, ReducedToMono);
    // The first tick fills the whole ring.
    if (created)
        updateTick(1.0f, vector3df(), vector3df(1.0f, 1.0f, 1.0f), vector3df(0.0f, 1.0f, 0.0f),
                   false, 1.0f);
}

bool CSoundDirectSoundBuffered::duplicateCached(IDirectSound* device, bool hardware3D)
{
    IDirectSoundBuffer* cached = CSourceBufferCache::of(Source)->getBuffer(hardware3D);
    IDirectSoundBuffer* duplicate = nullptr;
    if (!cached || FAILED(device->DuplicateSoundBuffer(cached, &duplicate)) || !duplicate)
        return false;
    const bool kept = keepBuffer(duplicate, hardware3D,
                                 "Could not dublicate 3d sound buffer, now emulating using software");
    if (kept && hardware3D && !Buffer3D) {
        // Not 3D after all: a buffer of its own is made instead.
        releaseBuffers();
        return false;
    }
    WAVEFORMATEX wave{};
    if (kept && SUCCEEDED(Buffer->GetFormat(&wave, sizeof(wave), nullptr)))
        BytesPerSecond = static_cast<s32>(wave.nAvgBytesPerSec);
    return kept;
}

bool CSoundDirectSoundBuffered::createBuffer(IDirectSound* device, const SPcmFormat& format,
                                             s32 frames, bool globalFocus, bool hardware3D,
                                             bool isStatic)
{
    ReducedToMono = Kind.Version8 && hardware3D && format.ChannelCount > 1;
    const s32 channels = ReducedToMono ? 1 : format.ChannelCount;
    WAVEFORMATEX wave = waveFormatOf(format, channels);

    DSBUFFERDESC description{};
    description.dwSize = sizeof(DSBUFFERDESC);
    description.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY
        | (hardware3D ? DSBCAPS_CTRL3D : DSBCAPS_CTRLPAN);
    if (globalFocus)
        description.dwFlags |= DSBCAPS_GLOBALFOCUS;
    if (isStatic)
        description.dwFlags |= DSBCAPS_STATIC;
    if (Kind.Effects)
        description.dwFlags |= DSBCAPS_CTRLFX;
    const s64 bytes = static_cast<s64>(frames) * wave.nBlockAlign;
    description.dwBufferBytes = bytes > 0 && bytes <= 0x7FFFFFFF ? static_cast<DWORD>(bytes) : 0;
    description.lpwfxFormat = &wave;

    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(device->CreateSoundBuffer(&description, &buffer, nullptr)) || !buffer) {
        logInformation("Could not create sound buffer");
        return false;
    }
    BytesPerSecond = static_cast<s32>(wave.nAvgBytesPerSec);
    return keepBuffer(buffer, hardware3D,
                      "Could not create 3d sound buffer, now emulating using software");
}

// Takes the buffer over, as IDirectSoundBuffer8 for the DirectSound 8 sounds, with its 3D
// interface when the sound plays in hardware 3D.
bool CSoundDirectSoundBuffered::keepBuffer(IDirectSoundBuffer* buffer, bool hardware3D,
                                           const c8* failure3D)
{
    if (Kind.Version8) {
        IDirectSoundBuffer8* buffer8 = nullptr;
        const HRESULT queried = buffer->QueryInterface(IID_IDirectSoundBuffer8,
                                                       reinterpret_cast<void**>(&buffer8));
        buffer->Release();
        if (FAILED(queried) || !buffer8) {
            logInformation("Could not create sound buffer");
            return false;
        }
        // The DirectSound 8 interface extends the method table of the older one.
        buffer = reinterpret_cast<IDirectSoundBuffer*>(buffer8);
    }
    Buffer = buffer;
    if (hardware3D && FAILED(Buffer->QueryInterface(IID_IDirectSound3DBuffer,
                                                    reinterpret_cast<void**>(&Buffer3D)))) {
        Buffer3D = nullptr;
        logInformation(failure3D);
    }
    return true;
}

bool CSoundDirectSoundBuffered::copySamples(CSampleData* data)
{
    DSBCAPS caps{};
    caps.dwSize = sizeof(caps);
    void* part = nullptr;
    DWORD length = 0;
    if (FAILED(Buffer->GetCaps(&caps))
        || FAILED(Buffer->Lock(0, caps.dwBufferBytes, &part, &length, nullptr, nullptr, 0)))
        return false;
    const SPcmFormat& format = data->getFormat();
    const u8* frames = static_cast<const u8*>(data->getFrames());
    if (ReducedToMono) {
        const s32 sampleBytes = format.SampleType == EST_UNSIGNED_8_BIT ? 1 : 2;
        const s32 fullBytes = format.getBytesPerFrame();
        const s32 count = std::min(format.FrameCount, static_cast<s32>(length) / sampleBytes);
        for (s32 i = 0; i < count; ++i)
            std::memcpy(static_cast<u8*>(part) + i * sampleBytes, frames + i * fullBytes,
                        sampleBytes);
    } else {
        std::memcpy(part, frames,
                    std::min<size_t>(length, static_cast<size_t>(format.getByteSize(format.FrameCount))));
    }
    Buffer->Unlock(part, length, nullptr, 0);
    return true;
}

void CSoundDirectSoundBuffered::releaseBuffers()
{
    releaseCom(Buffer3D);
    releaseCom(Buffer);
}

DWORD CSoundDirectSoundBuffered::creationFrequency()
{
    if (CreationFrequency == 0 && Buffer)
        Buffer->GetFrequency(&CreationFrequency);
    return CreationFrequency;
}

void CSoundDirectSoundBuffered::applyVolume(f32 volume)
{
    if (Buffer)
        Buffer->SetVolume(toDirectSoundVolume(volume));
}

void CSoundDirectSoundBuffered::applyPan(f32 pan)
{
    if (Buffer)
        Buffer->SetPan(static_cast<LONG>(pan * -10000.0f));
}

void CSoundDirectSoundBuffered::updateTick(f32 masterVolume, const vector3df& listenerPosition,
                                           const vector3df& listenerLookDirection,
                                           const vector3df& listenerUpVector, bool linearRolloff,
                                           f32)
{
    if (!Buffer)
        return;
    if (Stream) {
        CDirectSoundRing ring(Buffer);
        if (Stream->refill(ring, Paused, Looped) == CDirectSoundStream::ERR_ENDED) {
            driverStop();
            return;
        }
    }
    if (!Buffer3D) {
        emulate3D(masterVolume, listenerPosition, listenerLookDirection, listenerUpVector,
                  linearRolloff);
        return;
    }
    Buffer3D->SetMinDistance(MinDistance, DS3D_IMMEDIATE);
    Buffer3D->SetMaxDistance(MaxDistance, DS3D_IMMEDIATE);
    Buffer3D->SetPosition(Position.X, Position.Y, Position.Z, DS3D_IMMEDIATE);
    Buffer3D->SetVelocity(Velocity.X, Velocity.Y, Velocity.Z, DS3D_IMMEDIATE);
    applyVolume(masterVolume * Volume);
}

void CSoundDirectSoundBuffered::driverPlay()
{
    if (!Buffer)
        return;
    // A ring always loops; the refill decides where the sound ends.
    const bool loopBuffer = Stream || Looped;
    if (FAILED(Buffer->Play(0, 0, loopBuffer ? DSBPLAY_LOOPING : 0)) && Stream)
        logInformation("Failed playing stream");
}

void CSoundDirectSoundBuffered::driverPause()
{
    if (Buffer)
        Buffer->Stop();
}

void CSoundDirectSoundBuffered::driverStop()
{
    if (Buffer)
        Buffer->Stop();
    releaseBuffers();
}

bool CSoundDirectSoundBuffered::hasDriverStopped()
{
    if (!Buffer)
        return true;
    if (Paused)
        return false;
    DWORD status = 0;
    return SUCCEEDED(Buffer->GetStatus(&status)) && !(status & DSBSTATUS_PLAYING);
}

void CSoundDirectSoundBuffered::setLooped(bool looped)
{
    SSoundLock lock(getEngine());
    if (!lock)
        return;
    Looped = looped;
    if (Buffer && !Stream && !Paused)
        Buffer->Play(0, 0, looped ? DSBPLAY_LOOPING : 0);
}

s32 CSoundDirectSoundBuffered::getPlayPosition()
{
    SSoundLock lock(getEngine());
    if (!lock || !Buffer)
        return -1;
    if (Stream)
        return Stream->getPlayPosition();
    DWORD playCursor = 0;
    if (BytesPerSecond == 0 || FAILED(Buffer->GetCurrentPosition(&playCursor, nullptr)))
        return -1;
    return static_cast<s32>(static_cast<s64>(playCursor) * 1000 / BytesPerSecond);
}

bool CSoundDirectSoundBuffered::setPlayPosition(s32 milliseconds)
{
    SSoundLock lock(getEngine());
    if (!lock || !Buffer)
        return false;
    if (Stream) {
        CDirectSoundRing ring(Buffer);
        return Stream->seek(ring, milliseconds, Looped);
    }
    const DWORD offset = static_cast<DWORD>(static_cast<f64>(milliseconds) * BytesPerSecond * 0.001);
    return SUCCEEDED(Buffer->SetCurrentPosition(offset));
}

bool CSoundDirectSoundBuffered::setPlaybackSpeed(f32 speed)
{
    SSoundLock lock(getEngine());
    if (!lock || !Buffer)
        return false;
    const DWORD frequency = static_cast<DWORD>(speed * static_cast<f32>(creationFrequency()));
    return SUCCEEDED(Buffer->SetFrequency(frequency));
}

f32 CSoundDirectSoundBuffered::getPlaybackSpeed()
{
    SSoundLock lock(getEngine());
    DWORD frequency = 0;
    if (!lock || !Buffer || creationFrequency() == 0 || FAILED(Buffer->GetFrequency(&frequency)))
        return 1.0f;
    return static_cast<f32>(frequency) / static_cast<f32>(creationFrequency());
}

} // namespace wavrel
