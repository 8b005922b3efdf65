// Output drivers of the Linux build. DirectSound does not exist here: its driver types
// fail the way they fail on a machine without DirectSound, and automatic choice goes on to
// the wave-out driver.
#include "sound/wavrelDrivers.h"

#include "sound/wavrel.h"
#include "sound/wavrelLog.h"

namespace wavrel {

s32 nextSoundDriver(s32 driverType)
{
    // DirectSound 8, then DirectSound, then wave-out (mixed in software).
    switch (driverType) {
    case EOD_AUTO_DETECT:
        return EOD_DIRECT_SOUND_8;
    case EOD_DIRECT_SOUND_8:
        return EOD_DIRECT_SOUND;
    case EOD_DIRECT_SOUND:
        return EOD_WIN_MM;
    default:
        return EOD_AUTO_DETECT;
    }
}

CSoundEngine* createDirectSound8Engine(IFileAccess*, u32, const c8*)
{
    logMessage("Could not create DirectSound8 object", nullptr, ELL_INFORMATION);
    return nullptr;
}

CSoundEngine* createDirectSoundEngine(IFileAccess*, u32, const c8*)
{
    logMessage("Could not create DirectSound object", nullptr, ELL_INFORMATION);
    return nullptr;
}

} // namespace wavrel
