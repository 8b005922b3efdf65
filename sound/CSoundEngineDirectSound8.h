// The DirectSound 8 output driver (driver type 1, the one automatic choice takes): the
// DirectSound driver over the DirectSound 8 device, whose update thread runs in its own
// COM apartment.
#ifndef TARN_SOUND_C_SOUND_ENGINE_DIRECT_SOUND_8_H
#define TARN_SOUND_C_SOUND_ENGINE_DIRECT_SOUND_8_H

#include "sound/CSoundEngineDirectSound.h"

namespace wavrel {

class CSoundEngineDirectSound8 : public CSoundEngineDirectSound
{
public:
    CSoundEngineDirectSound8(IFileAccess* fileAccess, u32 options, const c8* deviceName);

    const c8* getDriverName() override { return "DirectSound8"; }
    void run(void* argument) override;
    ISound* createBufferedSound(CSampleData* sampleData, ISoundSource* source, bool loop,
                                bool is3D, f32 minDistance, f32 maxDistance,
                                bool enableEffects) override;
    ISound* createStreamedSound(IPcmStream* stream, ISoundSource* source, bool loop, bool is3D,
                                f32 minDistance, f32 maxDistance, bool enableEffects) override;
};

} // namespace wavrel

#endif // TARN_SOUND_C_SOUND_ENGINE_DIRECT_SOUND_8_H
