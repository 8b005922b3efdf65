// Output drivers of the Linux build. DirectSound does not exist here: its driver types
// fail the way they fail on a machine without DirectSound, so automatic choice goes on to
// the wave-out driver.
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

} // namespace wavrel
