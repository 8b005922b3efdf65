// The DirectSound buffers of one source that its later sounds duplicate instead of copying
// the samples again: the first 2D and the first 3D buffer. The sounds holding a count keep
// it; the last one releases the buffers and clears the source's pointer. Used under the
// engine lock only.
#ifndef TARN_SOUND_C_SOURCE_BUFFER_CACHE_H
#define TARN_SOUND_C_SOURCE_BUFFER_CACHE_H

#include "sound/ISoundSource.h"

#include <dsound.h>

namespace wavrel {

class CSourceBufferCache
{
public:
    // The cache of the source, or null.
    static CSourceBufferCache* of(ISoundSource* source)
    {
        return static_cast<CSourceBufferCache*>(source->getDeviceBufferCache());
    }

    // The source's cache with one more count; made (with count 1) when it has none.
    static CSourceBufferCache* grabFor(ISoundSource* source)
    {
        CSourceBufferCache* cache = of(source);
        if (cache) {
            ++cache->Count;
            return cache;
        }
        cache = new CSourceBufferCache(source);
        source->setDeviceBufferCache(cache);
        return cache;
    }

    void drop()
    {
        if (--Count > 0)
            return;
        Source->setDeviceBufferCache(nullptr);
        delete this;
    }

    IDirectSoundBuffer* getBuffer(bool is3D) const { return is3D ? Buffer3D : Buffer2D; }

    // Keeps the buffer (with a reference of its own) in place of one of the same kind.
    void setBuffer(bool is3D, IDirectSoundBuffer* buffer)
    {
        IDirectSoundBuffer*& slot = is3D ? Buffer3D : Buffer2D;
        buffer->AddRef();
        if (slot)
            slot->Release();
        slot = buffer;
    }

private:
    explicit CSourceBufferCache(ISoundSource* source)
        : Source(source), Buffer2D(nullptr), Buffer3D(nullptr), Count(1)
    {
    }

    ~CSourceBufferCache()
    {
        if (Buffer2D)
            Buffer2D->Release();
        if (Buffer3D)
            Buffer3D->Release();
    }

    ISoundSource* Source;
    IDirectSoundBuffer* Buffer2D;
    IDirectSoundBuffer* Buffer3D;
    s32 Count;
};

} // namespace wavrel

#endif // TARN_SOUND_C_SOURCE_BUFFER_CACHE_H
