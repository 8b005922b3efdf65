// A streamed sound of the DirectSound driver: a ring of one second that every update
// refills from the stream.
#ifndef TARN_SOUND_C_SOUND_DIRECT_SOUND_STREAMED_H
#define TARN_SOUND_C_SOUND_DIRECT_SOUND_STREAMED_H

#include "sound/CSoundDirectSoundBuffered.h"

namespace wavrel {

class CSoundDirectSoundStreamed : public CSoundDirectSoundBuffered
{
public:
    // Grabs the stream.
    CSoundDirectSoundStreamed(ISoundSource* source, IDirectSound* device, IPcmStream* stream,
                              bool globalFocus, bool loop, bool hardware3D, f32 minDistance,
                              f32 maxDistance);
};

} // namespace wavrel

#endif // TARN_SOUND_C_SOUND_DIRECT_SOUND_STREAMED_H
