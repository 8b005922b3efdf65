// The entry point of the Wavrel sound library.
#ifndef TARN_SOUND_WAVREL_H
#define TARN_SOUND_WAVREL_H

#include "sound/ISoundEngine.h"

namespace wavrel {

enum E_OUTPUT_DRIVER_KIND
{
    EOD_AUTO_DETECT = 0,
    EOD_DIRECT_SOUND_8 = 1,
    EOD_DIRECT_SOUND = 2,
    EOD_WIN_MM = 3,
    EOD_ALSA = 4,
    EOD_CORE_AUDIO = 5,
    EOD_NULL = 6
};

// Creates an engine with the given driver (EOD_AUTO_DETECT tries the drivers in the order
// of nextSoundDriver), option bits (E_ENGINE_OPTION_FLAGS) and device name (null for the
// default device). Pass WAVREL_SDK_VERSION as the version; a different text is warned
// about. Returns null when no driver could be started; the caller owns the reference.
ISoundEngine* createSoundEngine(s32 driverType, u32 options, const c8* deviceName,
                                const c8* libraryVersion);

// Creates the engine object of one driver type, without the factory's checks. The result
// may be a driver whose device did not open (see isDriverInitialised). Without a file
// access object the default one is used.
ISoundEngine* createSoundDriverEngine(s32 driverType, u32 options, const c8* deviceName,
                                      IFileAccess* fileAccess);

// The driver automatic choice tries after the given one; EOD_AUTO_DETECT at the end.
s32 nextSoundDriver(s32 driverType);

// Whether a sound could open its file now: the sounds of the process hold at most a quarter
// of the files it may have open (as its limit stood when the last engine was made), and at
// most 256. A sound whose file the bound refuses does not start.
bool hasRoomForSoundFile();

// Whether a sound started now for the owner (tarn::core::CAllocationOwner) would start as
// far as its owner's room and the sound files' bound go.
bool maySoundStart(u32 owner);

} // namespace wavrel

#endif // TARN_SOUND_WAVREL_H
