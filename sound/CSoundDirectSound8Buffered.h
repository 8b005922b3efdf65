// A buffered sound of the DirectSound 8 driver: its buffer is an IDirectSoundBuffer8, and
// a hardware 3D sound of several channels keeps only the first one (3D buffers are mono).
#ifndef TARN_SOUND_C_SOUND_DIRECT_SOUND_8_BUFFERED_H
#define TARN_SOUND_C_SOUND_DIRECT_SOUND_8_BUFFERED_H

#include "sound/CSoundDirectSoundBuffered.h"

namespace wavrel {

class CSoundDirectSound8Buffered : public CSoundDirectSoundBuffered
{
public:
    CSoundDirectSound8Buffered(ISoundSource* source, IDirectSound* device, CSampleData* data,
                               bool globalFocus, bool loop, bool hardware3D, f32 minDistance,
                               f32 maxDistance, bool enableEffects);

protected:
    // Creates no buffer yet.
    CSoundDirectSound8Buffered(ISoundSource* source, bool loop, f32 minDistance,
                               f32 maxDistance, bool enableEffects);
};

} // namespace wavrel

#endif // TARN_SOUND_C_SOUND_DIRECT_SOUND_8_BUFFERED_H
