// A sound of the DirectSound driver: a secondary buffer that holds all the source's
// samples (later sounds of the source duplicate it), or, in the streamed classes that
// derive from it, a ring of one second refilled from a stream on every update. 3D sounds
// get a hardware 3D buffer with USE_3D_BUFFERS, else the software emulation.
#ifndef TARN_SOUND_C_SOUND_DIRECT_SOUND_BUFFERED_H
#define TARN_SOUND_C_SOUND_DIRECT_SOUND_BUFFERED_H

#include "sound/CSound.h"
#include "sound/SPcmFormat.h"

#include <windows.h>
#include <dsound.h>

namespace wavrel {

class CDirectSoundStream;
class CSampleData;
class CSourceBufferCache;
class IPcmStream;

// Linear volume to hundredths of a decibel: 0 for 1, -693 for 0.5, -10000 (silence) at
// and below e^-10.
LONG toDirectSoundVolume(f32 volume);

class CSoundDirectSoundBuffered : public CSound
{
public:
    // Duplicates the source's cached buffer, or creates and fills a new one (logged when
    // that fails: the sound then has no buffer and counts as stopped).
    CSoundDirectSoundBuffered(ISoundSource* source, IDirectSound* device, CSampleData* data,
                              bool globalFocus, bool loop, bool hardware3D, f32 minDistance,
                              f32 maxDistance);
    ~CSoundDirectSoundBuffered() override;

    void applyVolume(f32 volume) override;
    void applyPan(f32 pan) override;
    void updateTick(f32 masterVolume, const vector3df& listenerPosition,
                    const vector3df& listenerLookDirection, const vector3df& listenerUpVector,
                    bool linearRolloff, f32 rolloffFactor) override;
    void driverPlay() override;
    void driverPause() override;
    void driverStop() override;
    bool hasDriverStopped() override;
    void setLooped(bool looped) override;
    s32 getPlayPosition() override;
    bool setPlayPosition(s32 milliseconds) override;
    bool setPlaybackSpeed(f32 speed) override;
    f32 getPlaybackSpeed() override;

    IDirectSoundBuffer* getBuffer() const { return Buffer; }
    IDirectSound3DBuffer* get3DBuffer() const { return Buffer3D; }

protected:
    // What the DirectSound 8 sounds do differently.
    struct SBufferKind
    {
        bool Version8;      // keeps the buffer's IDirectSoundBuffer8 interface
        bool Effects;       // DSBCAPS_CTRLFX, never shared
    };

    // Creates no buffer yet.
    CSoundDirectSoundBuffered(ISoundSource* source, bool loop, f32 minDistance,
                              f32 maxDistance, const SBufferKind& kind);

    // Buffered construction: the cached buffer duplicated, or a new one filled.
    void createFilled(IDirectSound* device, CSampleData* data, bool globalFocus,
                      bool hardware3D);
    // Streamed construction: a ring of one second, filled at once.
    void createStreamed(IDirectSound* device, IPcmStream* stream, bool globalFocus,
                        bool hardware3D);

    SBufferKind Kind;
    IDirectSoundBuffer* Buffer;

private:
    bool duplicateCached(IDirectSound* device, bool hardware3D);
    bool createBuffer(IDirectSound* device, const SPcmFormat& format, s32 frames,
                      bool globalFocus, bool hardware3D, bool isStatic);
    bool keepBuffer(IDirectSoundBuffer* buffer, bool hardware3D, const c8* failure3D);
    bool copySamples(CSampleData* data);
    void releaseBuffers();
    DWORD creationFrequency();

    IDirectSound3DBuffer* Buffer3D;
    s32 BytesPerSecond;
    DWORD CreationFrequency; // 0 until first read
    bool ReducedToMono;
    CSourceBufferCache* Cache; // null unless the sound holds a count
    CDirectSoundStream* Stream; // streamed sounds only
};

} // namespace wavrel

#endif // TARN_SOUND_C_SOUND_DIRECT_SOUND_BUFFERED_H
