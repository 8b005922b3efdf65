// Renders tracker modules (MOD, XM, S3M, IT) through DUMB as 16-bit stereo at 44100 Hz.
// A module plays once: rendering ends at its first loop point. Its length is measured by
// playing it through silently: opening measures only its first 12 seconds, so the format of
// a longer module tells no length, and measureFrameCount measures it whole. A module that has
// not come to its loop point within two hours (pattern loops can go on for ever) has no known
// length.
#ifndef TARN_SOUND_C_MODULE_STREAM_H
#define TARN_SOUND_C_MODULE_STREAM_H

#include "sound/IPcmStream.h"

struct DUH;
struct DUH_SIGRENDERER;

namespace wavrel {

class CModuleStream : public IPcmStream
{
public:
    // Grabs the reader and tries DUMB's readers on it; when none understands it, when its
    // header is refused (checkModuleClaims) or when its allocation owner has no room for what
    // DUMB would keep for it, the stream stays without module (isOpen is false).
    explicit CModuleStream(IByteReader* reader);
    ~CModuleStream() override;

    bool isOpen() const { return Module != nullptr; }

    SPcmFormat getFormat() override { return Format; }
    // Only the start (frame 0) can be reached.
    bool setPosition(s32 frame) override;
    bool isSeekable() override { return false; }
    s32 readFrames(void* buffer, s32 frames) override;
    s32 measureFrameCount() override;

private:
    DUH* readModule();
    // The module's length in DUMB time units, measured by playing it silently up to its
    // first loop point; -1 when it goes on for the limit or longer.
    s64 measureLength(s64 limit);
    static s32 toFrames(s64 length);
    void startRenderer();
    void endRenderer();

    IByteReader* Reader;
    DUH* Module;
    DUH_SIGRENDERER* Renderer;
    SPcmFormat Format;
};

} // namespace wavrel

#endif // TARN_SOUND_C_MODULE_STREAM_H
