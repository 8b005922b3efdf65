#include "sound/CSoundEngineDirectSound8.h"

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

} // namespace wavrel
