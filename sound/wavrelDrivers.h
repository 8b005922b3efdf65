// The output drivers that live on one platform only. Each platform provides all of these
// functions; a driver the platform cannot open logs the failure a missing device gives and
// returns null. (The wave-out driver is the same everywhere: its device layer,
// wavrelWaveOut.h, is what differs.)
#ifndef TARN_SOUND_WAVREL_DRIVERS_H
#define TARN_SOUND_WAVREL_DRIVERS_H

#include "sound/CSoundEngine.h"

namespace wavrel {

CSoundEngine* createDirectSound8Engine(IFileAccess* fileAccess, u32 options, const c8* deviceName);
CSoundEngine* createDirectSoundEngine(IFileAccess* fileAccess, u32 options, const c8* deviceName);

} // namespace wavrel

#endif // TARN_SOUND_WAVREL_DRIVERS_H
