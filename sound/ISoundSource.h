// A named description of something playable, and the defaults of its sounds.
#ifndef TARN_SOUND_I_SOUND_SOURCE_H
#define TARN_SOUND_I_SOUND_SOURCE_H

#include "sound/IFileAccess.h"
#include "sound/ISound.h"
#include "sound/SPcmFormat.h"

namespace wavrel {

class CSoundEngine;

enum E_SOURCE_STREAMING
{
    ESM_AUTOMATIC = 0,
    ESM_STREAMING = 1,
    ESM_NO_STREAMING = 2
};

class ISoundSource : public ISharedObject
{
public:
    virtual const c8* getName() = 0;
    virtual void setStreamMode(s32 mode) = 0;
    virtual s32 getStreamMode() = 0;
    // Milliseconds; -1 when the length is unknown.
    virtual s32 getPlayLength() = 0;
    virtual SPcmFormat getFormat() = 0;
    virtual bool isSeekable() = 0;
    virtual void setDefaultVolume(f32 volume) = 0;
    virtual f32 getDefaultVolume() = 0;
    virtual void setDefaultMinDistance(f32 distance) = 0;
    virtual f32 getDefaultMinDistance() = 0;
    virtual void setDefaultMaxDistance(f32 distance) = 0;
    virtual f32 getDefaultMaxDistance() = 0;
    virtual void discardSampleData() = 0;
    virtual void setForcedStreamingThreshold(s32 bytes) = 0;
    virtual s32 getForcedStreamingThreshold() = 0;
    virtual void* getSampleData() = 0;
    virtual void prepareSampleData(IFileAccess* fileAccess) = 0;
    // A new paused sound owned by the caller, or null.
    virtual ISound* createSound(IFileAccess* fileAccess, bool loop, bool is3D,
                                bool enableEffects, f32 minDistance, f32 maxDistance) = 0;
    virtual IByteReader* openFile(IFileAccess* fileAccess) = 0;

    // The engine the source belongs to; null once the engine has let it go.
    virtual CSoundEngine* getEngine() = 0;

    // Device buffers that a driver shares between the sounds of this source; null when
    // there are none. Changed under the engine lock.
    virtual void* getDeviceBufferCache() = 0;
    virtual void setDeviceBufferCache(void* cache) = 0;
};

} // namespace wavrel

#endif // TARN_SOUND_I_SOUND_SOURCE_H
