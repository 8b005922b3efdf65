// A counted block of decoded frames with its format, shared by the sounds of one source. The
// count is interlocked: the source lets go of it on the program's thread while a sound that
// ended drops its own reference on the update thread.
#ifndef TARN_SOUND_C_SAMPLE_DATA_H
#define TARN_SOUND_C_SAMPLE_DATA_H

#include "sound/ISharedObject.h"
#include "sound/SPcmFormat.h"

namespace wavrel {

class CSampleData : public ISharedObject
{
public:
    // Largest block a record holds; longer audio is streamed instead.
    static constexpr s64 MAX_BYTES = 0x7FFFFFFF;

    // An owned block for the format's frame count, filled from data (at most dataBytes
    // bytes) and zero beyond. A frame count too large for one block leaves no frames
    // (isValid is false).
    CSampleData(const SPcmFormat& format, const void* data, s64 dataBytes);

    // A record over the caller's frames, which it never frees.
    CSampleData(const SPcmFormat& format, void* callerFrames);

    ~CSampleData() override;

    const SPcmFormat& getFormat() const { return Format; }
    void* getFrames() const { return Frames; }
    bool isValid() const { return Frames != nullptr || Format.FrameCount == 0; }

    // Lowers the frame count when a decoder delivered fewer frames than announced.
    void setFrameCount(s32 frames);

private:
    SPcmFormat Format;
    u8* Frames;
    bool OwnsFrames;
};

} // namespace wavrel

#endif // TARN_SOUND_C_SAMPLE_DATA_H
