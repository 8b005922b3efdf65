// The looping buffer a streamed sound is written into while the device plays it round and
// round: DirectSound's buffer on Windows, a fake in tests and benchmarks.
#ifndef TARN_SOUND_I_STREAM_RING_H
#define TARN_SOUND_I_STREAM_RING_H

#include "sound/wavrelTypes.h"

namespace wavrel {

class IStreamRing
{
public:
    virtual ~IStreamRing() {}

    // Where the device plays, in bytes from the start of the ring; false when it cannot
    // tell.
    virtual bool getPlayCursor(u32& bytes) = 0;
    // Bytes from the offset for writing, in two parts when they wrap round the end.
    virtual bool lock(u32 offset, u32 bytes, void*& first, u32& firstBytes, void*& second,
                      u32& secondBytes) = 0;
    virtual bool unlock(void* first, u32 firstBytes, void* second, u32 secondBytes) = 0;
    // Moves the play cursor back to the start.
    virtual bool rewind() = 0;
};

} // namespace wavrel

#endif // TARN_SOUND_I_STREAM_RING_H
