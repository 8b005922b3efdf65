// The null output driver: no device, no sound. Sources are still found, added, opened and
// decoded, so missing or broken files are reported, but every play returns null.
#ifndef TARN_SOUND_C_SOUND_ENGINE_NULL_H
#define TARN_SOUND_C_SOUND_ENGINE_NULL_H

#include "sound/CSoundEngine.h"

namespace wavrel {

class CSoundEngineNull : public CSoundEngine
{
public:
    CSoundEngineNull(IFileAccess* fileAccess, u32 options);

    const c8* getDriverName() override { return "NULL"; }
};

} // namespace wavrel

#endif // TARN_SOUND_C_SOUND_ENGINE_NULL_H
