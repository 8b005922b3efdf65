// Output drivers of the Linux build. DirectSound does not exist here: its driver types
// fail the way they fail on a machine without DirectSound. The wave-out driver has no
// device on this platform yet.
#include "sound/wavrelDrivers.h"

#include "sound/wavrelLog.h"

namespace wavrel {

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

CSoundEngine* createWinMMEngine(IFileAccess*, u32)
{
    logMessage("Could not start up winMM device", "No device driver is present.",
               ELL_INFORMATION);
    return nullptr;
}

} // namespace wavrel
