// A source over raw PCM frames; it never opens anything.
#ifndef TARN_SOUND_C_PCM_SOUND_SOURCE_H
#define TARN_SOUND_C_PCM_SOUND_SOURCE_H

#include "sound/CFileSoundSource.h"

namespace wavrel {

class CPcmSoundSource : public CFileSoundSource
{
public:
    // With copyMemory the frames are copied; otherwise they must outlive the source and
    // are never freed by it. The frame count is limited to what size bytes hold.
    CPcmSoundSource(void* data, s32 size, const c8* name, const SPcmFormat& format,
                    CSoundEngine* engine, bool copyMemory);

    void discardSampleData() override {}
    IByteReader* openFile(IFileAccess*) override { return nullptr; }
};

} // namespace wavrel

#endif // TARN_SOUND_C_PCM_SOUND_SOURCE_H
