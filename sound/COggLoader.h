// Makes Ogg Vorbis streams; claims names that contain ".ogg".
#ifndef TARN_SOUND_C_OGG_LOADER_H
#define TARN_SOUND_C_OGG_LOADER_H

#include "sound/COggStream.h"
#include "sound/TStreamLoader.h"

namespace wavrel {

class COggLoader : public TStreamLoader<COggStream>
{
public:
    bool acceptsFileName(const c8* lowerCaseFileName) override
    {
        return contains(lowerCaseFileName, ".ogg");
    }
};

} // namespace wavrel

#endif // TARN_SOUND_C_OGG_LOADER_H
