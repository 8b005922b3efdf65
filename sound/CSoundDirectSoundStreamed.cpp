#include "sound/CSoundDirectSoundStreamed.h"

namespace wavrel {

CSoundDirectSoundStreamed::CSoundDirectSoundStreamed(ISoundSource* source, IDirectSound* device,
                                                     IPcmStream* stream, bool globalFocus,
                                                     bool loop, bool hardware3D,
                                                     f32 minDistance, f32 maxDistance)
    : CSoundDirectSoundBuffered(source, loop, minDistance, maxDistance, SBufferKind{false, false})
{
    createStreamed(device, stream, globalFocus, hardware3D);
}

} // namespace wavrel
