// The ring of a streamed DirectSound sound: one second of the stream in a looping buffer,
// refilled behind the play cursor on every update, with the count of frames played so far.
// It allocates nothing once made.
#ifndef TARN_SOUND_C_DIRECT_SOUND_STREAM_H
#define TARN_SOUND_C_DIRECT_SOUND_STREAM_H

#include "sound/IPcmStream.h"
#include "sound/IStreamRing.h"

namespace wavrel {

class CDirectSoundStream
{
public:
    // Grabs the stream. With reducedToMono only the first channel goes into the ring.
    CDirectSoundStream(IPcmStream* stream, bool reducedToMono);
    ~CDirectSoundStream();
    CDirectSoundStream(const CDirectSoundStream&) = delete;
    CDirectSoundStream& operator=(const CDirectSoundStream&) = delete;

    const SPcmFormat& getFormat() const { return Format; }

    enum E_REFILL_RESULT
    {
        ERR_GOES_ON,
        ERR_ENDED // the sound has played to the end: stop it
    };

    // Writes what was played since the last refill (the whole ring the first time).
    E_REFILL_RESULT refill(IStreamRing& ring, bool paused, bool looped);

    // Milliseconds played, within the stream's length when known; -1 without a rate.
    s32 getPlayPosition() const;

    // Moves the stream and starts the ring over from there; false when the stream's length
    // is unknown or it cannot move.
    bool seek(IStreamRing& ring, s32 milliseconds, bool looped);

private:
    static constexpr s32 SAFETY_FRAMES = 256;
    static constexpr s32 SCRATCH_FRAMES = 1024;

    struct SFill
    {
        s32 Taken = 0;       // frames from the stream (all of them in silence mode)
        bool Rewound = false;
        s32 AfterRewind = 0; // frames read after the rewind
    };

    s32 frameBytes() const;
    bool isPastEnd() const { return Length > 0 && Played >= Length; }
    SFill fill(u8* destination, s32 frames, bool silence, bool looped);
    s32 readFrames(u8* destination, s32 frames);
    void writeSilence(u8* destination, s32 frames) const;
    void account(const SFill& fill);

    IPcmStream* Stream;
    SPcmFormat Format;
    bool ReducedToMono;
    s32 RingFrames;
    s32 WriteCursor; // -1 until the first fill
    s32 LastPlayCursor;
    s32 Played;
    s32 Fed; // frames taken from the stream since it was last rewound
    s32 Length; // -1 when unknown
    bool Wrapped;
    // Full frames read before their first channel is kept.
    u8 Scratch[SCRATCH_FRAMES * 16];
};

} // namespace wavrel

#endif // TARN_SOUND_C_DIRECT_SOUND_STREAM_H
