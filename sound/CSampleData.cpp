#include "sound/CSampleData.h"

#include <cstring>

namespace wavrel {

CSampleData::CSampleData(const SPcmFormat& format, const void* data, s64 dataBytes)
    : Format(format), Frames(nullptr), OwnsFrames(true)
{
    const s64 size = Format.getByteSize(Format.FrameCount);
    if (size <= 0 || size > MAX_BYTES)
        return;
    Frames = new u8[static_cast<size_t>(size)]();
    const s64 copied = dataBytes < size ? dataBytes : size;
    if (data && copied > 0)
        std::memcpy(Frames, data, static_cast<size_t>(copied));
}

CSampleData::CSampleData(const SPcmFormat& format, void* callerFrames)
    : Format(format), Frames(static_cast<u8*>(callerFrames)), OwnsFrames(false)
{
}

CSampleData::~CSampleData()
{
    if (OwnsFrames)
        delete[] Frames;
}

void CSampleData::setFrameCount(s32 frames)
{
    if (frames >= 0 && frames < Format.FrameCount)
        Format.FrameCount = frames;
}

} // namespace wavrel
