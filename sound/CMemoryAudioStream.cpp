#include "sound/CMemoryAudioStream.h"

#include "sound/CSampleData.h"

#include <cstring>

namespace wavrel {

CMemoryAudioStream::CMemoryAudioStream(CSampleData* sampleData)
    : SampleData(sampleData), Offset(0)
{
    SampleData->grab();
}

CMemoryAudioStream::~CMemoryAudioStream()
{
    SampleData->drop();
}

SPcmFormat CMemoryAudioStream::getFormat()
{
    return SampleData->getFormat();
}

bool CMemoryAudioStream::setPosition(s32 frame)
{
    const SPcmFormat& format = SampleData->getFormat();
    if (frame < 0 || frame > format.FrameCount)
        return false;
    Offset = format.getByteSize(frame);
    return true;
}

s32 CMemoryAudioStream::readFrames(void* buffer, s32 frames)
{
    const SPcmFormat& format = SampleData->getFormat();
    const s32 frameSize = format.getBytesPerFrame();
    if (frames <= 0 || frameSize <= 0 || !SampleData->getFrames())
        return 0;
    const s64 left = format.getByteSize(format.FrameCount) - Offset;
    const s64 wanted = format.getByteSize(frames);
    const s64 bytes = wanted < left ? wanted : left;
    if (bytes <= 0)
        return 0;
    std::memcpy(buffer, static_cast<const u8*>(SampleData->getFrames()) + Offset,
                static_cast<size_t>(bytes));
    Offset += bytes;
    return static_cast<s32>(bytes / frameSize);
}

} // namespace wavrel
