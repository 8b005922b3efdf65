#include "sound/CSoundEngineNull.h"

#include "sound/wavrelLog.h"

namespace wavrel {

CSoundEngineNull::CSoundEngineNull(IFileAccess* fileAccess, u32 options)
    : CSoundEngine(fileAccess, options)
{
    logMessage("Using NULL driver", nullptr, ELL_INFORMATION);
}

} // namespace wavrel
