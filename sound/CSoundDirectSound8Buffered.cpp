#include "sound/CSoundDirectSound8Buffered.h"

namespace wavrel {

CSoundDirectSound8Buffered::CSoundDirectSound8Buffered(ISoundSource* source, IDirectSound* device,
                                                       CSampleData* data, bool globalFocus,
                                                       bool loop, bool hardware3D,
                                                       f32 minDistance, f32 maxDistance,
                                                       bool enableEffects)
    : CSoundDirectSound8Buffered(source, loop, minDistance, maxDistance, enableEffects)
{
    createFilled(device, data, globalFocus, hardware3D);
}

CSoundDirectSound8Buffered::CSoundDirectSound8Buffered(ISoundSource* source, bool loop,
                                                       f32 minDistance, f32 maxDistance,
                                                       bool enableEffects)
    : CSoundDirectSoundBuffered(source, loop, minDistance, maxDistance,
                                SBufferKind{true, enableEffects})
{
}

} // namespace wavrel
