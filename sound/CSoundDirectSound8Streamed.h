// A streamed sound of the DirectSound 8 driver.
#ifndef TARN_SOUND_C_SOUND_DIRECT_SOUND_8_STREAMED_H
#define TARN_SOUND_C_SOUND_DIRECT_SOUND_8_STREAMED_H

#include "sound/CSoundDirectSound8Buffered.h"

namespace wavrel {

class CSoundDirectSound8Streamed : public CSoundDirectSound8Buffered
{
public:
    // Grabs the stream.
    CSoundDirectSound8Streamed(ISoundSource* source, IDirectSound* device, IPcmStream* stream,
                               bool globalFocus, bool loop, bool hardware3D, f32 minDistance,
                               f32 maxDistance, bool enableEffects);
};

} // namespace wavrel

#endif // TARN_SOUND_C_SOUND_DIRECT_SOUND_8_STREAMED_H
