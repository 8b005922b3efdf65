// Output drivers of the Windows build: DirectSound 8 and DirectSound. Automatic choice
// takes DirectSound 8 alone.
#include "sound/wavrelDrivers.h"

#include "sound/CSoundEngineDirectSound8.h"
#include "sound/wavrel.h"

namespace wavrel {

s32 nextSoundDriver(s32 driverType)
{
    switch (driverType) {
    case EOD_AUTO_DETECT:
        return EOD_DIRECT_SOUND_8;
    case EOD_DIRECT_SOUND:
        return EOD_WIN_MM;
    default:
        return EOD_AUTO_DETECT;
    }
}

CSoundEngine* createDirectSound8Engine(IFileAccess* fileAccess, u32 options, const c8* deviceName)
{
    return new CSoundEngineDirectSound8(fileAccess, options, deviceName);
}

CSoundEngine* createDirectSoundEngine(IFileAccess* fileAccess, u32 options, const c8* deviceName)
{
    return new CSoundEngineDirectSound(fileAccess, options, deviceName);
}

} // namespace wavrel
