#include "sound/wavrel.h"

#include "engine/core/CAllocationOwner.h"
#include "sound/CFileAccess.h"
#include "sound/CSoundEngineNull.h"
#include "sound/CSoundEngineWinMM.h"
#include "sound/CStdioFileReader.h"
#include "sound/wavrelDrivers.h"
#include "sound/wavrelLog.h"

#include <cstring>
#include <string>

namespace wavrel {

namespace {

void warnOnVersionMismatch(const c8* libraryVersion)
{
    if (libraryVersion && std::strcmp(libraryVersion, WAVREL_SDK_VERSION) == 0)
        return;
    // Straight to the output: no engine (and so no logger) may exist yet.
    const std::string warning = std::string("Warning: The library version of Wavrel (")
        + WAVREL_SDK_VERSION
        + ") does not match the version the application was compiled with ("
        + (libraryVersion ? libraryVersion : "") + "). This may cause problems.";
    writeLogOutput(warning.c_str(), true);
}

CSoundEngine* constructDriver(s32 driverType, u32 options, const c8* deviceName,
                              IFileAccess* fileAccess)
{
    switch (driverType) {
    case EOD_AUTO_DETECT:
    case EOD_DIRECT_SOUND:
        return createDirectSoundEngine(fileAccess, options, deviceName);
    case EOD_DIRECT_SOUND_8:
        return createDirectSound8Engine(fileAccess, options, deviceName);
    case EOD_WIN_MM:
        return new CSoundEngineWinMM(fileAccess, options);
    case EOD_ALSA:
        logMessage("ALSA is not supported on this system.", nullptr, ELL_INFORMATION);
        return nullptr;
    case EOD_CORE_AUDIO:
        logMessage("CoreAudio is not supported on this system.", nullptr, ELL_INFORMATION);
        return nullptr;
    case EOD_NULL:
        return new CSoundEngineNull(fileAccess, options);
    default:
        return nullptr;
    }
}

bool isPlatformDriver(s32 driverType)
{
    return driverType >= EOD_AUTO_DETECT && driverType <= EOD_WIN_MM;
}

} // namespace

ISoundEngine* createSoundDriverEngine(s32 driverType, u32 options, const c8* deviceName,
                                      IFileAccess* fileAccess)
{
    const bool ownFileAccess = fileAccess == nullptr;
    if (ownFileAccess)
        fileAccess = new CFileAccess();

    CSoundEngine* engine = constructDriver(driverType, options, deviceName, fileAccess);
    // The update thread starts only once the driver object is complete.
    if (engine && engine->isDriverInitialised())
        engine->startUpdateThread();

    if (ownFileAccess)
        fileAccess->drop();
    // A platform driver that could not open its device has logged why already.
    if (!engine && !isPlatformDriver(driverType))
        logMessage("Invalid sound driver specified.", nullptr, ELL_WARNING);
    return engine;
}

ISoundEngine* createSoundEngine(s32 driverType, u32 options, const c8* deviceName,
                                const c8* libraryVersion)
{
    warnOnVersionMismatch(libraryVersion);

    const bool automatic = driverType == EOD_AUTO_DETECT;
    s32 driver = automatic ? nextSoundDriver(EOD_AUTO_DETECT) : driverType;
    while (driver != EOD_AUTO_DETECT) {
        ISoundEngine* engine = createSoundDriverEngine(driver, options, deviceName, nullptr);
        if (engine && engine->isDriverInitialised()) {
            engine->setListener(vector3df(0.0f, 0.0f, 0.0f), vector3df(1.0f, 1.0f, 0.0f),
                                vector3df(0.0f, 0.0f, 0.0f), vector3df(0.0f, 1.0f, 0.0f));
            return engine;
        }
        if (engine)
            engine->drop();
        if (!automatic)
            return nullptr;
        driver = nextSoundDriver(driver);
    }
    return nullptr;
}

bool hasRoomForSoundFile()
{
    return CStdioFileReader::hasRoomForAnotherFile();
}

bool maySoundStart(u32 owner)
{
    return tarn::core::CAllocationOwner::hasRoom(owner, 0) && hasRoomForSoundFile();
}

} // namespace wavrel
