// A DirectSound buffer as the ring of a streamed sound.
#ifndef TARN_SOUND_C_DIRECT_SOUND_RING_H
#define TARN_SOUND_C_DIRECT_SOUND_RING_H

#include "sound/IStreamRing.h"

#include <windows.h>
#include <dsound.h>

namespace wavrel {

class CDirectSoundRing : public IStreamRing
{
public:
    explicit CDirectSoundRing(IDirectSoundBuffer* buffer) : Buffer(buffer) {}

    bool getPlayCursor(u32& bytes) override
    {
        DWORD play = 0;
        if (FAILED(Buffer->GetCurrentPosition(&play, nullptr)))
            return false;
        bytes = play;
        return true;
    }

    bool lock(u32 offset, u32 bytes, void*& first, u32& firstBytes, void*& second,
              u32& secondBytes) override
    {
        DWORD firstLength = 0, secondLength = 0;
        const HRESULT locked = Buffer->Lock(offset, bytes, &first, &firstLength, &second,
                                            &secondLength, 0);
        firstBytes = firstLength;
        secondBytes = secondLength;
        return SUCCEEDED(locked);
    }

    bool unlock(void* first, u32 firstBytes, void* second, u32 secondBytes) override
    {
        return SUCCEEDED(Buffer->Unlock(first, firstBytes, second, secondBytes));
    }

    bool rewind() override { return SUCCEEDED(Buffer->SetCurrentPosition(0)); }

private:
    IDirectSoundBuffer* Buffer;
};

} // namespace wavrel

#endif // TARN_SOUND_C_DIRECT_SOUND_RING_H
