#include "sound/CSoundEngineDirectSound8.h"

#include "sound/CSoundDirectSound8Streamed.h"

#include <objbase.h>

namespace wavrel {

CSoundEngineDirectSound8::CSoundEngineDirectSound8(IFileAccess* fileAccess, u32 options,
                                                   const c8* deviceName)
    : CSoundEngineDirectSound(fileAccess, options, deviceName,
                              SDriverKind{&CLSID_DirectSound8, &IID_IDirectSound8, "DirectSound8",
                                          &SDriverObjects::DirectSound8})
{
}

void CSoundEngineDirectSound8::run(void* argument)
{
    const bool initialised = SUCCEEDED(CoInitialize(nullptr));
    CSoundEngineDirectSound::run(argument);
    if (initialised)
        CoUninitialize();
}

ISound* CSoundEngineDirectSound8::createBufferedSound(CSampleData* sampleData,
                                                     ISoundSource* source, bool loop, bool is3D,
                                                     f32 minDistance, f32 maxDistance,
                                                     bool enableEffects)
{
    return new CSoundDirectSound8Buffered(source, getDevice(), sampleData, hasGlobalFocus(), loop,
                                          usesHardware3D(is3D), minDistance, maxDistance,
                                          enableEffects);
}

ISound* CSoundEngineDirectSound8::createStreamedSound(IPcmStream* stream, ISoundSource* source,
                                                     bool loop, bool is3D, f32 minDistance,
                                                     f32 maxDistance, bool enableEffects)
{
    return new CSoundDirectSound8Streamed(source, getDevice(), stream, hasGlobalFocus(), loop,
                                          usesHardware3D(is3D), minDistance, maxDistance,
                                          enableEffects);
}

} // namespace wavrel
