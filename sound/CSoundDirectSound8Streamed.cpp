#include "sound/CSoundDirectSound8Streamed.h"

namespace wavrel {

CSoundDirectSound8Streamed::CSoundDirectSound8Streamed(ISoundSource* source, IDirectSound* device,
                                                       IPcmStream* stream, bool globalFocus,
                                                       bool loop, bool hardware3D,
                                                       f32 minDistance, f32 maxDistance,
                                                       bool enableEffects)
    : CSoundDirectSound8Buffered(source, loop, minDistance, maxDistance, enableEffects)
{
    createStreamed(device, stream, globalFocus, hardware3D);
}

} // namespace wavrel
