// Makes tracker module streams; claims names that contain ".mod", ".xm", ".s3m" or ".it"
// anywhere (so "song.it.wav" too).
#ifndef TARN_SOUND_C_MODULE_LOADER_H
#define TARN_SOUND_C_MODULE_LOADER_H

#include "sound/CModuleStream.h"
#include "sound/TStreamLoader.h"

namespace wavrel {

class CModuleLoader : public TStreamLoader<CModuleStream>
{
public:
    bool acceptsFileName(const c8* lowerCaseFileName) override
    {
        for (const c8* extension : {".mod", ".xm", ".s3m", ".it"})
            if (contains(lowerCaseFileName, extension))
                return true;
        return false;
    }
};

} // namespace wavrel

#endif // TARN_SOUND_C_MODULE_LOADER_H
