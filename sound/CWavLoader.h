// Makes RIFF WAVE streams; claims names that contain ".wav".
#ifndef TARN_SOUND_C_WAV_LOADER_H
#define TARN_SOUND_C_WAV_LOADER_H

#include "sound/CWavStream.h"
#include "sound/TStreamLoader.h"

namespace wavrel {

class CWavLoader : public TStreamLoader<CWavStream>
{
public:
    bool acceptsFileName(const c8* lowerCaseFileName) override
    {
        return contains(lowerCaseFileName, ".wav");
    }
};

} // namespace wavrel

#endif // TARN_SOUND_C_WAV_LOADER_H
