// A source over a block of memory that holds a whole sound file.
#ifndef TARN_SOUND_C_MEMORY_SOUND_SOURCE_H
#define TARN_SOUND_C_MEMORY_SOUND_SOURCE_H

#include "sound/CFileSoundSource.h"

namespace wavrel {

class CMemorySoundSource : public CFileSoundSource
{
public:
    // With copyMemory the block is copied; otherwise it must outlive the source.
    CMemorySoundSource(const void* data, s32 size, const c8* name, CSoundEngine* engine,
                       bool copyMemory);
    ~CMemorySoundSource() override;

    IByteReader* openFile(IFileAccess* fileAccess) override;

private:
    const u8* Data;
    s32 Size;
    bool OwnsCopy;
};

} // namespace wavrel

#endif // TARN_SOUND_C_MEMORY_SOUND_SOURCE_H
