#include "sound/CPcmSoundSource.h"

#include "sound/CSampleData.h"

namespace wavrel {

namespace {

// The format with its frame count limited to the frames present in size bytes, so that no
// sound reads past the caller's block.
SPcmFormat limitToBytes(SPcmFormat format, s32 size)
{
    const s32 bytesPerFrame = format.getBytesPerFrame();
    const s32 framesPresent = bytesPerFrame > 0 ? size / bytesPerFrame : 0;
    if (format.FrameCount > framesPresent || format.FrameCount < 0)
        format.FrameCount = framesPresent;
    return format;
}

} // namespace

CPcmSoundSource::CPcmSoundSource(void* data, s32 size, const c8* name, const SPcmFormat& format,
                                 CSoundEngine* engine, bool copyMemory)
    : CFileSoundSource(name, ESM_NO_STREAMING, engine)
{
    Format = limitToBytes(format, size);
    SampleData = copyMemory ? new CSampleData(Format, data, size) : new CSampleData(Format, data);
}

} // namespace wavrel
